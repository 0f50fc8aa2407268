#pragma once
// Private to platform/physics: the Bullet collision world behind the colliders and queries.
#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/RayTree.h"

#include <btBulletCollisionCommon.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace ash::physics {

enum class ShapeKind : uint8_t { Box, Sphere, Capsule, Mesh };

// A collider's shape at world scale, relative to its frame.
struct ShapeDesc {
    ShapeKind kind = ShapeKind::Box;
    Vec3 halfExtents{0.5f, 0.5f, 0.5f};  // box
    float radius = 0.5f;                 // sphere, capsule
    float halfHeight = 0;                // capsule: half the segment between the cap centres
    int axis = 1;                        // capsule
    Vec3 offset{0, 0, 0};                // the centre, scaled, in the object's rotated frame
    bool upright = false;                // ignore the object's rotation (character capsules)
    const MeshCollider* mesh = nullptr;
    uint64_t meshVersion = 0;
    Vec3 meshScale{1, 1, 1};
    bool trigger = false;

    bool SameGeometry(const ShapeDesc& o) const;
    bool operator==(const ShapeDesc& o) const {
        return SameGeometry(o) && offset == o.offset && trigger == o.trigger;
    }
};

// A shape placed in the world, for the analytic tests.
struct Placed {
    ShapeDesc desc;
    Vec3 pos{0, 0, 0};  // the shape's centre
    Quat rot{1, 0, 0, 0};
    glm::mat3 basis{1.f};  // rot as a matrix; columns are the local axes
};

// Computes the world placement of `c` from its object's transform.
Placed PlaceCollider(const Collider& c);
Placed PlaceCollider(const Collider& c, const ShapeDesc& desc);

// Analytic shape tests (ShapeMath.cpp). Rays: `dir` is unit length; a ray starting inside a solid
// shape does not hit it.
bool RayPrimitive(const Placed& s, const Vec3& origin, const Vec3& dir, float maxT, float& t, Vec3& normal);
bool SpherePrimitiveOverlap(const Placed& s, const Vec3& c, float r);
bool BoxBoxOverlap(const Placed& a, const Placed& b);  // touching counts
void ShapeAabb(const Placed& s, Vec3& mn, Vec3& mx);
void AppendTriangles(const Placed& s, std::vector<Vec3>& verts, std::vector<int>& tris);

// Not being destroyed (neither itself nor an ancestor) and in a running scene.
bool Alive(const GameObject* go);
// Calls `f` on every running component of `go` while it stays alive and active.
void ForEachListener(GameObject* go, const std::function<void(Component&)>& f);

inline btVector3 ToBt(const Vec3& v) {
    return btVector3(v.x, v.y, v.z);
}
inline Vec3 FromBt(const btVector3& v) {
    return Vec3(v.x(), v.y(), v.z());
}
inline btQuaternion ToBt(const Quat& q) {
    return btQuaternion(q.x, q.y, q.z, q.w);
}

struct Body {
    Collider* collider = nullptr;
    GameObject* go = nullptr;
    const Transform* transform = nullptr;
    uint64_t seq = 0;  // order of joining the world
    size_t index = 0;  // position in World::bodies_
    Placed placed;
    uint64_t version = ~0ull;  // transform version last synced
    Vec3 scale{1, 1, 1};
    Vec3 aabbMin{0, 0, 0}, aabbMax{0, 0, 0};

    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btTriangleIndexVertexArray> meshArray;
    std::vector<btVector3> meshVerts;
    std::vector<int> meshTris;
    btCollisionObject object;

    std::vector<Body*> touching;  // trigger pairs in contact
    bool dirty = false;           // moved since the last trigger pass
    int dirtyRank = 0;
    int hot = 0;  // full syncs left before it stops being checked on every query
    bool inHot = false;
    int treeSlot = -1;                  // in the ray tree
    btDbvtNode* triggerLeaf = nullptr;  // in the tree of trigger volumes
    bool inLoose = false;               // rays test it one by one

    bool trigger() const { return placed.desc.trigger; }
    int layer() const { return layer_; }
    int layer_ = 0;  // the object's layer at the last synchronisation
};

struct TriggerEvent {
    bool enter = true;
    Ref<Collider> a, b;
};

// Filters the queries apply to candidate bodies.
struct QueryFilter {
    int layerMask = ~0;
    bool hitTriggers = true;
    bool solidsOnly = false;
    bool triggersOnly = false;
    const Body* self = nullptr;
    const GameObject* ignoreObject = nullptr;
    int collideLayer = -1;  // >= 0: also skip layers that ignore this layer
    const std::vector<const Body*>* exclude = nullptr;
    bool Accept(const Body& b) const;
};

class World {
  public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    static World* Current();

    // Membership.
    void Add(Collider& c);
    void Remove(Collider& c);
    void DeliverDeferred();

    // Synchronisation with transforms.
    bool SyncBody(Body& b, bool checkFields);
    void FullSync();
    void HotSync();
    void MarkDirty(Body& b);

    // The fixed step: trigger bookkeeping.
    void TriggerPass();
    // A mover crossed a trigger: records the pair and raises the enter at once.
    void TouchFromSweep(Body& mover, Body& other);

    // Queries.
    bool RayClosest(const Vec3& origin, const Vec3& dir, float maxDist, const QueryFilter& f,
                    RaycastHit& hit);
    bool RayBody(const Body& b, const Vec3& origin, const Vec3& dir, float maxDist, float& t,
                 Vec3& normal) const;
    void RayAll(const Vec3& origin, const Vec3& dir, float maxDist, const QueryFilter& f,
                std::vector<RaycastHit>& out);
    // Sweeps `shape` from `from` to `to` (rotation `rot`); colliders penetrated at the start are skipped.
    // `rejectSeparating`: ignore contacts the motion moves away from (sliding along touching surfaces).
    struct SweepResult {
        bool hit = false;
        float fraction = 1;
        Vec3 normal{0, 0, 0};
        Vec3 point{0, 0, 0};
        Body* body = nullptr;
    };
    SweepResult Sweep(const btConvexShape& shape, const Quat& rot, const Vec3& from, const Vec3& to,
                      const QueryFilter& f, bool skipInitialOverlaps, bool rejectSeparating);
    // Every body the shape penetrates by more than `tolerance` at the given place.
    void Penetrating(const btCollisionShape& shape, const Quat& rot, const Vec3& pos, const QueryFilter& f,
                     float tolerance, std::vector<const Body*>& out);
    struct Contact {
        Body* body;
        Vec3 normal;  // pushes the probe out of the body
        float depth;  // > 0 when penetrating
    };
    void Contacts(btCollisionObject& probe, const QueryFilter& f, std::vector<Contact>& out);
    void OverlapSphere(const Vec3& c, float r, const QueryFilter& f, std::vector<Collider*>& out);
    float WorldReach(const Vec3& origin) const;  // distance from origin to the far corner of everything

    // Settings.
    bool queriesHitTriggers = true;
    Vec3 gravity{0, -9.81f, 0};
    uint32_t ignoreMatrix[32] = {};
    bool LayersCollide(int a, int b) const { return !(ignoreMatrix[a & 31] >> (b & 31) & 1u); }

    size_t bodyCount() const { return bodies_.size(); }
    size_t touchingPairs() const;
    Body* BodyOf(const Collider& c) const { return c.body_; }
    btCollisionWorld& bullet() { return *world_; }

  private:
    bool Exact(Body& a, Body& b);
    void Deliver(const TriggerEvent& e);
    void Unlink(Body& a, Body& b);
    void Link(Body& a, Body& b);
    void RebuildShape(Body& b);
    void OptimizeTrees();
    void MaybeRebuildTree();
    void UpdateTriggerLeaf(Body& b);
    void MakeLoose(Body& b);
    template <class F>
    void EachOnRay(const Vec3& o, const Vec3& d, float& tmax, const QueryFilter& f, F&& hit);
    void ApplyPlacement(Body& b);

    std::unique_ptr<btDefaultCollisionConfiguration> config_;
    std::unique_ptr<btCollisionDispatcher> dispatcher_;
    std::unique_ptr<btOverlappingPairCache> pairCache_;
    std::unique_ptr<btDbvtBroadphase> broadphase_;
    std::unique_ptr<btCollisionWorld> world_;

    std::vector<std::unique_ptr<Body>> bodies_;
    std::vector<Body*> dirty_;
    std::vector<Body*> hot_;
    RayTree tree_;
    btDbvt triggers_;  // trigger volumes only: what a moving solid can touch
    std::vector<Body*> loose_;
    std::vector<TriggerEvent> deferred_;
    std::vector<TriggerEvent> events_;
    uint64_t nextSeq_ = 1;
    int optimizedLeaves_ = 0;
    bool delivering_ = false;
};

}  // namespace ash::physics
