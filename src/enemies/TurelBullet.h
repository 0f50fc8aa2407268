#pragma once
// A turret's bullet: flies straight along its forward direction and ends on the first solid thing it
// meets, hurting the player when that is the player. One that meets nothing ends after `lifeTime`.
#include "platform/core/Component.h"

namespace ash {

struct Collision;

class TurelBullet : public Component {
  public:
    Ref<GameObject> owner;  // the turret that fired it
    float dmg = 10;
    float speed = 17;
    float lifeTime = 4;
    float _flightTime = 0;
    bool _done = false;

    void Update() override;
    void OnCollisionEnter(Collision& c) override;

  private:
    void Finish();
};

}  // namespace ash
