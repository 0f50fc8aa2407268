#include "world/StairsStep.h"

#include "platform/core/GameObject.h"
#include "platform/core/Registry.h"
#include "platform/physics/Collider.h"

namespace ash {

void StairsStep::Awake() {
    if (!GameObject::Find("_ENGINE_")) return;
    auto* box = gameObject().AddComponent<BoxCollider>();
    box->size = Vec3(1, 1, 1);
    box->center = Vec3(0, 0, 0);
}

ASH_REGISTER(StairsStep, Component) {}

}  // namespace ash
