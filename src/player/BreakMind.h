#pragma once
// The confusion aura on its enemy. The enemy stays confused for as long as the aura lives; the aura's
// DisableTimer destroys it when the time is up, and the enemy resumes.
#include "platform/core/Component.h"

namespace ash {

class Enemy;

class BreakMind : public Component {
  public:
    Ref<Enemy> targetEnemy;

    void OnDestroy() override;
};

}  // namespace ash
