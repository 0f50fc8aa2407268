// The physics world's queries for game code: rays, overlaps, the world's extent.
#include "platform/physics/PhysicsWorldShared.h"

#include <BulletCollision/CollisionShapes/btTriangleShape.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <algorithm>
#include <cmath>

namespace ash::physics {

namespace {

// Clips the ray [0, tmax] to a box; false when it misses.
bool ClipToBox(const Vec3& o, const Vec3& d, const Vec3& mn, const Vec3& mx, float& t0, float& t1) {
    // t1 comes in as the ray's limit and goes out as the exit distance; t0 is the entry, 0 when
    // the ray starts inside the box. After a miss both may be half updated, so use them only on
    // true.
    t0 = 0;
    for (int i = 0; i < 3; ++i) {
        // Dividing by a near-zero component would give infinities or NaN. A ray running along this
        // slab can only meet the box if its origin already lies between the two planes.
        if (std::abs(d[i]) < 1e-12f) {
            if (o[i] < mn[i] || o[i] > mx[i]) return false;
            continue;
        }
        float inv = 1.f / d[i];
        float a = (mn[i] - o[i]) * inv, b = (mx[i] - o[i]) * inv;
        if (a > b) std::swap(a, b);
        t0 = std::max(t0, a);
        t1 = std::min(t1, b);
        // With o.x = -5, d.x = 1 and a box from -1 to 1, a = 4 and b = 6; a limit of 3 then leaves
        // t0 = 4 beyond t1 = 3, a miss.
        if (t0 > t1) return false;
    }
    return true;
}

struct MeshRayCallback : btTriangleRaycastCallback {
    float best = 1;
    btVector3 normal{0, 0, 0};
    bool hit = false;
    MeshRayCallback(const btVector3& from, const btVector3& to) : btTriangleRaycastCallback(from, to, 0) {}
    // The returned fraction becomes the base class's new limit, so farther triangles are dropped.
    // Flags of 0 let back faces through, with the normal turned towards the ray's start.
    btScalar reportHit(const btVector3& n, btScalar fraction, int, int) override {
        if (fraction < best) {
            best = fraction;
            normal = n;
            hit = true;
        }
        return fraction;
    }
};

// Ray against a triangle mesh body; both faces count.
bool RayMesh(const Body& b, const Vec3& o, const Vec3& d, float tmax, float& t, Vec3& n) {
    float t0, t1 = tmax;
    // Padded: a flat mesh has a flat box, which would clip the ray to nothing.
    if (!ClipToBox(o, d, b.aabbMin - Vec3(0.01f), b.aabbMax + Vec3(0.01f), t0, t1)) return false;
    const btTransform& tr = b.object.getWorldTransform();
    btTransform inv = tr.inverse();
    // Only the stretch inside the box is cast, in the mesh's own space. The change of space is
    // rigid, so a fraction along the segment means the same in the world.
    btVector3 from = inv * ToBt(o + d * t0), to = inv * ToBt(o + d * t1);
    MeshRayCallback cb(from, to);
    static_cast<btBvhTriangleMeshShape*>(b.shape.get())->performRaycast(&cb, from, to);
    if (!cb.hit) return false;
    // Back to a distance along the whole ray: entry 4, exit 6 and fraction 0.25 give 4.5.
    t = t0 + cb.best * (t1 - t0);
    Vec3 wn = FromBt(tr.getBasis() * cb.normal);
    float len = glm::length(wn);
    n = len > 0 ? wn / len : -d;
    return true;
}

}  // namespace

bool QueryFilter::Accept(const Body& b) const {
    if (&b == self) return false;
    if (ignoreObject && b.go == ignoreObject) return false;
    int layer = b.layer();
    // The shift needs a layer from 0 to 31. A mask of 5 admits layers 0 and 2.
    if (!((static_cast<unsigned>(layerMask) >> layer) & 1u)) return false;
    // A trigger passes only with hitTriggers set and solidsOnly clear; a solid is refused here
    // only under triggersOnly.
    if (b.trigger() ? (!hitTriggers || solidsOnly) : triggersOnly) return false;
    if (collideLayer >= 0 && World::Current() && !World::Current()->LayersCollide(collideLayer, layer))
        return false;
    if (exclude && std::find(exclude->begin(), exclude->end(), &b) != exclude->end()) return false;
    return true;
}

template <class F>
void World::EachOnRay(const Vec3& o, const Vec3& d, float& tmax, const QueryFilter& f, F&& hit) {
    // limit is a reference so that hit can shorten it. For the loose bodies it is tmax itself, so
    // a near hit cuts the ray for those after it.
    auto test = [&](Body& b, float& limit) {
        if (!f.Accept(b)) return;
        float t;
        Vec3 n;
        if (RayBody(b, o, d, limit, t, n)) hit(b, t, n, limit);
    };
    tree_.Traverse(o, d, tmax, test);
    for (Body* b : loose_) {
        float t0, t1 = tmax;
        if (ClipToBox(o, d, b->aabbMin, b->aabbMax, t0, t1)) test(*b, tmax);
    }
}

bool World::RayBody(const Body& b, const Vec3& o, const Vec3& d, float maxDist, float& t, Vec3& n) const {
    return b.placed.desc.kind == ShapeKind::Mesh ? RayMesh(b, o, d, maxDist, t, n)
                                                 : RayPrimitive(b.placed, o, d, maxDist, t, n);
}

bool World::RayClosest(const Vec3& o, const Vec3& d, float maxDist, const QueryFilter& f, RaycastHit& hit) {
    HotSync();
    // The negated comparison refuses a NaN distance as well as a negative one.
    if (d == Vec3(0, 0, 0) || !(maxDist >= 0)) return false;
    float tmax = maxDist;
    Body* best = nullptr;
    Vec3 bestN(0, 0, 0);
    EachOnRay(o, d, tmax, f, [&](Body& b, float t, const Vec3& n, float& limit) {
        // The first hit counts even at exactly maxDist. After that a nearer hit wins, and at equal
        // distance the lower seq: a hit at 5 with seq 3 replaces one at 5 with seq 7.
        if (t < limit || !best || b.seq < best->seq) {
            limit = t;
            best = &b;
            bestN = n;
        }
    });
    if (!best) return false;
    hit.distance = tmax;
    hit.point = o + d * tmax;
    hit.normal = bestN;
    hit.collider = best->collider;
    return true;
}

void World::RayAll(const Vec3& o, const Vec3& d, float maxDist, const QueryFilter& f,
                   std::vector<RaycastHit>& out) {
    HotSync();
    if (d == Vec3(0, 0, 0) || !(maxDist >= 0)) return;
    float tmax = maxDist;
    std::vector<std::pair<uint64_t, RaycastHit>> found;
    // The limit is left alone here, so a near hit doesn't hide the bodies behind it.
    EachOnRay(o, d, tmax, f, [&](Body& b, float t, const Vec3& n, float&) {
        RaycastHit r;
        r.distance = t;
        r.point = o + d * t;
        r.normal = n;
        r.collider = b.collider;
        found.emplace_back(b.seq, std::move(r));
    });
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) {
        return a.second.distance != b.second.distance ? a.second.distance < b.second.distance
                                                      : a.first < b.first;
    });
    for (auto& [seq, r] : found) out.push_back(std::move(r));
}

void World::OverlapSphere(const Vec3& c, float r, const QueryFilter& f, std::vector<Collider*>& out) {
    HotSync();
    if (!(r >= 0)) return;
    std::vector<Body*> candidates;
    AabbCollector collect;
    collect.out = &candidates;
    broadphase_->aabbTest(ToBt(c - Vec3(r)), ToBt(c + Vec3(r)), collect);
    // The broadphase reports in an order that depends on its tree layout; sorting by seq gives
    // callers a steady one.
    std::sort(candidates.begin(), candidates.end(),
              [](const Body* a, const Body* b) { return a->seq < b->seq; });
    // A radius of 0 is accepted, but the Bullet probe used against meshes keeps a small size.
    // Primitives are tested with r itself.
    btSphereShape sphere(std::max(r, 1e-4f));
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(c)));
    for (Body* b : candidates) {
        if (!f.Accept(*b)) continue;
        bool hit;
        if (b->placed.desc.kind == ShapeKind::Mesh) {
            TouchCallback cb;
            world_->contactPairTest(&probe, &b->object, cb);
            hit = cb.touching;
        } else {
            hit = SpherePrimitiveOverlap(b->placed, c, r);
        }
        if (hit) out.push_back(b->collider);
    }
}

float World::WorldReach(const Vec3& o) const {
    Vec3 mn(kInfinity), mx(-kInfinity);
    bool any = false;
    for (int s = 0; s < 2; ++s)
        if (const btDbvtNode* root = broadphase_->m_sets[s].m_root) {
            mn = glm::min(mn, FromBt(root->volume.Mins()));
            mx = glm::max(mx, FromBt(root->volume.Maxs()));
            any = true;
        }
    if (!any) return 0;
    // Takes the farther side on each axis: bounds of -3 to 4 on all three, seen from 0, give (4,
    // 4, 4), length 6.93, and 7.93 with the extra 1.
    Vec3 far = glm::max(glm::abs(mn - o), glm::abs(mx - o));
    return glm::length(far) + 1.f;
}

}  // namespace ash::physics
