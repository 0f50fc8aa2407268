/*
 * Moves an upright capsule by sweeping it against solid colliders. Move syncs the body, pushes the
 * capsule out of overlaps, then sweeps up, sideways and down, and writes the transform once at the
 * end. The grounded state left by one call decides whether the next may step up, and whether
 * SimpleMove starts its fall speed again from zero. Without a body in the current World, Move
 * returns None and changes nothing.
 */
#include "platform/physics/CharacterController.h"

#include "platform/core/Engine.h"
#include "platform/core/Registry.h"
#include "platform/core/Transform.h"
#include "platform/physics/BulletWorld.h"
#include "platform/core/FieldTraitsJson.h"

#include <algorithm>
#include <cmath>

namespace ash {

using physics::World;

namespace {
// The normal of the face under a contact (an edge contact leans over however flat the face is).
bool FaceNormal(const World& w, const physics::Body& b, const Vec3& point, const Vec3& contactNormal,
                Vec3& face) {
    // Shifts the ray 0.01 into the body, against the contact normal, so that it lands on the face
    // and not on its rim. A contact at height 0.3 is searched from 0.35 down to 0.25. A vertical
    // normal has no sideways part, so the shift is left out and nothing is divided by zero.
    Vec3 inward(-contactNormal.x, 0, -contactNormal.z);
    float len = glm::length(inward);
    if (len > 1e-6f) inward *= 0.01f / len;
    float t;
    return w.RayBody(b, point + inward + Vec3(0, 0.05f, 0), Vec3(0, -1, 0), 0.1f, t, face);
}

bool IsEdge(const Vec3& contactNormal, bool hasFace, const Vec3& face) {
    // 0.99 allows about 8 degrees between the two normals. A flat top under a contact leaning 30
    // degrees gives 0.87 and counts as an edge.
    return hasFace && glm::dot(face, contactNormal) < 0.99f;
}
}  // namespace

void CharacterController::Describe(physics::ShapeDesc& d, const Vec3& s) const {
    d.kind = physics::ShapeKind::Capsule;
    d.axis = 1;
    d.upright = true;
    d.radius = std::abs(radius) * std::max(std::abs(s.x), std::abs(s.z));
    // The height is never less than the diameter: radius 0.5 with height 0.6 gives a half segment
    // of 0, a plain sphere, while height 2 gives 0.5.
    float h = std::max(std::abs(height * s.y), 2 * d.radius);
    d.halfHeight = h * 0.5f - d.radius;
    d.offset = center * s;
    d.trigger = false;
}

CollisionFlags CharacterController::Move(const Vec3& motion) {
    World* w = World::Current();
    physics::Body* body = w ? w->BodyOf(*this) : nullptr;
    if (!body) return CollisionFlags::None;
    Transform& t = transform();
    w->SyncBody(*body, true);
    const float dt = Time::deltaTime();
    const Vec3 start = t.position();
    // Returns the previous flags and leaves the grounded state alone, so tiny moves do not lift
    // the character off the ground.
    if (glm::length(motion) < minMoveDistance) {
        velocity_ = Vec3(0, 0, 0);
        return flags_;
    }

    const physics::ShapeDesc& d = body->placed.desc;
    btCapsuleShape capsule(d.radius, 2 * d.halfHeight);
    Vec3 centre = body->placed.pos;
    const Vec3 offset = centre - start;
    const float gap = std::clamp(skinWidth, 0.001f, 0.02f);
    const float cosLimit = std::cos(std::clamp(slopeLimit, 0.f, 90.f) * math::kDeg2Rad);

    physics::QueryFilter f;
    f.solidsOnly = true;
    f.self = body;
    f.ignoreObject = gameObjectPtr();
    f.collideLayer = gameObject().layer & 31;

    // Get out of anything we were pushed into (spawned overlapping, a door closed on us).
    std::vector<World::Contact> contacts;
    // Leaving one collider can push the capsule into another, so this repeats, up to four times.
    // Only the local centre moves; the transform is written at the end.
    for (int i = 0; i < 4; ++i) {
        body->object.setWorldTransform(btTransform(btQuaternion::getIdentity(), physics::ToBt(centre)));
        contacts.clear();
        w->Contacts(body->object, f, contacts);
        if (contacts.empty()) break;
        for (auto& c : contacts) centre += c.normal * (c.depth + gap * 0.5f);
    }

    // Moves the capsule along `motion` as far as it goes, keeping the gap; `left` is what remains.
    auto advance = [&](const Vec3& motion, Vec3& left) {
        // The motion must not be zero, as its length is a divisor; callers check this. The sweep
        // reaches one gap further than the motion, to notice a wall just past its end. With length
        // 1, gap 0.02 and a hit at fraction 0.5, the capsule travels 0.51 - 0.02 = 0.49 and 0.51
        // is left. The clamp keeps a hit nearer than the gap from moving it backwards.
        float len = glm::length(motion);
        Vec3 dir = motion / len;
        auto s = w->Sweep(capsule, Quat(1, 0, 0, 0), centre, centre + dir * (len + gap), f, false, true);
        float travelled = s.hit ? std::clamp(s.fraction * (len + gap) - gap, 0.f, len) : len;
        centre += dir * travelled;
        left = dir * (len - travelled);
        return s;
    };

    // Step heights are measured from the feet before the rise, not from the lifted capsule.
    const float startFeet = centre.y - d.halfHeight - d.radius;
    CollisionFlags flags = CollisionFlags::None;
    const Vec3 horizontal(motion.x, 0, motion.z);
    const float up = std::max(motion.y, 0.f), down = std::max(-motion.y, 0.f);
    const float step = grounded_ && glm::length(horizontal) > 1e-6f ? std::max(stepOffset, 0.f) : 0.f;

    // Up: the upward part of the motion plus the step height.
    float rise = 0;
    if (up + step > 0) {
        Vec3 left;
        auto s = advance(Vec3(0, up + step, 0), left);
        rise = up + step - left.y;
        // A ceiling that only cuts the step lift short is not reported.
        if (s.hit && up > 0) flags |= CollisionFlags::Above;
    }
    // The rise counts towards the upward motion first: with up 0.1 and a rise of 0.25, only 0.15
    // is taken back by the down sweep.
    const float stepRise = std::max(0.f, rise - up);

    // Sideways: slide along walls, walk up ramps.
    Vec3 remaining = horizontal;
    for (int i = 0; i < 4 && glm::length(remaining) >= 1e-6f; ++i) {
        Vec3 left;
        auto s = advance(remaining, left);
        if (!s.hit) break;
        Vec3 n = s.normal;
        bool climb = n.y >= cosLimit;
        if (climb && s.body) {
            // A rounded bottom rides up edges: only as high as a step.
            Vec3 face;
            bool hasFace = FaceNormal(*w, *s.body, s.point, n, face);
            if (IsEdge(n, hasFace, face)) climb = s.point.y - startFeet <= stepOffset + gap;
        }
        if (climb) {
            // Removing the part along the normal turns the rest up the ramp: (1, 0, 0) on a 30
            // degree ramp with normal (-0.5, 0.87, 0) becomes about (0.75, 0.43, 0).
            left -= n * glm::dot(left, n);
        } else {
            flags |= CollisionFlags::Sides;
            // The normal is flattened so that a steep slope acts as an upright wall and sliding
            // cannot climb it.
            Vec3 nh(n.x, 0, n.z);
            float nl = glm::length(nh);
            if (nl > 1e-6f) {
                nh /= nl;
                left -= nh * glm::dot(left, nh);
                left.y = std::max(left.y, 0.f);
            } else {
                left = Vec3(0, 0, 0);
            }
        }
        remaining = left;
    }

    // Down: the downward part plus the step we rose by; steep ground deflects the fall.
    Vec3 fall(0, -(down + stepRise), 0);
    for (int i = 0; i < 3 && glm::length(fall) >= 1e-7f; ++i) {
        Vec3 left;
        auto s = advance(fall, left);
        if (!s.hit) break;
        Vec3 n = s.normal;
        // Resting on an edge counts as ground when the face under it is walkable and no higher than a step.
        Vec3 face;
        bool ground = n.y >= cosLimit;
        if (!ground && s.body && FaceNormal(*w, *s.body, s.point, n, face))
            ground = face.y >= cosLimit && s.point.y - startFeet <= stepOffset + gap;
        if (ground) {
            flags |= CollisionFlags::Below;
            break;
        }
        flags |= CollisionFlags::Sides;
        // The rest of the fall follows the steep face downwards, and the next round looks for
        // ground from there.
        fall = left - n * glm::dot(left, n);
    }

    Vec3 end = centre - offset;
    t.SetPosition(end);
    w->SyncBody(*body, false);
    velocity_ = dt > 0 ? (end - start) / dt : Vec3(0, 0, 0);
    // Only ground met by this call's down sweep counts, so a move with neither a downward part nor
    // a step rise ends ungrounded.
    grounded_ = Any(flags & CollisionFlags::Below);
    flags_ = flags;
    return flags;
}

bool CharacterController::SimpleMove(const Vec3& speed) {
    const float dt = Time::deltaTime();
    fallSpeed_ = grounded_ ? 0.f : fallSpeed_ + Physics::gravity().y * dt;
    // The extra 0.5 units per second press a grounded character down, so the down sweep finds the
    // floor even at fall speed 0.
    Move(Vec3(speed.x * dt, (fallSpeed_ - 0.5f) * dt, speed.z * dt));
    return grounded_;
}

ASH_REGISTER(CharacterController, Collider) {
    t.Field("radius", &CharacterController::radius);
    t.Field("height", &CharacterController::height);
    t.Field("stepOffset", &CharacterController::stepOffset);
    t.Field("slopeLimit", &CharacterController::slopeLimit);
    t.Field("skinWidth", &CharacterController::skinWidth);
    t.Field("minMoveDistance", &CharacterController::minMoveDistance);
    t.Method("Move", &CharacterController::Move);
    t.Method("SimpleMove", &CharacterController::SimpleMove);
    t.Method("isGrounded", &CharacterController::isGrounded);
    t.Method("velocity", &CharacterController::velocity);
}

}  // namespace ash
