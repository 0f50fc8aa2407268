#include "world/MonitorButton.h"

#include "platform/core/FieldTraitsJson.h"
#include "platform/core/Registry.h"
#include "world/InteractMonitorNew.h"

namespace ash {

void MonitorButton::Click() {
    // The monitor itself ignores presses once open or while its card goes in.
    if (InteractMonitorNew* m = monitor.get()) m->ButtonOpen();
    ClickEvent.Run(this);
}

ASH_REGISTER(MonitorButton, Component) {
    t.Field("monitor", &MonitorButton::monitor);
    t.Field("ClickEvent", &MonitorButton::ClickEvent);
    t.Method("Click", &MonitorButton::Click);
}

}  // namespace ash
