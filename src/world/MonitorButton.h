#pragma once
// A button in the 3D scene that presses a monitor when tapped.
#include "platform/core/CallList.h"
#include "platform/core/Component.h"

namespace ash {

class InteractMonitorNew;

class MonitorButton : public Component {
  public:
    Ref<InteractMonitorNew> monitor;
    CallList ClickEvent;

    void OnMouseDown() override { Click(); }
    void Click();
};

}  // namespace ash
