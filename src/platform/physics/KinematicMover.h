#pragma once
// Moves its object by sweeping the object's collider (or a point, without one) along the motion, so
// that fast projectiles never pass through thin walls. The first solid collider in the way stops the
// move and both objects get OnCollisionEnter; trigger volumes crossed on the way get OnTriggerEnter
// (and their exit once the mover has left them). Colliders it starts inside are ignored.
#include "platform/core/Component.h"
#include "platform/physics/Physics.h"

namespace ash {

class KinematicMover : public Component {
  public:
    int layerMask = Layers::kAll;  // what can stop or notice the mover
    bool stopAtTriggers = false;   // a trigger volume stops the move like a solid (as a trigger contact)
    bool triggers = true;          // report the trigger volumes it crosses

    // Moves by `delta` in world space. True when something stopped it; `lastHit()` tells what.
    bool Move(const Vec3& delta);
    bool MoveTo(const Vec3& position);
    const RaycastHit& lastHit() const { return lastHit_; }

  private:
    RaycastHit lastHit_;
    Ref<Collider> resting_;  // the solid it is stopped against: touching it again is no new contact
};

}  // namespace ash
