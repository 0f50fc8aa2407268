/*
 * Static entry points that turn query arguments into a QueryFilter and pass them to the current
 * physics world. Directions are normalised on the way, so distances are in world units whatever
 * the length of the given vector. With no world, queries find nothing, setters do nothing and
 * getters return defaults. The small hit, contact and bounds helpers work without a world.
 */
#include "platform/physics/Physics.h"

#include "platform/physics/BulletWorld.h"

#include <algorithm>

namespace ash {

using physics::QueryFilter;
using physics::World;

// Resolved through the Ref at each call, so a stored hit can start returning null later.
GameObject* RaycastHit::gameObject() const {
    Collider* c = collider.get();
    return c ? c->gameObjectPtr() : nullptr;
}

Transform* RaycastHit::transform() const {
    GameObject* g = gameObject();
    return g ? &g->transform() : nullptr;
}

GameObject* Collision::gameObject() const {
    return object.get();
}

Transform* Collision::transform() const {
    GameObject* g = gameObject();
    return g ? &g->transform() : nullptr;
}

// Faces count as inside: with centre 0 and extent 1, a point at 1 is contained.
bool Bounds::Contains(const Vec3& p) const {
    Vec3 d = glm::abs(p - center);
    return d.x <= extents.x && d.y <= extents.y && d.z <= extents.z;
}

// Boxes meet when their centres are no farther apart on each axis than the summed extents. Centres
// at 0 and 3 with extents 1 and 2 just touch, which counts.
bool Bounds::Intersects(const Bounds& o) const {
    Vec3 d = glm::abs(o.center - center);
    Vec3 e = extents + o.extents;
    return d.x <= e.x && d.y <= e.y && d.z <= e.z;
}

namespace {
// UseGlobal takes the world's setting at the time of the query; the other two values override it.
QueryFilter Filter(const World& w, int mask, QueryTriggerInteraction q) {
    QueryFilter f;
    f.layerMask = mask;
    f.hitTriggers = q == QueryTriggerInteraction::Collide ||
                    (q == QueryTriggerInteraction::UseGlobal && w.queriesHitTriggers);
    return f;
}
}  // namespace

bool Physics::Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, int layerMask,
                      QueryTriggerInteraction triggers) {
    RaycastHit hit;
    return Raycast(origin, direction, hit, maxDistance, layerMask, triggers);
}

bool Physics::Raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit, float maxDistance,
                      int layerMask, QueryTriggerInteraction triggers) {
    World* w = World::Current();
    if (!w) return false;
    return w->RayClosest(origin, Ray::Normalized(direction), maxDistance, Filter(*w, layerMask, triggers),
                         hit);
}

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask,
                      QueryTriggerInteraction triggers) {
    return Raycast(ray.origin, ray.direction, hit, maxDistance, layerMask, triggers);
}

std::vector<RaycastHit> Physics::RaycastAll(const Vec3& origin, const Vec3& direction, float maxDistance,
                                            int layerMask, QueryTriggerInteraction triggers) {
    std::vector<RaycastHit> out;
    if (World* w = World::Current())
        w->RayAll(origin, Ray::Normalized(direction), maxDistance, Filter(*w, layerMask, triggers), out);
    return out;
}

bool Physics::Linecast(const Vec3& start, const Vec3& end, RaycastHit& hit, int layerMask,
                       QueryTriggerInteraction triggers) {
    // The segment's length becomes the ray's limit, so nothing beyond end is hit.
    return Raycast(start, end - start, hit, glm::length(end - start), layerMask, triggers);
}

bool Physics::SphereCast(const Vec3& origin, float radius, const Vec3& direction, RaycastHit& hit,
                         float maxDistance, int layerMask, QueryTriggerInteraction triggers) {
    World* w = World::Current();
    Vec3 dir = Ray::Normalized(direction);
    // Written as negated comparisons so that NaN is refused along with negative distances and
    // empty radii.
    if (!w || dir == Vec3(0, 0, 0) || !(maxDistance >= 0) || !(radius > 0)) return false;
    // The default distance is infinite, but a sweep needs a finite end point, so the path is cut
    // to the world's reach from the origin plus the radius.
    float reach = std::min(maxDistance, w->WorldReach(origin) + radius);
    btSphereShape sphere(radius);
    auto r = w->Sweep(sphere, Quat(1, 0, 0, 0), origin, origin + dir * reach, Filter(*w, layerMask, triggers),
                      true, false);
    if (!r.hit || !r.body) return false;
    // The fraction belongs to the shortened path: 0.25 of a reach of 20 is 5. On a miss hit keeps
    // its old contents.
    hit.distance = r.fraction * reach;
    hit.point = r.point;
    hit.normal = r.normal;
    hit.collider = r.body->collider;
    return true;
}

bool Physics::SphereCast(const Ray& ray, float radius, RaycastHit& hit, float maxDistance, int layerMask,
                         QueryTriggerInteraction triggers) {
    return SphereCast(ray.origin, radius, ray.direction, hit, maxDistance, layerMask, triggers);
}

std::vector<Collider*> Physics::OverlapSphere(const Vec3& position, float radius, int layerMask,
                                              QueryTriggerInteraction triggers) {
    std::vector<Collider*> out;
    if (World* w = World::Current()) w->OverlapSphere(position, radius, Filter(*w, layerMask, triggers), out);
    return out;
}

// Collects the full overlap list, so it costs as much as OverlapSphere. Its default mask leaves
// out IgnoreRaycast, which the default of OverlapSphere includes.
bool Physics::CheckSphere(const Vec3& position, float radius, int layerMask,
                          QueryTriggerInteraction triggers) {
    return !OverlapSphere(position, radius, layerMask, triggers).empty();
}

// Counts as a full synchronisation, so it also brings recently moved bodies one step closer to
// being treated as settled.
void Physics::SyncTransforms() {
    if (World* w = World::Current()) w->FullSync();
}

bool Physics::queriesHitTriggers() {
    World* w = World::Current();
    return w ? w->queriesHitTriggers : true;
}

// The setting lives in the current world and is lost with it.
void Physics::SetQueriesHitTriggers(bool v) {
    if (World* w = World::Current()) w->queriesHitTriggers = v;
}

Vec3 Physics::gravity() {
    World* w = World::Current();
    return w ? w->gravity : Vec3(0, -9.81f, 0);
}

void Physics::SetGravity(const Vec3& g) {
    if (World* w = World::Current()) w->gravity = g;
}

void Physics::IgnoreLayerCollision(int a, int b, bool ignore) {
    World* w = World::Current();
    if (!w || a < 0 || a > 31 || b < 0 || b > 31) return;
    if (ignore) {
        // The matrix holds one bit per layer and is kept symmetric, so the order of a pair does
        // not matter: 14 and 22 set bit 22 in row 14 and bit 14 in row 22.
        w->ignoreMatrix[a] |= 1u << b;
        w->ignoreMatrix[b] |= 1u << a;
    } else {
        w->ignoreMatrix[a] &= ~(1u << b);
        w->ignoreMatrix[b] &= ~(1u << a);
    }
}

bool Physics::GetIgnoreLayerCollision(int a, int b) {
    World* w = World::Current();
    // An invalid layer or a missing world reads as not ignored.
    if (!w || a < 0 || a > 31 || b < 0 || b > 31) return false;
    return !w->LayersCollide(a, b);
}

}  // namespace ash
