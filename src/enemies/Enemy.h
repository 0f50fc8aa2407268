#pragma once
// An enemy of the level. The player's shots, melee strikes and projectiles reach it only through Hit.
#include "platform/core/Component.h"
#include "platform/core/Math.h"

#include <string>

namespace ash {

class Enemy : public Component {
  public:
    float health = 100;
    bool death = false;

    // Takes `dmg` with blood at `bloodPoint`; `attacker` is "Player" or "trap".
    virtual void Hit(float dmg, Vec3 bloodPoint, std::string attacker);
};

}  // namespace ash
