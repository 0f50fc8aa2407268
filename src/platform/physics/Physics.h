#pragma once
// Scene queries (rays, sphere casts, overlaps), contact records and the layer collision matrix.
//
// Queries see colliders where their transforms (and fields) were at the last synchronisation, which runs
// in every fixed step and after Update; colliders added or moved lately are checked on every query, so
// moving objects stay exact within a frame. After teleporting or resizing a long-still collider, call
// Physics::SyncTransforms() before querying it in the same frame.
#include "platform/core/FieldTraits.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/physics/Layers.h"
#include "platform/physics/Ray.h"

#include <limits>
#include <vector>

namespace ash {

class Collider;

enum class QueryTriggerInteraction { UseGlobal = 0, Ignore = 1, Collide = 2 };
ASH_ENUM_NAMES(QueryTriggerInteraction, {0, "UseGlobal"}, {1, "Ignore"}, {2, "Collide"});

constexpr float kInfinity = std::numeric_limits<float>::infinity();

struct RaycastHit {
    Vec3 point{0, 0, 0};
    Vec3 normal{0, 0, 0};
    float distance = 0;
    Ref<Collider> collider;

    // Null when nothing was hit or the collider is gone.
    GameObject* gameObject() const;
    Transform* transform() const;
};

// What a kinematic mover reports to both objects when it runs into a solid collider.
struct Collision {
    Ref<Collider> collider;  // the other collider (null for a mover without one)
    Ref<GameObject> object;  // the other object
    Vec3 point{0, 0, 0};
    Vec3 normal{0, 0, 0};  // pointing away from the other collider
    Vec3 relativeVelocity{0, 0, 0};

    GameObject* gameObject() const;
    Transform* transform() const;
};

// An axis-aligned box in world space.
struct Bounds {
    Vec3 center{0, 0, 0};
    Vec3 extents{0, 0, 0};
    Vec3 min() const { return center - extents; }
    Vec3 max() const { return center + extents; }
    Vec3 size() const { return extents * 2.f; }
    bool Contains(const Vec3& p) const;
    bool Intersects(const Bounds& o) const;
};

class Physics {
  public:
    static bool Raycast(const Vec3& origin, const Vec3& direction, float maxDistance = kInfinity,
                        int layerMask = Layers::kDefaultRaycast,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // Closest hit. A ray that starts inside a collider does not hit that collider.
    static bool Raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit,
                        float maxDistance = kInfinity, int layerMask = Layers::kDefaultRaycast,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = kInfinity,
                        int layerMask = Layers::kDefaultRaycast,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // Every hit along the ray, nearest first.
    static std::vector<RaycastHit> RaycastAll(
        const Vec3& origin, const Vec3& direction, float maxDistance = kInfinity,
        int layerMask = Layers::kDefaultRaycast,
        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool Linecast(const Vec3& start, const Vec3& end, RaycastHit& hit,
                         int layerMask = Layers::kDefaultRaycast,
                         QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // Sweeps a sphere; colliders it overlaps at the start are not hit. `hit.distance` is how far the
    // centre travels, `hit.point` the contact on the other collider.
    static bool SphereCast(const Vec3& origin, float radius, const Vec3& direction, RaycastHit& hit,
                           float maxDistance = kInfinity, int layerMask = Layers::kDefaultRaycast,
                           QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool SphereCast(const Ray& ray, float radius, RaycastHit& hit, float maxDistance = kInfinity,
                           int layerMask = Layers::kDefaultRaycast,
                           QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // Colliders touching or inside the sphere, in the order they joined the world (stable run to run).
    static std::vector<Collider*> OverlapSphere(
        const Vec3& position, float radius, int layerMask = Layers::kAll,
        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool CheckSphere(const Vec3& position, float radius, int layerMask = Layers::kDefaultRaycast,
                            QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

    // Brings every collider up to date with its transform now.
    static void SyncTransforms();

    // Whether UseGlobal queries hit trigger colliders (default true).
    static bool queriesHitTriggers();
    static void SetQueriesHitTriggers(bool v);
    // Gravity for character movement (default (0, -9.81, 0)).
    static Vec3 gravity();
    static void SetGravity(const Vec3& g);

    // Layer pairs that ignore each other: no trigger events, no blocking of character capsules and
    // kinematic movers. Queries are not affected (they have masks).
    static void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layer1, int layer2);
};

}  // namespace ash
