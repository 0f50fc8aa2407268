#pragma once
// An enemy of the level. The player's shots, melee strikes, powers, projectiles and traps reach it
// only through Hit. This header is the surface other subsystems use; the behaviour fills it in.
#include "platform/core/Component.h"
#include "platform/core/FieldTraits.h"
#include "platform/core/Math.h"

#include <cstdint>
#include <string>

namespace ash {

class NavMeshAgent;

class Enemy : public Component {
  public:
    enum class BehaviorType : int32_t { Stay = 0, Wander = 1, Patrol = 2 };

    float maxHp = 100;
    float hp = 100;
    // Animation goes to sleep shortly after creation and whenever the enemy leaves the
    // optimization zone unengaged.
    bool disableForOptimization = true;
    bool agression = false;  // engaged
    bool noDamageFromSawTrap = false;
    bool isEndBoss = false;
    bool _death = false;
    bool busy = false;       // an attack animation is playing
    bool breakMind = false;  // confused by a PSI power

    bool dead() const { return _death; }

    // `dmg` with blood at `bloodPoint`; `attacker` is "Player" for everything the player does, "trap"
    // for traps. Ignored once dead.
    virtual void Hit(float dmg, Vec3 bloodPoint, std::string attacker);
    virtual void SetAgression(std::string targetName);
    // Confusion: stops and neither chases nor attacks until cleared.
    virtual void SetBreakMind();
    virtual void ClearBreakMind();
    // Sizes the sight box; the editor calls it after moving or turning an enemy.
    virtual void CalculateDistanceDetect();
};

ASH_ENUM_NAMES(Enemy::BehaviorType, {0, "Stay"}, {1, "Wander"}, {2, "Patrol"});

}  // namespace ash
