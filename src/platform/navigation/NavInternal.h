#pragma once
// Private to platform/navigation: the Detour objects behind the public types.
#include "platform/navigation/NavMesh.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

namespace ash {

struct NavMeshData {
    dtNavMesh* mesh = nullptr;
    NavMeshBuildSettings settings;
    int tiles = 0;
    NavMeshData() = default;
    NavMeshData(const NavMeshData&) = delete;
    NavMeshData& operator=(const NavMeshData&) = delete;
    ~NavMeshData() { dtFreeNavMesh(mesh); }
};

namespace nav {
inline void ToDt(const Vec3& v, float* out) {
    out[0] = v.x;
    out[1] = v.y;
    out[2] = v.z;
}
inline Vec3 FromDt(const float* v) {
    return Vec3(v[0], v[1], v[2]);
}

// Every walkable polygon carries this flag: Detour's default filter skips polygons without flags.
constexpr unsigned short kWalkFlag = 1;
// Search nodes of the general-purpose query (sampling, paths for game code, placing targets).
constexpr int kQueryNodes = 2048;
constexpr int kMaxPathPolys = 256;

// Nearest polygon to `p`, searching ever wider boxes; false when there is none within reach.
bool NearestPoly(const dtNavMeshQuery& q, const dtQueryFilter& f, const Vec3& p, const Vec3& firstExtents,
                 float maxReach, dtPolyRef& ref, Vec3& nearest);
}  // namespace nav

}  // namespace ash
