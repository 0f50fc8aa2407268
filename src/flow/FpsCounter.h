#pragma once
// An optional frame-rate display: every `frequency` seconds of real time it writes "FPS: N" and keeps
// the last five values.
#include "platform/core/Component.h"

#include <cstdint>
#include <string>
#include <vector>

namespace ash {

class Text;

class FpsCounter : public Component {
  public:
    static constexpr size_t kKept = 5;

    bool showFps = false;
    Ref<Text> text;  // default: the label on this object
    float frequency = 0.5f;
    int32_t fps = 0;
    std::vector<int32_t> lastFps;

    void OnEnable() override;
    void Update() override;

    std::string GetFps() const { return std::to_string(fps); }
    // "58 60 59 " : each value followed by a space.
    std::string GetLastFps() const;
    // One measurement: `frames` drawn over `seconds`.
    void Record(int frames, float seconds);

  private:
    int frames_ = 0;
    float elapsed_ = 0;
};

}  // namespace ash
