/*
 * Takes damage for a battery, switches its child objects to match, and announces its destruction
 * once through a signal shared by all batteries. Hit leads into Death when hp runs out, and the
 * _death flag stops both from acting again.
 */
#include "world/EnergyBattery.h"

#include "platform/content/Content.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Registry.h"
#include "platform/render/MeshRenderer.h"

namespace ash {

namespace {
// Batteries with fewer children are accepted: an index past the end does nothing.
void ShowChild(GameObject& go, size_t index, bool on) {
    if (index < go.children().size()) go.children()[index]->SetActive(on);
}
}  // namespace

// The function-local static is built on first use, so listeners can connect before any battery
// exists.
Signal<EnergyBattery&>& EnergyBattery::Destroyed() {
    static Signal<EnergyBattery&> s;
    return s;
}

void EnergyBattery::Hit(float dmg) {
    if (_death) return;
    hp -= dmg;
    GameObject& go = gameObject();
    ShowChild(go, 1, true);
    if (!hitFX.empty()) {
        if (GameObject* fx = Content::Instantiate(hitFX, &go))
            fx->SetActive(true);
        else
            Log::Warn("[EnergyBattery] {}: no hit effect template '{}'", go.Path(), hitFX);
    }
    // Zero already counts as destroyed: from 100 hp, two hits of 60 leave 40 and then -20, and the
    // second goes on to the end.
    if (hp > 0) return;
    ShowChild(go, 0, false);
    ShowChild(go, 2, true);
    if (auto* mesh = go.GetComponent<MeshRenderer>()) mesh->SetEnabled(false);
    if (GameObject* explosion = go.FindChild("ExplosionFX")) explosion->SetActive(true);
    Death();
}

void EnergyBattery::Death() {
    if (_death) return;
    // Set before the signal goes out, so a listener that calls Hit or Death on this battery
    // returns at once.
    _death = true;
    Destroyed().Emit(*this);
}

ASH_REGISTER(EnergyBattery, Component) {
    t.Field("maxHp", &EnergyBattery::maxHp);
    t.Field("hp", &EnergyBattery::hp);
    t.Field("hitFX", &EnergyBattery::hitFX);
    t.Field("_death", &EnergyBattery::_death, kRuntime);
    t.Method("Hit", &EnergyBattery::Hit);
    t.Method("Death", &EnergyBattery::Death);
}

}  // namespace ash
