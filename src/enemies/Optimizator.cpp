/*
 * Reacts to colliders entering and leaving its trigger, choosing by tag what to switch: monitor
 * canvases, an enemy's zone flag or a chest's arrow. Enter and exit mirror each other, so what is
 * turned on inside the zone is turned off on the way out. In LateUpdate the zone takes over the
 * player's position, though not the rotation.
 */
#include "enemies/Optimizator.h"

#include "enemies/Enemy.h"
#include "platform/core/FieldTraitsJson.h"
#include "platform/core/GameObject.h"
#include "platform/core/Registry.h"
#include "platform/physics/Collider.h"
#include "player/Player.h"

#include <span>
#include <string>

namespace ash {

namespace {

constexpr const char* kChestType = "ItemChest";

// Reads the object a reference field points at, whatever the field's declared target type.
class RefReader : public RefVisitor {
  public:
    Object* found = nullptr;
    // Keeps the first target it is shown and hands each one back unchanged, so the visit only
    // reads the field.
    Object* Map(Object* target) override {
        if (!found) found = target;
        return target;
    }
};

// Components without the method are passed over, and the result and error of a call are dropped: a
// failing call does not keep the remaining components from being called.
void CallOnAll(GameObject& go, const char* method) {
    for (auto& c : go.components()) {
        const TypeInfo* t = c->typeInfo();
        if (!t || t->FindMethods(method).empty()) continue;
        std::string result, error;
        Registry::Invoke(*c, method, std::span<const Arg>(), result, error);
    }
}

// The collider may sit on a child of the chest, so the search climbs from `go` through its parents
// and stops at the first chest found.
void ShowChestArrow(GameObject& go, bool show) {
    Component* chest = nullptr;
    for (GameObject* g = &go; g && !chest; g = g->parent()) chest = g->GetComponentByTypeName(kChestType);
    if (!chest) return;  // no chest type in this build, or not a chest
    const TypeInfo* t = chest->typeInfo();
    // Only showing depends on `opened`. Hiding goes on regardless, so the arrow of a chest opened
    // inside the zone is still cleared on leaving.
    if (show) {
        const FieldInfo* opened = t->FindField("opened");
        if (opened && opened->getScalar) {
            const ScalarValue v = opened->getScalar(*chest);
            if (const bool* b = std::get_if<bool>(&v); b && *b) return;
        }
    }
    // The field may refer to an object or to a component on one; in the second case the
    // component's whole object is switched.
    const FieldInfo* arrow = t->FindField("arrowIndicator");
    if (!arrow || !arrow->visitRefs) return;
    RefReader reader;
    arrow->visitRefs(*chest, reader);
    if (auto* indicator = dynamic_cast<GameObject*>(reader.found))
        indicator->SetActive(show);
    else if (auto* comp = dynamic_cast<Component*>(reader.found))
        comp->gameObject().SetActive(show);
}

}  // namespace

void Optimizator::LateUpdate() {
    if (!followPlayer) return;
    if (Player* p = Player::InstanceOrNull()) transform().SetPosition(p->transform().position());
}

void Optimizator::OnTriggerEnter(Collider& other) {
    GameObject& go = other.gameObject();
    if (go.CompareTag("InteractMonitor")) {
        CallOnAll(go, "EnabledCanvas");
    } else if (go.CompareTag("Enemy")) {
        if (Enemy* e = go.GetComponentInParent<Enemy>()) e->SetInOptimizationZone(true);
    } else if (go.CompareTag("ItemsChest")) {
        ShowChestArrow(go, true);
    }
}

void Optimizator::OnTriggerExit(Collider& other) {
    GameObject& go = other.gameObject();
    if (go.CompareTag("InteractMonitor")) {
        CallOnAll(go, "DisableCanvas");
    } else if (go.CompareTag("Enemy")) {
        if (Enemy* e = go.GetComponentInParent<Enemy>()) e->SetInOptimizationZone(false);
    } else if (go.CompareTag("ItemsChest")) {
        ShowChestArrow(go, false);
    }
}

ASH_REGISTER(Optimizator, Component) {
    t.Field("followPlayer", &Optimizator::followPlayer);
}

}  // namespace ash
