/*
 * Switches `enabledGO` on at a steady interval in a playable level; only Refresh switches it off
 * here. The first start comes after one full interval, and an overshoot shortens the next wait.
 */
#include "enemies/Trap1.h"

#include "enemies/Hazard.h"

#include "platform/core/Engine.h"
#include "platform/core/FieldTraitsJson.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Registry.h"

#include <algorithm>

namespace ash {

// A delay below kMinTrapInterval is raised to it and reported once per trap, although this is
// asked again at each start.
float Trap1::Interval() {
    if (delayTimer < kMinTrapInterval && !reported_) {
        reported_ = true;
        Log::Warn("[Trap1] {}: delay {} is too short; the trap starts every {} s", gameObject().Path(),
                  delayTimer, kMinTrapInterval);
    }
    return std::max(delayTimer, kMinTrapInterval);
}

void Trap1::Start() {
    _inLevel = InPlayableLevel();
    _timer = Interval();
}

void Trap1::Update() {
    if (!_inLevel) return;
    if (_timer > 0) _timer -= Time::deltaTime();
    if (_timer > 0) return;
    StartTrap();
    // Counted from this start's due time, so the rhythm does not slip a frame every period.
    _timer = std::max(_timer + Interval(), 0.f);
}

// Does nothing visible when the object is still on, so it must have been switched off in between
// for the trap to show again.
void Trap1::StartTrap() {
    if (GameObject* go = enabledGO.get()) go->SetActive(true);
}

void Trap1::Refresh() {
    if (GameObject* go = enabledGO.get()) go->SetActive(false);
    _timer = Interval();
}

ASH_REGISTER(Trap1, Component) {
    t.Field("delayTimer", &Trap1::delayTimer);
    t.Field("enabledGO", &Trap1::enabledGO);
    t.Field("_timer", &Trap1::_timer, kRuntime);
    t.Field("_inLevel", &Trap1::_inLevel, kRuntime);
    t.Method("StartTrap", &Trap1::StartTrap);
    t.Method("Refresh", &Trap1::Refresh);
}

}  // namespace ash
