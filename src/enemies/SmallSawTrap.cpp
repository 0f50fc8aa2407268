/*
 * Plays the default clip of its Animation at a steady interval in a playable level. Start and
 * SetTimer load a full interval, so the first run comes after one wait, and Update carries any
 * overshoot into the next. The two sound methods are registered so that they can be called by
 * name, and nothing here calls them.
 */
#include "enemies/SmallSawTrap.h"

#include "editor/LevelFile.h"
#include "enemies/Hazard.h"
#include "platform/animation/Animation.h"
#include "platform/audio/Audio.h"
#include "platform/core/Engine.h"
#include "platform/core/FieldTraitsJson.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Registry.h"

#include <algorithm>

namespace ash {

// Raises delays below kMinTrapInterval to it, so a `Timer` of 0 gives 0.5. The warning is given
// once per trap, because Update asks for the interval at every run.
float SmallSawTrap::Interval() {
    if (Timer < kMinTrapInterval && !reported_) {
        reported_ = true;
        Log::Warn("[SmallSawTrap] {}: delay {} is too short; the saw runs every {} s", gameObject().Path(),
                  Timer, kMinTrapInterval);
    }
    return std::max(Timer, kMinTrapInterval);
}

void SmallSawTrap::Start() {
    _inLevel = InPlayableLevel();
    SetTimer();
}

// With `Timer` 4, a run due 0.02 s ago sets the next wait to 3.98. The wait is never set below 0,
// so a long stall leaves at most one run due at once. Stop before Play makes a clip that is still
// running begin again.
void SmallSawTrap::Update() {
    if (!_inLevel) return;
    if (_time > 0) _time -= Time::deltaTime();
    if (_time > 0) return;
    if (auto* anim = GetComponent<Animation>()) {
        anim->Stop();
        anim->Play();
    }
    // Counted from this run's due time, so the rhythm does not slip a frame every period.
    _time = std::max(_time + Interval(), 0.f);
}

void SmallSawTrap::SetTimer() {
    _time = Interval();
}

void SmallSawTrap::Refresh() {
    SetTimer();
}

void SmallSawTrap::PlayActiveSound() {
    if (AudioSource* s = activeSawSound.get()) s->Play();
}

void SmallSawTrap::PlayPassiveSound() {
    if (AudioSource* s = activeSawSound.get()) s->Stop();
}

ASH_REGISTER(SmallSawTrap, Component) {
    t.Field("Timer", &SmallSawTrap::Timer, InLevel("delayTime"));
    t.Field("activeSawSound", &SmallSawTrap::activeSawSound);
    t.Field("_time", &SmallSawTrap::_time, kRuntime);
    t.Field("_inLevel", &SmallSawTrap::_inLevel, kRuntime);
    t.Method("SetTimer", &SmallSawTrap::SetTimer);
    t.Method("Refresh", &SmallSawTrap::Refresh);
    t.Method("PlayActiveSound", &SmallSawTrap::PlayActiveSound);
    t.Method("PlayPassiveSound", &SmallSawTrap::PlayPassiveSound);
    // After the trigger activation (8), before the mechanism (10).
    t.Use(level::Fields(9));
}

}  // namespace ash
