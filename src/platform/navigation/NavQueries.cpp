// Queries on the running mesh for game code, and the nearest-polygon search the crowd shares.
#include "platform/navigation/NavCrowd.h"

#include <DetourCommon.h>

#include <vector>

namespace ash {

using nav::FromDt;
using nav::ToDt;

namespace nav {
// The box grows fourfold per round, each side capped at `maxReach`. From (1, 2, 1) with a reach of
// 8 it tries (1, 2, 1), (4, 8, 4) and (8, 8, 8), then gives up. Each component of `firstExtents`
// must be above zero, since multiplying zero never reaches the cap and the loop would not end.
bool NearestPoly(const dtNavMeshQuery& q, const dtQueryFilter& f, const Vec3& p, const Vec3& firstExtents,
                 float maxReach, dtPolyRef& ref, Vec3& nearest) {
    float pos[3], ext[3], out[3];
    ToDt(p, pos);
    for (Vec3 e = firstExtents;; e *= 4.f) {
        Vec3 clamped = glm::min(e, Vec3(maxReach));
        ToDt(clamped, ext);
        ref = 0;
        // Detour reports success even when the box holds no polygon, so the reference has to be
        // checked too.
        if (dtStatusSucceed(q.findNearestPoly(pos, ext, &f, &ref, out)) && ref) {
            nearest = FromDt(out);
            return true;
        }
        if (clamped.x >= maxReach && clamped.y >= maxReach && clamped.z >= maxReach) return false;
    }
}
}  // namespace nav

namespace {
const NavigationSystem::Impl* Live() {
    NavigationSystem* n = NavigationSystem::Current();
    const NavigationSystem::Impl* m = n ? n->impl() : nullptr;
    return m && m->mesh && m->query ? m : nullptr;
}
// The mesh has one area, "walkable": bit 0 of an area mask.
bool Walkable(int areaMask) {
    // AllAreas is -1, with all bits set, and passes; a mask of 2 does not.
    return (areaMask & 1) != 0;
}
}  // namespace

bool NavMesh::HasNavMesh() {
    return Live() != nullptr;
}

bool NavMesh::SamplePosition(const Vec3& source, NavMeshHit& hit, float maxDistance, int areaMask) {
    hit = NavMeshHit();
    const auto* m = Live();
    // Written as a negation so that a NaN distance is refused as well.
    if (!m || !Walkable(areaMask) || !(maxDistance > 0)) return false;
    float pos[3], ext[3] = {maxDistance, maxDistance, maxDistance}, out[3];
    ToDt(source, pos);
    dtPolyRef ref = 0;
    if (dtStatusFailed(m->query->findNearestPoly(pos, ext, &m->filter, &ref, out)) || !ref) return false;
    Vec3 p = FromDt(out);
    float d = glm::length(p - source);
    // The search covers a box, whose corners lie farther out than `maxDistance`. With a limit of
    // 4, a point offset by (3, 0, 3) is inside the box but 4.24 away, and is refused.
    if (d > maxDistance) return false;
    hit.position = p;
    hit.distance = d;
    hit.normal = Vec3(0, 1, 0);
    hit.hit = true;
    return true;
}

bool NavMesh::CalculatePath(const Vec3& source, const Vec3& target, int areaMask, NavMeshPath& path) {
    // Reset first, so a failed call leaves an empty, invalid path instead of the caller's previous
    // one.
    path.corners.clear();
    path.status = NavMeshPathStatus::PathInvalid;
    const auto* m = Live();
    if (!m || !Walkable(areaMask)) return false;
    dtPolyRef sref, tref;
    Vec3 s, t;
    if (!nav::NearestPoly(*m->query, m->filter, source, Vec3(1, 2, 1), 8.f, sref, s) ||
        !nav::NearestPoly(*m->query, m->filter, target, Vec3(1, 2, 1), 8.f, tref, t))
        return false;
    float sp[3], tp[3], end[3];
    ToDt(s, sp);
    ToDt(t, tp);
    std::vector<dtPolyRef> polys(nav::kMaxPathPolys);
    int n = 0;
    dtStatus st = m->query->findPath(sref, tref, sp, tp, &m->filter, polys.data(), &n, nav::kMaxPathPolys);
    if (dtStatusFailed(st) || n == 0) return false;
    // The path also counts as partial when its last polygon is not the target's, as when the
    // search ends elsewhere or the polygon buffer is full.
    bool partial = dtStatusDetail(st, DT_PARTIAL_RESULT) || polys[static_cast<size_t>(n - 1)] != tref;
    dtVcopy(end, tp);
    // The corners must end inside the polygons found, so the end moves to the point of the last
    // one nearest to the target.
    if (polys[static_cast<size_t>(n - 1)] != tref)
        m->query->closestPointOnPoly(polys[static_cast<size_t>(n - 1)], tp, end, nullptr);
    std::vector<float> corners(nav::kMaxPathPolys * 3);
    int nc = 0;
    if (dtStatusFailed(m->query->findStraightPath(sp, end, polys.data(), n, corners.data(), nullptr, nullptr,
                                                  &nc, nav::kMaxPathPolys)))
        return false;
    for (int i = 0; i < nc; ++i) path.corners.push_back(FromDt(&corners[static_cast<size_t>(i) * 3]));
    path.status = partial ? NavMeshPathStatus::PathPartial : NavMeshPathStatus::PathComplete;
    return true;
}

// False covers both a clear way and a query that could not run. On a clear way `hit.position` is
// the target; otherwise `hit` keeps its defaults.
bool NavMesh::Raycast(const Vec3& source, const Vec3& target, NavMeshHit& hit, int areaMask) {
    hit = NavMeshHit();
    const auto* m = Live();
    if (!m || !Walkable(areaMask)) return false;
    dtPolyRef sref;
    Vec3 s;
    if (!nav::NearestPoly(*m->query, m->filter, source, Vec3(1, 2, 1), 8.f, sref, s)) return false;
    float sp[3], tp[3], normal[3] = {0, 0, 0}, t = 0;
    ToDt(s, sp);
    ToDt(target, tp);
    std::vector<dtPolyRef> visited(nav::kMaxPathPolys);
    int nv = 0;
    if (dtStatusFailed(
            m->query->raycast(sref, sp, tp, &m->filter, &t, normal, visited.data(), &nv, nav::kMaxPathPolys)))
        return false;
    // Detour returns a huge `t` when the ray meets no edge; otherwise it is the fraction of the
    // way covered.
    if (t > 1.f) {  // reached the target without meeting an edge
        hit.position = target;
        hit.distance = glm::length(target - s);
        return false;
    }
    // Measured from the start as moved onto the mesh, not from `source`, because the ray was cast
    // from there. From x = 0 to x = 8, a `t` of 0.25 puts the hit at x = 2.
    hit.position = s + (target - s) * t;
    hit.normal = FromDt(normal);
    hit.distance = glm::length(hit.position - s);
    hit.hit = true;
    return true;
}

}  // namespace ash
