#pragma once
// An upright capsule that moves by sweeping and sliding: it climbs steps up to `stepOffset`, walks up
// slopes up to `slopeLimit` degrees and slides along everything steeper. It never falls by itself:
// callers add gravity to the motion they pass to Move.
#include "platform/core/FieldTraits.h"
#include "platform/physics/Collider.h"

namespace ash {

enum class CollisionFlags : int { None = 0, Sides = 1, Above = 2, Below = 4 };
ASH_ENUM_NAMES(CollisionFlags, {0, "None"}, {1, "Sides"}, {2, "Above"}, {4, "Below"});
constexpr CollisionFlags operator|(CollisionFlags a, CollisionFlags b) {
    return static_cast<CollisionFlags>(static_cast<int>(a) | static_cast<int>(b));
}
constexpr CollisionFlags operator&(CollisionFlags a, CollisionFlags b) {
    return static_cast<CollisionFlags>(static_cast<int>(a) & static_cast<int>(b));
}
constexpr CollisionFlags& operator|=(CollisionFlags& a, CollisionFlags b) {
    return a = a | b;
}
constexpr bool Any(CollisionFlags f) {
    return f != CollisionFlags::None;
}

class CharacterController : public Collider {
  public:
    float radius = 0.5f;
    float height = 2.f;         // end to end
    float stepOffset = 0.3f;    // highest step climbed while walking on the ground
    float slopeLimit = 45.f;    // steepest walkable slope, degrees
    float skinWidth = 0.08f;    // the capsule keeps this gap (at most 0.02) from what it touches
    float minMoveDistance = 0;  // shorter moves are not made

    // Moves by `motion` (world units), blocked and deflected by solid colliders; returns what it touched.
    CollisionFlags Move(const Vec3& motion);
    // Moves horizontally at `speed` (units per second) for this frame, with gravity; true when grounded.
    bool SimpleMove(const Vec3& speed);

    bool isGrounded() const { return grounded_; }
    CollisionFlags collisionFlags() const { return flags_; }
    // The speed of the last move (units per second).
    Vec3 velocity() const { return velocity_; }

    void Describe(physics::ShapeDesc& out, const Vec3& lossyScale) const override;

  private:
    bool grounded_ = false;
    CollisionFlags flags_ = CollisionFlags::None;
    Vec3 velocity_{0, 0, 0};
    float fallSpeed_ = 0;  // SimpleMove's own gravity
};

}  // namespace ash
