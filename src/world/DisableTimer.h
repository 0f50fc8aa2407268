#pragma once
// Switches its object off, or destroys it, a while after it is started, running its configured calls
// first. Effects that must vanish on their own (the confusion aura, flashes, a trap's burst) carry one.
#include "platform/core/CallList.h"
#include "platform/core/Component.h"
#include "platform/core/Coroutine.h"
#include "platform/core/FieldTraits.h"

#include <cstdint>

namespace ash {

class DisableTimer : public Component {
  public:
    enum class Action : int32_t { disable = 0, destroy = 1 };

    Action action = Action::disable;
    bool startOnEnable = true;
    float time = 3;  // seconds of game time
    CallList eventAfterDisable;
    Coroutine _wait;  // the remembered wait

    void OnEnable() override;

    // A wait nobody can cancel.
    void StartTimer();
    // A remembered wait (replacing the one remembered before), which stopCorout cancels.
    void startCorout();
    void stopCorout();

  private:
    Task Wait();
};

ASH_ENUM_NAMES(DisableTimer::Action, {0, "disable"}, {1, "destroy"});

}  // namespace ash
