#include "hud/NotificationFab.h"

#include "platform/animation/Animation.h"
#include "platform/core/Engine.h"
#include "platform/core/FieldTraitsJson.h"
#include "platform/core/GameObject.h"
#include "platform/core/Registry.h"
#include "platform/ui/Canvas.h"

#include <algorithm>

namespace ash {

namespace {
// Without a hide clip the notice fades out over this time.
constexpr float kFadeSeconds = 0.3f;
}  // namespace

void NotificationFab::Update() {
    // Real time: a notice raised under a paused game still goes away.
    float dt = Time::unscaledDeltaTime();
    if (!hiding_) {
        timer -= dt;
        if (timer > 0) return;
        hiding_ = true;
        auto* anim = GetComponent<Animation>();
        float length = anim ? anim->ClipLength(kHideClip) : -1;
        if (length >= 0 && anim->Play(kHideClip))
            hideLeft_ = length;
        else
            hideLeft_ = kFadeSeconds;
        return;
    }
    hideLeft_ -= dt;
    if (!GetComponent<Animation>())
        if (auto* group = GetComponent<CanvasGroup>())
            group->alpha = std::clamp(hideLeft_ / kFadeSeconds, 0.f, 1.f);
    if (hideLeft_ <= 0) Destroy(&gameObject());
}

ASH_REGISTER(NotificationFab, Component) {
    t.Field("timer", &NotificationFab::timer);
}

}  // namespace ash
