/*
 * Runs a timed wait, then the configured calls, and finally disables or destroys its own object.
 * Waits begin on enabling or by a call, and only those begun through startCorout are kept in
 * _wait, where they can be replaced or cancelled.
 */
#include "world/DisableTimer.h"

#include "platform/core/Engine.h"
#include "platform/core/FieldTraitsJson.h"
#include "platform/core/GameObject.h"
#include "platform/core/Registry.h"

namespace ash {

void DisableTimer::OnEnable() {
    if (startOnEnable) startCorout();
}

// The handle is not stored, so repeated calls run side by side with each other and with the
// remembered wait.
void DisableTimer::StartTimer() {
    StartCoroutine(Wait());
}

void DisableTimer::startCorout() {
    // Two remembered waits would leave the earlier one running out of reach and ending things early.
    stopCorout();
    _wait = StartCoroutine(Wait());
}

// Clearing the handle makes a second call harmless.
void DisableTimer::stopCorout() {
    if (_wait.running()) StopCoroutine(_wait);
    _wait = {};
}

Task DisableTimer::Wait() {
    co_await WaitForSeconds(time);
    // The calls come before the switch-off, so they still find this object active unless something
    // else disabled it.
    eventAfterDisable.Run(this);
    if (action == Action::destroy)
        Destroy(&gameObject());
    else
        gameObject().SetActive(false);
}

ASH_REGISTER(DisableTimer, Component) {
    t.Field("action", &DisableTimer::action);
    t.Field("startOnEnable", &DisableTimer::startOnEnable);
    t.Field("time", &DisableTimer::time);
    t.Field("eventAfterDisable", &DisableTimer::eventAfterDisable);
    t.Method("StartTimer", &DisableTimer::StartTimer);
    t.Method("startCorout", &DisableTimer::startCorout);
    t.Method("stopCorout", &DisableTimer::stopCorout);
}

}  // namespace ash
