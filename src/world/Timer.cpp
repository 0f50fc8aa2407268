/*
 * Timer counts down in Update and runs its calls once the time is used up, while EnableTimer
 * leaves the waiting to a coroutine.
 */
#include "world/Timer.h"

#include "platform/core/Coroutine.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Registry.h"
#include "platform/core/FieldTraitsJson.h"

namespace ash {

void Timer::OnEnable() {
    if (activationType == ActivationType::OnEnable) StartTimer();
}

void Timer::StartTimer() {
    StartTimerAfter(delayTime);
}

void Timer::StartTimerAfter(float afterSec) {
    // A call during a running count replaces the remaining time; it does not add a second count.
    _time = afterSec;
    _work = true;
}

void Timer::Update() {
    if (!_work) return;
    // The update that uses up the time still returns, and the calls run on the next one: with 0.05
    // seconds left and frames of 0.03, two updates count down and the third fires. A delay of zero
    // or less fires on the first update.
    if (_time > 0) {
        _time -= Time::unscaledDeltaTime();
        return;
    }
    _work = false;  // before the calls: one of them may start this timer again
    targetEvent.Run(this);
}

Task EnableTimer::Wait() {
    co_await WaitForSeconds(time);
    if (GameObject* target = targetGO.get()) target->SetActive(true);
}

void EnableTimer::StartCorout() {
    remembered_ = StartCoroutine(Wait());
}

void EnableTimer::StartTimer() {
    StartCoroutine(Wait());
}

void EnableTimer::StopCorout() {
    StopCoroutine(remembered_);
}

ASH_REGISTER(Timer, Component) {
    t.Field("activationType", &Timer::activationType);
    t.Field("delayTime", &Timer::delayTime);
    t.Field("targetEvent", &Timer::targetEvent);
    t.Field("_time", &Timer::_time, kRuntime);
    t.Field("_work", &Timer::_work, kRuntime);
    t.Method("StartTimer", &Timer::StartTimer);
    t.Method("StartTimer", &Timer::StartTimerAfter);
    t.Method("StopTimer", &Timer::StopTimer);
}

ASH_REGISTER(EnableTimer, Component) {
    t.Field("targetGO", &EnableTimer::targetGO);
    t.Field("time", &EnableTimer::time);
    t.Method("StartTimer", &EnableTimer::StartTimer);
    t.Method("StartCorout", &EnableTimer::StartCorout);
    t.Method("StopCorout", &EnableTimer::StopCorout);
}

}  // namespace ash
