#pragma once
// A fired projectile: flies straight along its forward direction and acts on its first collision
// (enemy, energy battery, anything else), then disappears with the HUD's hit effect. A shot that meets
// nothing disappears when its lifetime runs out, counting neither hit nor miss.
#include "platform/core/Component.h"
#include "player/Handgun.h"

namespace ash {

class Handgun;
class KinematicMover;

class Mover : public Component {
  public:
    bool work = true;
    bool isEnemyBullet = false;
    bool moveAfterStart = false;
    float dmg = 0;
    float speed = 20;
    float lifeTime = 6;                      // seconds of flight before it is dropped
    static constexpr float kEffectLife = 2;  // seconds the hit effect stays
    Ref<Handgun> playerWeaponOwner;
    bool _process = false;
    float _flightTime = 0;

    void Start() override;
    void Update() override;
    void OnCollisionEnter(Collision& c) override;

    void StartMove();

  private:
    void Contact(GameObject* other);
    void Finish(bool withEffect);
};

}  // namespace ash
