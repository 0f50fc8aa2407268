/*
 * Counts frames over a stretch of unscaled time, turns them into a rate, and shows and remembers
 * it. Unscaled time keeps the figure right while the game is slowed or paused.
 */
#include "flow/FpsCounter.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Registry.h"
#include "platform/ui/Graphic.h"
#include "platform/core/FieldTraitsJson.h"

#include <cmath>

namespace ash {

// Starts a fresh measurement, so frames counted before the object was disabled do not mix with the
// new ones.
void FpsCounter::OnEnable() {
    if (!text) text = GetComponent<Text>();
    if (Text* t = text.get()) t->SetEnabled(showFps);
    frames_ = 0;
    elapsed_ = 0;
}

void FpsCounter::Update() {
    // The display may be switched on and off while it runs.
    if (Text* t = text.get(); t && t->enabled() != showFps) t->SetEnabled(showFps);
    if (!showFps) return;
    ++frames_;
    elapsed_ += Time::unscaledDeltaTime();
    if (elapsed_ < frequency) return;
    Record(frames_, elapsed_);
    frames_ = 0;
    elapsed_ = 0;
}

// 29 frames over 0.5 s give 58. A span of 0 is refused, as it would divide by zero. Each call adds
// one value, so removing a single oldest one is enough to keep the limit.
void FpsCounter::Record(int frames, float seconds) {
    if (seconds <= 0) return;
    // Halves go to the even neighbour, as the display has always rounded.
    fps = static_cast<int32_t>(std::nearbyint(static_cast<double>(frames) / seconds));
    if (Text* t = text.get()) t->SetText("FPS: " + std::to_string(fps));
    lastFps.push_back(fps);
    if (lastFps.size() > kKept) lastFps.erase(lastFps.begin());
}

std::string FpsCounter::GetLastFps() const {
    std::string out;
    for (int32_t v : lastFps) out += std::to_string(v) + " ";
    return out;
}

ASH_REGISTER(FpsCounter, Component) {
    t.Field("showFps", &FpsCounter::showFps);
    t.Field("text", &FpsCounter::text);
    t.Field("frequency", &FpsCounter::frequency);
    t.Field("fps", &FpsCounter::fps, kRuntime);
    t.Field("lastFps", &FpsCounter::lastFps, kRuntime);
    t.Method("GetFps", &FpsCounter::GetFps);
    t.Method("GetLastFps", &FpsCounter::GetLastFps);
}

}  // namespace ash
