#pragma once
// A trap whose hazard object is switched on every `delayTimer` seconds. Switching it off again is the
// hazard object's own business (a DisableTimer on it, for example).
#include "platform/core/Component.h"

namespace ash {

class Trap1 : public Component {
  public:
    float delayTimer = 10;
    Ref<GameObject> enabledGO;
    float _timer = 0;
    bool _inLevel = false;

    void Start() override;
    void Update() override;

    void StartTrap();
    void Refresh();

  private:
    float Interval();
    bool reported_ = false;
};

}  // namespace ash
