/*
 * Lowers the column in two stages: StartDisableColumn() starts a coroutine that waits out the
 * delay and raises _process, and from then on Update() moves the object down and finally disables
 * the component.
 */
#include "enemies/BossColumns.h"

#include "platform/core/Engine.h"
#include "platform/core/FieldTraitsJson.h"
#include "platform/core/GameObject.h"
#include "platform/core/Registry.h"

namespace ash {

void BossColumns::StartDisableColumn() {
    StartCoroutine(DelayedSink());
}

Task BossColumns::DelayedSink() {
    co_await WaitForSeconds(delay);
    _process = true;
}

void BossColumns::Update() {
    if (!_process) return;
    Transform& t = transform();
    Vec3 p = t.localPosition();
    // Only y is compared, so x and z of targetPosition have no effect. At speed 2 a 0.02 s frame
    // lowers the column by 0.04.
    if (p.y > targetPosition.y) {
        p.y -= speed * Time::deltaTime();
        t.SetLocalPosition(p);
        return;
    }
    _process = false;
    SetEnabled(false);
}

ASH_REGISTER(BossColumns, Component) {
    t.Field("delay", &BossColumns::delay);
    t.Field("speed", &BossColumns::speed);
    t.Field("targetPosition", &BossColumns::targetPosition);
    t.Field("_process", &BossColumns::_process, kRuntime);
    t.Method("StartDisableColumn", &BossColumns::StartDisableColumn);
}

}  // namespace ash
