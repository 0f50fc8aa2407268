/*
 * Connects colliders to the collision world and turns the fields of each kind into a shape at
 * world scale. Enabling adds a collider to the current World and disabling removes it. While it
 * has a body, bounds and Raycast read the placement stored there; otherwise they work one out from
 * the transform. The Describe methods fill in the scaled size and centre offset but leave rotation
 * and position to the placement step.
 */
#include "platform/physics/Collider.h"

#include "platform/core/Registry.h"
#include "platform/core/Transform.h"
#include "platform/physics/BulletWorld.h"
#include "platform/core/FieldTraitsJson.h"

#include <algorithm>
#include <cmath>

namespace ash {

namespace {
float MaxAbs(float a, float b) {
    return std::max(std::abs(a), std::abs(b));
}

bool RayTriangle(const Vec3& o, const Vec3& d, const Vec3& a, const Vec3& b, const Vec3& c, float& t) {
    Vec3 e1 = b - a, e2 = c - a;
    Vec3 p = glm::cross(d, e2);
    float det = glm::dot(e1, p);
    // A determinant near zero means that the ray runs parallel to the triangle or the triangle has
    // no area. Both signs pass, so either side can be hit.
    if (std::abs(det) < 1e-12f) return false;
    float inv = 1.f / det;
    Vec3 s = o - a;
    float u = glm::dot(s, p) * inv;
    if (u < 0 || u > 1) return false;
    Vec3 q = glm::cross(s, e1);
    float v = glm::dot(d, q) * inv;
    // u and v are weights along the two edges, and the point lies inside only while their sum is
    // at most 1: 0.7 and 0.5 are each in range but fall outside.
    if (v < 0 || u + v > 1) return false;
    t = glm::dot(e2, q) * inv;
    return t >= 0;
}
}  // namespace

Collider::~Collider() {
    // The World can be gone before the last collider is, so it is looked up and checked here.
    if (body_)
        if (auto* w = physics::World::Current()) w->Remove(*this);
}

void Collider::OnEnable() {
    if (auto* w = physics::World::Current()) w->Add(*this);
}

void Collider::OnDisable() {
    if (auto* w = physics::World::Current()) w->Remove(*this);
}

void Collider::OnDestroy() {
    // Exits queued when this collider was switched off must reach the other side while it still exists.
    if (auto* w = physics::World::Current()) w->DeliverDeferred();
}

Bounds Collider::bounds() const {
    Vec3 mn, mx;
    if (body_) {
        // This box dates from the body's last sync, so a later move of the transform does not show
        // yet.
        mn = body_->aabbMin;
        mx = body_->aabbMax;
    } else {
        physics::ShapeAabb(physics::PlaceCollider(*this), mn, mx);
    }
    Bounds b;
    b.center = (mn + mx) * 0.5f;
    b.extents = (mx - mn) * 0.5f;
    return b;
}

bool Collider::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const {
    if (ray.direction == Vec3(0, 0, 0)) return false;
    physics::Placed p = body_ ? body_->placed : physics::PlaceCollider(*this);
    float t = 0;
    Vec3 n;
    bool found = false;
    if (p.desc.kind != physics::ShapeKind::Mesh) {
        found = physics::RayPrimitive(p, ray.origin, ray.direction, maxDistance, t, n);
    } else {
        std::vector<Vec3> v;
        std::vector<int> tri;
        // The world triangles are built anew on each call and all are tested, so the cost grows
        // with the mesh.
        physics::AppendTriangles(p, v, tri);
        // Starting at the maximum distance rejects farther hits, and each nearer hit tightens the
        // limit. At equal distance the later triangle wins.
        float best = maxDistance;
        for (size_t i = 0; i + 2 < tri.size(); i += 3) {
            float ti;
            if (RayTriangle(ray.origin, ray.direction, v[tri[i]], v[tri[i + 1]], v[tri[i + 2]], ti) &&
                ti <= best) {
                best = ti;
                n = glm::normalize(glm::cross(v[tri[i + 1]] - v[tri[i]], v[tri[i + 2]] - v[tri[i]]));
                // The winding may point either way, so the normal is turned to face against the
                // ray.
                if (glm::dot(n, ray.direction) > 0) n = -n;
                found = true;
            }
        }
        t = best;
    }
    // A miss leaves the caller's hit untouched.
    if (!found) return false;
    hit.distance = t;
    hit.point = ray.GetPoint(t);
    hit.normal = n;
    hit.collider = const_cast<Collider*>(this);
    return true;
}

void Collider::AppendWorldTriangles(std::vector<Vec3>& vertices, std::vector<int>& indices) const {
    // Places the shape from the transform even when a body exists, so the triangles do not depend
    // on the last sync.
    physics::AppendTriangles(physics::PlaceCollider(*this), vertices, indices);
}

void BoxCollider::Describe(physics::ShapeDesc& d, const Vec3& s) const {
    d.kind = physics::ShapeKind::Box;
    // A mirrored scale still needs positive extents: size 2 at scale -3 gives 3. The offset keeps
    // its sign, so the centre is mirrored too.
    d.halfExtents = glm::abs(size * s) * 0.5f;
    d.offset = center * s;
    d.trigger = isTrigger;
}

void SphereCollider::Describe(physics::ShapeDesc& d, const Vec3& s) const {
    d.kind = physics::ShapeKind::Sphere;
    // A sphere cannot stretch, so the largest scale counts: radius 0.5 at scale (1, 2, 3) gives
    // 1.5.
    d.radius = std::abs(radius) * std::max(MaxAbs(s.x, s.y), std::abs(s.z));
    d.offset = center * s;
    d.trigger = isTrigger;
}

void CapsuleCollider::Describe(physics::ShapeDesc& d, const Vec3& s) const {
    int axis = std::clamp(direction, 0, 2);
    // The two axes across the capsule set its radius. For axis 1 these are z and x, so scale (2,
    // 1, 3) gives 3.
    float radial = MaxAbs(s[(axis + 1) % 3], s[(axis + 2) % 3]);
    d.kind = physics::ShapeKind::Capsule;
    d.axis = axis;
    d.radius = std::abs(radius) * radial;
    float h = std::max(std::abs(height * s[axis]), 2 * d.radius);
    d.halfHeight = h * 0.5f - d.radius;
    d.offset = center * s;
    d.trigger = isTrigger;
}

void MeshCollider::SetMesh(std::vector<Vec3> verts, std::vector<int> tris) {
    vertices = std::move(verts);
    triangles = std::move(tris);
    // A ShapeDesc holds this collider's pointer, which stays the same, so the version is what
    // marks the new geometry.
    ++meshVersion_;
    auto* w = physics::World::Current();
    // Leaving and joining again gives the World the new triangles at once. A collider that is not
    // live and enabled only stores them.
    if (w && isActiveAndEnabled() && gameObject().isLive()) {
        w->Remove(*this);
        w->Add(*this);
    }
}

void MeshCollider::Describe(physics::ShapeDesc& d, const Vec3& s) const {
    d.kind = physics::ShapeKind::Mesh;
    d.mesh = this;
    d.meshVersion = meshVersion_;
    d.meshScale = s;
    d.offset = center * s;
    d.trigger = isTrigger;
}

ASH_REGISTER(Collider, Component) {
    t.Field("isTrigger", &Collider::isTrigger);
    t.Field("center", &Collider::center);
}

ASH_REGISTER(BoxCollider, Collider) {
    t.Field("size", &BoxCollider::size);
}

ASH_REGISTER(SphereCollider, Collider) {
    t.Field("radius", &SphereCollider::radius);
}

ASH_REGISTER(CapsuleCollider, Collider) {
    t.Field("radius", &CapsuleCollider::radius);
    t.Field("height", &CapsuleCollider::height);
    t.Field("direction", &CapsuleCollider::direction);
}

ASH_REGISTER(MeshCollider, Collider) {
    t.Field("vertices", &MeshCollider::vertices);
    t.Field("triangles", &MeshCollider::triangles);
}

}  // namespace ash
