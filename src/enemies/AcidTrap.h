#pragma once
// An acid pool left where an enemy bullet landed: its "AcidTrap" box hurts for `_colliderTimer`
// seconds, and the pool vanishes after `disableTimer` seconds.
#include "platform/core/Component.h"

namespace ash {

class AcidTrap : public Component {
  public:
    static constexpr const char* kTemplate = "AcidPool";

    float _colliderTimer = 3;
    float disableTimer = 4;

    void Update() override;
};

}  // namespace ash
