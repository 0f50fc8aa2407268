#pragma once
// The simple monitor: no screen and no door, only configured calls for "open" and "card missing".
// It keeps no state; its reach is measured from its own position.
#include "platform/core/CallList.h"
#include "platform/core/Component.h"
#include "world/InteractMonitorNew.h"

namespace ash {

class InteractMonitor : public Component {
  public:
    static constexpr float kReach = 2.2f;

    CardLock cardLock = CardLock::none;
    CallList openEvent;
    CallList needCardEvent;

    void ButtonOpen();
    void OpenProcess();
    void NeedCardProcess();
};

}  // namespace ash
