#pragma once
// A power cell that the player shoots apart. Its three looks are children 0 (intact), 1 (hit) and
// 2 (destroyed), with an "ExplosionFX" child for the end. What a level does once its batteries are
// gone belongs to that level, which listens to Destroyed().
#include "platform/core/Component.h"
#include "platform/core/Signal.h"

#include <string>

namespace ash {

class EnergyBattery : public Component {
  public:
    static constexpr const char* kTag = "EnergyBattery";

    float maxHp = 100;
    float hp = 100;
    std::string hitFX;  // template copied onto the battery at every hit
    bool _death = false;

    void Hit(float dmg);
    void Death();

    // Every battery's destruction, for the level that counts them.
    static Signal<EnergyBattery&>& Destroyed();
};

}  // namespace ash
