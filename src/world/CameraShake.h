#pragma once
// Shakes the level camera for configured calls and animations (nothing in code starts a shake).
#include "platform/core/Coroutine.h"
#include "platform/core/Math.h"
#include "platform/core/SingleInstance.h"

namespace ash {

class CameraShake : public SingleInstance<CameraShake> {
  public:
    static constexpr const char* kTypeName = "CameraShake";

    float min = -1;
    float max = 1;

    // For `duration` seconds the camera's x and y become random offsets of `magnitude`; then it goes
    // back where it stood before any shake began, even when this shake interrupted another.
    void Shake(float duration, float magnitude);
    bool shaking() const { return shaking_; }

    void OnDisable() override;

  private:
    Task Run(float duration, float magnitude);
    void Settle();

    Coroutine running_;
    Vec3 home_{0, 0, 0};
    bool shaking_ = false;
};

}  // namespace ash
