/*
 * Counts a timer down in a playable level and, when it runs out, restarts the sweep clip chosen by
 * `direction` and arms the next wait. Start and Refresh load `timer` as it is, so a value of 0 or
 * less sweeps on the next update; waits after a sweep are at least kMinTrapInterval.
 */
#include "enemies/LaserCannon.h"

#include "editor/LevelFile.h"
#include "enemies/Hazard.h"
#include "platform/animation/Animation.h"
#include "platform/core/Engine.h"
#include "platform/core/FieldTraitsJson.h"
#include "platform/core/GameObject.h"
#include "platform/core/Registry.h"

#include <algorithm>

namespace ash {

const char* LaserCannon::ClipOf(Direction d) {
    switch (d) {
        case Direction::ToRight:
            return "LaserCannon2";
        case Direction::ToCenter:
            return "LaserCannonCenter";
        case Direction::ToLeft:
            break;
    }
    return "LaserCannon";
}

void LaserCannon::Start() {
    _inLevel = InPlayableLevel();
    _timer = timer;
}

// With `timer` 5, a frame of 0.03 s on a remaining 0.01 leaves -0.02, and the next wait is 4.98.
// After a stall longer than a period the outer max leaves 0: one more sweep follows on the next
// frame and the remaining lag is dropped.
void LaserCannon::Update() {
    if (!_inLevel) return;
    if (_timer > 0) _timer -= Time::deltaTime();
    if (_timer > 0) return;
    RestartClip(GetComponent<Animation>(), ClipOf(direction));
    // Counted from this sweep's due time, so the rhythm does not slip a frame every period.
    _timer = std::max(_timer + std::max(timer, kMinTrapInterval), 0.f);
}

// The clip is stopped first, since one still playing would move the head and show the beam again.
void LaserCannon::Refresh() {
    if (auto* anim = GetComponent<Animation>()) anim->Stop();
    if (GameObject* h = gameObject().FindChild("Head")) h->transform().SetLocalEulerAngles(Vec3(-90, 0, 0));
    if (GameObject* beam = gameObject().FindChild("Head/Laser")) beam->SetActive(false);
    _timer = timer;
}

ASH_REGISTER(LaserCannon, Component) {
    t.Field("direction", &LaserCannon::direction, InLevel("laserDirection"));
    t.Field("timer", &LaserCannon::timer);
    t.Field("_timer", &LaserCannon::_timer, kRuntime);
    t.Field("_inLevel", &LaserCannon::_inLevel, kRuntime);
    t.Method("Refresh", &LaserCannon::Refresh);
    // After the secret button (4), before the portal (6).
    t.Use(level::Fields(5));
}

}  // namespace ash
