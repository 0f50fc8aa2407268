#pragma once
// An enemy's shot: flies straight along its forward direction, hurts the player it meets, leaves its
// impact effect and, when it has one, a hazard on the floor below the impact. A shot that meets
// nothing ends after `lifeTime` seconds.
#include "platform/core/Component.h"
#include "platform/core/FieldTraits.h"

#include <string>

namespace ash {

class EnemyBullet : public Component {
  public:
    static constexpr float kFloorProbeLength = 200;
    static constexpr float kFloorLift = 0.05f;

    Ref<GameObject> owner;  // the enemy that fired it: the attacker the player is told of
    float dmg = 5;
    float speed = 17;
    std::string effectAfterDestroy;
    std::string floorTrapAfterDestroy;  // e.g. an acid pool; absent templates are skipped
    float lifeTime = 6;
    bool _process = true;
    float _flightTime = 0;

    void Start() override;
    void Update() override;
    void OnCollisionEnter(Collision& c) override;
    void OnTriggerEnter(Collider& other) override;

  private:
    void Impact(GameObject* other);
};

}  // namespace ash
