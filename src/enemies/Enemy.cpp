#include "enemies/Enemy.h"

#include "platform/core/FieldTraitsJson.h"
#include "platform/core/Registry.h"

namespace ash {

void Enemy::Hit(float /*dmg*/, Vec3 /*bloodPoint*/, std::string /*attacker*/) {
    // Damage, aggression and death are the enemy behaviour's; nothing reacts yet.
}

ASH_REGISTER(Enemy, Component) {
    t.Field("health", &Enemy::health);
    t.Field("death", &Enemy::death, kRuntime);
    t.Method("Hit", &Enemy::Hit);
}

}  // namespace ash
