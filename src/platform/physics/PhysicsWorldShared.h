/*
 * Maps Bullet's broadphase proxies and collision objects back to bodies through the object's user
 * pointer, and supplies two callbacks: one gathers bodies from a box test, the other tells whether
 * a pair touches.
 */
#pragma once
// Private to the physics world's sources: helpers its bodies, triggers and queries share.
#include "platform/physics/BulletWorld.h"

namespace ash::physics {

// Closer than this counts as touching.
constexpr float kTouchTolerance = 1e-4f;

inline Body* BodyOfProxy(const btBroadphaseProxy* p) {
    auto* o = static_cast<const btCollisionObject*>(p->m_clientObject);
    return o ? static_cast<Body*>(o->getUserPointer()) : nullptr;
}

inline Body* BodyOfObject(const btCollisionObject* o) {
    return o ? static_cast<Body*>(o->getUserPointer()) : nullptr;
}

struct AabbCollector : btBroadphaseAabbCallback {
    // Must be set before the test. Bodies are appended, so a reused list has to be cleared first.
    std::vector<Body*>* out;
    bool process(const btBroadphaseProxy* p) override {
        if (Body* b = BodyOfProxy(p)) out->push_back(b);
        return true;
    }
};

struct TouchCallback : btCollisionWorld::ContactResultCallback {
    bool touching = false;
    bool needsCollision(btBroadphaseProxy*) const override { return true; }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper*, int, int,
                             const btCollisionObjectWrapper*, int, int) override {
        // Distance is negative in overlap; a gap of 0.00005 still counts, 0.001 doesn't.
        if (cp.getDistance() <= kTouchTolerance) touching = true;
        return 0;
    }
};

}  // namespace ash::physics
