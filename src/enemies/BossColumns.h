#pragma once
// A column of the final boss room: rests until the boss cut-scene starts it, then after `delay`
// seconds sinks at `speed` until its local height reaches that of `targetPosition`, and stops for good.
#include "platform/core/Component.h"
#include "platform/core/Coroutine.h"
#include "platform/core/Math.h"

namespace ash {

class BossColumns : public Component {
  public:
    float delay = 0.5f;
    float speed = 2;  // units per second
    Vec3 targetPosition{0, 0, 0};
    bool _process = false;

    void Update() override;
    void StartDisableColumn();

  private:
    Task DelayedSink();
};

}  // namespace ash
