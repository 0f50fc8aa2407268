#include "world/CameraShake.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Registry.h"
#include "platform/core/FieldTraitsJson.h"

namespace ash {

void CameraShake::Shake(float duration, float magnitude) {
    // A shake already running has moved the camera: its remembered rest position is the one to keep.
    if (!shaking_) home_ = transform().localPosition();
    StopCoroutine(running_);
    shaking_ = true;
    running_ = StartCoroutine(Run(duration, magnitude));
}

Task CameraShake::Run(float duration, float magnitude) {
    float elapsed = 0;
    while (elapsed < duration) {
        transform().SetLocalPosition(
            Vec3(Random::Range(min, max) * magnitude, Random::Range(min, max) * magnitude, home_.z));
        co_await NextFrame{};
        elapsed += Time::deltaTime();
    }
    Settle();
}

void CameraShake::Settle() {
    if (!shaking_) return;
    transform().SetLocalPosition(home_);
    shaking_ = false;
}

// Switching the camera off stops the shake's sequence; the camera must not stay shaken.
void CameraShake::OnDisable() {
    Settle();
}

ASH_REGISTER(CameraShake, Component) {
    t.Field("min", &CameraShake::min);
    t.Field("max", &CameraShake::max);
    t.Method("Shake", &CameraShake::Shake);
}

}  // namespace ash
