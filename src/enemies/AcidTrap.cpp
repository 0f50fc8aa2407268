/*
 * Counts two separate timers down by frame time, the first switching off the pool's BoxCollider
 * and the second destroying the whole object.
 */
#include "enemies/AcidTrap.h"

#include "platform/core/Engine.h"
#include "platform/core/FieldTraitsJson.h"
#include "platform/core/GameObject.h"
#include "platform/core/Registry.h"
#include "platform/physics/Collider.h"

namespace ash {

void AcidTrap::Update() {
    float dt = Time::deltaTime();
    // The guard lets each expiry happen once; a timer that starts at zero or below never fires.
    if (_colliderTimer > 0) {
        _colliderTimer -= dt;
        if (_colliderTimer <= 0)
            if (auto* box = GetComponentInChildren<BoxCollider>()) box->SetEnabled(false);
    }
    if (disableTimer > 0) {
        disableTimer -= dt;
        if (disableTimer <= 0) Destroy(&gameObject());
    }
}

ASH_REGISTER(AcidTrap, Component) {
    t.Field("_colliderTimer", &AcidTrap::_colliderTimer);
    t.Field("disableTimer", &AcidTrap::disableTimer);
}

}  // namespace ash
