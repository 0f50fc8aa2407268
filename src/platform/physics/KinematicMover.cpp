/*
 * Sweeps an object along a straight line, using the convex shape of its first collider in the
 * world or a ray from its position when there is no such shape. A move first gathers the colliders
 * it already overlaps, then finds the nearest solid, then the triggers lying before that solid.
 * The transform and its body are updated next, and listeners are called last, because they may
 * destroy or deactivate either object. Between moves only the last hit and the solid being rested
 * against are remembered.
 */
#include "platform/physics/KinematicMover.h"

#include "platform/core/Engine.h"
#include "platform/core/Registry.h"
#include "platform/core/Transform.h"
#include "platform/physics/BulletWorld.h"
#include "platform/core/FieldTraitsJson.h"

#include <algorithm>

namespace ash {

using physics::Body;
using physics::World;

namespace {
// Distance kept in front of a solid, and depth entered into a trigger that stops the move.
constexpr float kGap = 0.001f;

// The convex shape of a body, for sweeping (meshes do not move).
std::unique_ptr<btConvexShape> SweepShape(const Body& b) {
    const physics::ShapeDesc& d = b.placed.desc;
    switch (d.kind) {
        case physics::ShapeKind::Box:
            // The lower bound gives a box with a zero side some thickness to sweep.
            return std::make_unique<btBoxShape>(physics::ToBt(glm::max(d.halfExtents, Vec3(1e-4f))));
        case physics::ShapeKind::Sphere:
            return std::make_unique<btSphereShape>(std::max(d.radius, 1e-4f));
        case physics::ShapeKind::Capsule:
            // Bullet takes the distance between the cap centres as the height, so the caps add one
            // radius at each end.
            if (d.axis == 0) return std::make_unique<btCapsuleShapeX>(d.radius, 2 * d.halfHeight);
            if (d.axis == 2) return std::make_unique<btCapsuleShapeZ>(d.radius, 2 * d.halfHeight);
            return std::make_unique<btCapsuleShape>(d.radius, 2 * d.halfHeight);
        case physics::ShapeKind::Mesh:
            // Without a shape, Move falls back to a ray from the object's position.
            return nullptr;
    }
    return nullptr;
}

// One collider met on the way; distance is measured from the start of the move and body is not
// owned.
struct Crossing {
    float distance = 0;
    Body* body = nullptr;
    Vec3 point{0, 0, 0};
    Vec3 normal{0, 0, 0};
};
}  // namespace

bool KinematicMover::MoveTo(const Vec3& position) {
    return Move(position - transform().position());
}

bool KinematicMover::Move(const Vec3& delta) {
    World* w = World::Current();
    Transform& t = transform();
    const float len = glm::length(delta);
    // Moves too short to normalise end here, leaving lastHit_ and resting_ as they were.
    if (!w || len < 1e-7f) return false;
    const Vec3 dir = delta / len;
    const Vec3 start = t.position();

    Collider* own = nullptr;
    Body* self = nullptr;
    for (Collider* c : gameObject().GetComponents<Collider>())
        if ((self = w->BodyOf(*c))) {
            own = c;
            break;
        }
    std::unique_ptr<btConvexShape> shape;
    Vec3 shapeStart = start;
    Quat shapeRot(1, 0, 0, 0);
    if (self) {
        // Must come before SweepShape, so that the shape and its placement match the current
        // transform and collider fields.
        w->SyncBody(*self, true);
        shape = SweepShape(*self);
        shapeStart = self->placed.pos;
        shapeRot = self->placed.rot;
    }

    physics::QueryFilter f;
    f.layerMask = layerMask;
    f.self = self;
    f.ignoreObject = gameObjectPtr();
    f.collideLayer = gameObject().layer & 31;

    // Colliders it already overlaps are left out of this move.
    std::vector<const Body*> inside;
    if (shape)
        w->Penetrating(*shape, shapeRot, shapeStart, f, 1e-4f, inside);
    else {
        // With no shape to test, a sphere of radius zero finds the colliders at the starting
        // point.
        std::vector<Collider*> at;
        physics::QueryFilter pf = f;
        w->OverlapSphere(start, 0, pf, at);
        for (Collider* c : at) inside.push_back(w->BodyOf(*c));
    }

    // The first solid (or, with stopAtTriggers, any) collider on the way.
    auto first = [&](bool solids, const std::vector<const Body*>& skip, float limit, Crossing& out) {
        physics::QueryFilter q = f;
        // A search looks for solids or for triggers, not both at once.
        q.solidsOnly = solids;
        q.triggersOnly = !solids;
        q.exclude = &skip;
        if (shape) {
            auto r = w->Sweep(*shape, shapeRot, shapeStart, shapeStart + dir * limit, q, false, true);
            if (!r.hit || !r.body) return false;
            // The sweep reports a fraction of the searched length: 0.25 with a limit of 8 is a
            // distance of 2.
            out = {r.fraction * limit, r.body, r.point, r.normal};
            return true;
        }
        RaycastHit h;
        if (!w->RayClosest(start, dir, limit, q, h)) return false;
        out = {h.distance, w->BodyOf(*h.collider.get()), h.point, h.normal};
        return true;
    };

    // The distance starts at the full length, so the trigger search covers the whole move when no
    // solid is found.
    Crossing solid{len, nullptr};
    bool blocked = first(true, inside, len, solid);
    std::vector<Crossing> crossed;
    if (triggers || stopAtTriggers) {
        std::vector<const Body*> skip = inside;
        Crossing c;
        // Each pass finds one trigger and adds it to skip, so the next pass finds another. The
        // limit is the solid's distance, which keeps volumes behind a wall unreported; at most 32
        // are collected.
        for (int i = 0; i < 32 && first(false, skip, solid.distance, c); ++i) {
            crossed.push_back(c);
            skip.push_back(c.body);
            if (stopAtTriggers) break;
        }
    }
    std::sort(crossed.begin(), crossed.end(),
              [](const Crossing& a, const Crossing& b) { return a.distance < b.distance; });

    Crossing stop = solid;
    // The trigger search ended at the solid, so a trigger found here replaces it as the stopping
    // point.
    if (stopAtTriggers && !crossed.empty()) {
        stop = crossed.front();
        blocked = true;
        crossed.resize(1);
    }
    // Stopped by a solid: just short of it. By a volume: just inside, so the contact holds.
    float travel = len;
    // For a contact at 0.5, a solid gives a travel of 0.499 and a trigger 0.501, capped at len. A
    // solid at 0.0004 gives 0, so the object is not pushed backwards.
    if (blocked)
        travel =
            stop.body->trigger() ? std::min(len, stop.distance + kGap) : std::max(0.f, stop.distance - kGap);
    t.SetPosition(start + dir * travel);
    // Done before any listener runs, so the body is already at the new position.
    if (self) w->SyncBody(*self, false);

    const float dt = Time::deltaTime();
    // Uses the requested delta, not the shortened travel; a zero time step gives zero velocity.
    const Vec3 velocity = dt > 0 ? delta / dt : Vec3(0, 0, 0);
    // A listener may destroy or deactivate the mover, so this is asked again before further
    // callbacks.
    Ref<GameObject> me(gameObjectPtr());
    auto stillHere = [&] { return me.get() && physics::Alive(me.get()) && me->activeInHierarchy(); };

    for (const Crossing& c : crossed) {
        if (!stillHere()) break;
        Ref<Collider> trigger(c.body->collider);
        if (self) {
            w->TouchFromSweep(*self, *c.body);
        } else {
            // Without a body of its own, the mover only notifies its own object's listeners.
            physics::ForEachListener(gameObjectPtr(), [&](Component& comp) {
                if (Collider* tc = trigger.get()) comp.OnTriggerEnter(*tc);
            });
        }
    }
    if (!blocked) {
        // After a free move, touching the same solid counts as a new contact.
        resting_ = nullptr;
        lastHit_ = RaycastHit();
        return false;
    }

    lastHit_.point = stop.point;
    lastHit_.normal = stop.normal;
    // This is the distance moved, so for a solid it is up to kGap less than the contact distance.
    lastHit_.distance = travel;
    lastHit_.collider = stop.body->collider;
    if (stop.body->trigger()) return true;  // reported as a trigger contact above
    Collider* other = stop.body->collider;
    // A mover stopped 0.001 short meets the same solid at about 0.001 on its next push, within
    // 0.004, and sends no second event. Meeting it again from farther away does send one.
    if (resting_.get() == other && stop.distance <= 4 * kGap) return true;
    resting_ = other;
    if (!stillHere()) return true;

    Collision mine;
    mine.collider = other;
    mine.object = other->gameObjectPtr();
    mine.point = lastHit_.point;
    mine.normal = lastHit_.normal;
    mine.relativeVelocity = velocity;
    // The other object's record mirrors this one: normal and velocity change sign, and the
    // collider is null for a mover without a body.
    Collision theirs = mine;
    theirs.collider = own;
    theirs.object = gameObjectPtr();
    theirs.normal = -mine.normal;
    theirs.relativeVelocity = -velocity;
    // The mover's listeners run first and may destroy the other object, so it is held by a Ref and
    // checked again.
    Ref<GameObject> them(other->gameObjectPtr());
    physics::ForEachListener(gameObjectPtr(), [&](Component& c) { c.OnCollisionEnter(mine); });
    if (them.get()) physics::ForEachListener(them.get(), [&](Component& c) { c.OnCollisionEnter(theirs); });
    return true;
}

ASH_REGISTER(KinematicMover, Component) {
    t.Field("layerMask", &KinematicMover::layerMask);
    t.Field("stopAtTriggers", &KinematicMover::stopAtTriggers);
    t.Field("triggers", &KinematicMover::triggers);
    t.Method("Move", &KinematicMover::Move);
    t.Method("MoveTo", &KinematicMover::MoveTo);
}

}  // namespace ash
