#pragma once
// The energy shot's effect, riding on its enemy: after a short delay the enemy takes the blast (a third
// of it for the end boss) and the effect goes out. An enemy that died meanwhile is left alone.
#include "platform/core/Component.h"

namespace ash {

class Enemy;

class EnergyShot : public Component {
  public:
    static constexpr float kBossShare = 1.f / 3.f;  // what the end boss takes of any blast

    Ref<Enemy> targetEnemy;
    float dmg = 0;
    float activateTimer = 0.4f;
    float _timer = 0;

    void Start() override;
    void Update() override;

  private:
    void Strike();
};

}  // namespace ash
