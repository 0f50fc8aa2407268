/*
 * Checks distance and card on a press, then runs one of two configured call lists.
 */
#include "world/InteractMonitor.h"

#include "platform/core/FieldTraitsJson.h"
#include "platform/core/Registry.h"

namespace ash {

void InteractMonitor::ButtonOpen() {
    // With no player in the scene the distance is infinite, so the press is ignored.
    if (monitor::DistanceToPlayer(gameObject(), false) > kReach) return;
    if (monitor::HasCard(cardLock))
        OpenProcess();
    else
        NeedCardProcess();
}

// Reach and card are checked in ButtonOpen alone: a configured call straight to this method skips
// both.
void InteractMonitor::OpenProcess() {
    openEvent.Run(this);
}

void InteractMonitor::NeedCardProcess() {
    needCardEvent.Run(this);
}

ASH_REGISTER(InteractMonitor, Component) {
    t.Field("cardLock", &InteractMonitor::cardLock);
    t.Field("openEvent", &InteractMonitor::openEvent);
    t.Field("needCardEvent", &InteractMonitor::needCardEvent);
    t.Method("ButtonOpen", &InteractMonitor::ButtonOpen);
    t.Method("OpenProcess", &InteractMonitor::OpenProcess);
    t.Method("NeedCardProcess", &InteractMonitor::NeedCardProcess);
}

}  // namespace ash
