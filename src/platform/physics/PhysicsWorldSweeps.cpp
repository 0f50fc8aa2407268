// The physics world's shape sweeps and contact tests: what character controllers and kinematic movers
// move by.
#include "platform/physics/PhysicsWorldShared.h"

#include <algorithm>

namespace ash::physics {

namespace {
struct SweepCallback : btCollisionWorld::ConvexResultCallback {
    const QueryFilter* filter = nullptr;
    btVector3 dir{0, 0, 0};
    bool rejectSeparating = false;
    const btCollisionObject* hitObject = nullptr;
    btVector3 normal{0, 0, 0}, point{0, 0, 0};

    // Objects that carry no body are passed through, since the filter has nothing to judge.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        Body* b = BodyOfProxy(proxy);
        return b && filter->Accept(*b);
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorld) override {
        // Bullet may give the normal in the hit object's space; it has to be in world space before
        // it is compared with dir.
        btVector3 n = normalInWorld
                          ? r.m_hitNormalLocal
                          : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        if (n.length2() > 0) n.normalize();
        // Drops surfaces the motion slides along or leaves. Moving along +x, a floor with normal
        // +y gives 0 and is ignored, while a wall facing -x gives -1 and stops the sweep.
        // Returning the current closest fraction keeps the search open for hits beyond this one.
        if (rejectSeparating && n.dot(dir) >= -1e-4f) return m_closestHitFraction;
        if (r.m_hitFraction < m_closestHitFraction) {
            m_closestHitFraction = r.m_hitFraction;
            hitObject = r.m_hitCollisionObject;
            normal = n;
            point = r.m_hitPointLocal;
        }
        return r.m_hitFraction;
    }
};

struct PenetrationCallback : btCollisionWorld::ContactResultCallback {
    const QueryFilter* filter = nullptr;
    const btCollisionObject* probe = nullptr;
    float tolerance = 0;
    std::vector<const Body*>* out = nullptr;
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        Body* b = BodyOfProxy(proxy);
        return b && filter->Accept(*b);
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                             const btCollisionObjectWrapper* w1, int, int) override {
        // Overlap is a negative distance. With a tolerance of 0.0001, -0.00005 is ignored and
        // -0.01 counts.
        if (cp.getDistance() >= -tolerance) return 0;
        // The probe can arrive as either side of the pair, so the other body is found by comparing
        // with it.
        const btCollisionObject* other =
            w0->getCollisionObject() == probe ? w1->getCollisionObject() : w0->getCollisionObject();
        const Body* b = BodyOfObject(other);
        if (b && std::find(out->begin(), out->end(), b) == out->end()) out->push_back(b);
        return 0;
    }
};

// Folds Bullet's contact points into one entry per body, keeping the deepest point and its normal.
struct ContactsCallback : btCollisionWorld::ContactResultCallback {
    const QueryFilter* filter = nullptr;
    const btCollisionObject* probe = nullptr;
    std::vector<World::Contact>* out = nullptr;
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        Body* b = BodyOfProxy(proxy);
        return b && filter->Accept(*b);
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                             const btCollisionObjectWrapper* w1, int, int) override {
        float depth = -cp.getDistance();
        if (depth <= 0) return 0;
        bool probeIsA = w0->getCollisionObject() == probe;
        // Bullet's normal points from B towards A. Flipping it when the probe is B makes the
        // stored normal point from the other body towards the probe.
        Vec3 n = FromBt(cp.m_normalWorldOnB) * (probeIsA ? 1.f : -1.f);
        Body* b = BodyOfObject(probeIsA ? w1->getCollisionObject() : w0->getCollisionObject());
        if (!b) return 0;
        for (auto& c : *out)
            if (c.body == b) {
                // Points at depths 0.02 and 0.05 on one body leave a single contact of 0.05, with
                // that point's normal.
                if (depth > c.depth) {
                    c.depth = depth;
                    c.normal = n;
                }
                return 0;
            }
        out->push_back({b, n, depth});
        return 0;
    }
};
}  // namespace

World::SweepResult World::Sweep(const btConvexShape& shape, const Quat& rot, const Vec3& from, const Vec3& to,
                                const QueryFilter& f, bool skipInitialOverlaps, bool rejectSeparating) {
    HotSync();
    SweepResult res;
    Vec3 motion = to - from;
    float len = glm::length(motion);
    // Too short a motion has no direction to divide out below, and reports no hit.
    if (len < 1e-7f) return res;
    std::vector<const Body*> excluded;
    QueryFilter filter = f;
    // A body already overlapped at the start could stop the sweep at once, even when the mover is
    // on its way out. The filter is a copy that points at the local list, so the list must live
    // until the sweep ends.
    if (skipInitialOverlaps) {
        Penetrating(shape, rot, from, f, kTouchTolerance, excluded);
        if (!excluded.empty()) filter.exclude = &excluded;
    }
    SweepCallback cb;
    cb.filter = &filter;
    cb.dir = ToBt(motion / len);
    cb.rejectSeparating = rejectSeparating;
    btQuaternion q = ToBt(rot);
    world_->convexSweepTest(&shape, btTransform(q, ToBt(from)), btTransform(q, ToBt(to)), cb, 0.f);
    if (!cb.hitObject) return res;
    res.hit = true;
    // A fraction of the whole motion: from x = 0 to 10, a value of 0.3 puts the shape at x = 3 on
    // contact.
    res.fraction = cb.m_closestHitFraction;
    res.normal = FromBt(cb.normal);
    res.point = FromBt(cb.point);
    res.body = BodyOfObject(cb.hitObject);
    return res;
}

// Tests a temporary object that isn't added to the world. Bodies are appended to out without
// repeats, counting those already there. Sweep has run HotSync before it calls this; there is no
// such call here.
void World::Penetrating(const btCollisionShape& shape, const Quat& rot, const Vec3& pos, const QueryFilter& f,
                        float tolerance, std::vector<const Body*>& out) {
    btCollisionObject probe;
    probe.setCollisionShape(const_cast<btCollisionShape*>(&shape));
    probe.setWorldTransform(btTransform(ToBt(rot), ToBt(pos)));
    PenetrationCallback cb;
    cb.filter = &f;
    cb.probe = &probe;
    cb.tolerance = tolerance;
    cb.out = &out;
    world_->contactTest(&probe, cb);
}

// The caller owns the probe and must have given it a shape and a transform. Results merge into
// whatever out already holds.
void World::Contacts(btCollisionObject& probe, const QueryFilter& f, std::vector<Contact>& out) {
    ContactsCallback cb;
    cb.filter = &f;
    cb.probe = &probe;
    cb.out = &out;
    world_->contactTest(&probe, cb);
}

}  // namespace ash::physics
