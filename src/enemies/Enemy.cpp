#include "enemies/Enemy.h"

#include "platform/core/FieldTraitsJson.h"
#include "platform/core/Registry.h"

namespace ash {

// Damage, aggression, confusion and sight belong to the enemy behaviour, which is not built yet.
void Enemy::Hit(float /*dmg*/, Vec3 /*bloodPoint*/, std::string /*attacker*/) {}
void Enemy::SetAgression(std::string /*targetName*/) {}
void Enemy::SetBreakMind() {
    breakMind = true;
}
void Enemy::ClearBreakMind() {
    breakMind = false;
}
void Enemy::CalculateDistanceDetect() {}

ASH_REGISTER(Enemy, Component) {
    t.Field("maxHp", &Enemy::maxHp);
    t.Field("hp", &Enemy::hp);
    t.Field("disableForOptimization", &Enemy::disableForOptimization);
    t.Field("noDamageFromSawTrap", &Enemy::noDamageFromSawTrap);
    t.Field("isEndBoss", &Enemy::isEndBoss);
    t.Field("agression", &Enemy::agression, kRuntime);
    t.Field("_death", &Enemy::_death, kRuntime);
    t.Field("busy", &Enemy::busy, kRuntime);
    t.Field("breakMind", &Enemy::breakMind, kRuntime);
    t.Method("Hit", &Enemy::Hit);
    t.Method("SetAgression", &Enemy::SetAgression);
    t.Method("SetBreakMind", &Enemy::SetBreakMind);
    t.Method("ClearBreakMind", &Enemy::ClearBreakMind);
    t.Method("CalculateDistanceDetect", &Enemy::CalculateDistanceDetect);
}

}  // namespace ash
