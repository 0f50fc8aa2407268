// Baking: the level's still geometry through Recast, tile by tile, into a Detour mesh.
#include "platform/core/GameObject.h"
#include "platform/core/JsonRead.h"
#include "platform/core/Log.h"
#include "platform/core/NumberFormat.h"
#include "platform/core/Transform.h"
#include "platform/navigation/NavInternal.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavigationSystem.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Collider.h"
#include "platform/physics/KinematicMover.h"

#include <DetourNavMeshBuilder.h>
#include <Recast.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace ash {

namespace {

// A bake freezes shapes where they stand, so an object that walks or is driven about would leave
// its outline in the mesh.
bool MovesItself(const GameObject& go) {
    return go.GetComponent<NavMeshAgent>() || go.GetComponent<CharacterController>() ||
           go.GetComponent<KinematicMover>();
}

void CollectTree(const GameObject& go, const NavMeshBuildSettings& s, std::vector<Vec3>& v,
                 std::vector<int>& t) {
    // Returning here drops the whole subtree: children of an inactive or self-moving object are
    // left out too. A layer mismatch below skips just the object's own colliders, and its children
    // are still visited.
    if (!go.activeSelf() || MovesItself(go)) return;
    // The mask holds one bit per layer, and `& 31` keeps the shift within its 32 bits. With layers
    // 0 and 14 the mask is 16385; shifted right by 14 it gives 1, so layer 14 is taken.
    if ((static_cast<unsigned>(s.layerMask) >> (go.layer & 31)) & 1u)
        for (const auto& c : go.components()) {
            auto* col = dynamic_cast<const Collider*>(c.get());
            if (!col || !col->enabled() || col->isTrigger || c->destroyPending()) continue;
            // Marks where this collider's indices begin, because the lists already hold those of
            // earlier colliders, which the flip below must not touch.
            size_t first = t.size();
            col->AppendWorldTriangles(v, t);
            // A mesh's triangles may face either way: walk on whichever side looks up.
            if (dynamic_cast<const MeshCollider*>(col))
                for (size_t i = first; i + 2 < t.size(); i += 3) {
                    // Recast judges slope by the upward part of the normal, so a floor wound the
                    // other way would count as unwalkable. Corners (0,0,0), (1,0,0), (0,0,1) give
                    // the normal (0,-1,0); swapping the last two turns it to (0,1,0).
                    Vec3 n = glm::cross(v[t[i + 1]] - v[t[i]], v[t[i + 2]] - v[t[i]]);
                    if (n.y < 0) std::swap(t[i + 1], t[i + 2]);
                }
        }
    for (const auto& ch : go.children()) CollectTree(*ch, s, v, t);
}

}  // namespace

// Values go into `out` as they are read: a missing key keeps what `out` already held, and after a
// failure the fields accepted earlier stay changed.
bool NavMeshBuildSettings::FromJson(const nlohmann::json& j, NavMeshBuildSettings& out, std::string& error) {
    if (!j.is_object()) {
        error = "'navigation' must be an object";
        return false;
    }
    auto number = [&](const char* key, float& field, float lo, float hi) {
        const nlohmann::json* v = jsonread::Member(j, key);
        if (!v) return true;
        double d = 0;
        std::string ignored;
        if (!jsonread::ReadReal(*v, hi, d, ignored) || d < lo || d > hi) {
            error = std::string("navigation.") + key + " must be a number from " +
                    NumberFormat::Invariant(lo) + " to " + NumberFormat::Invariant(hi);
            return false;
        }
        field = static_cast<float>(d);
        return true;
    };
    // The chain stops at the first bad value, so `error` names that one. Cell size and height may
    // be 0, which Prepare replaces with values derived from the agent radius.
    if (!number("agentRadius", out.agentRadius, 0.05f, 10) ||
        !number("agentHeight", out.agentHeight, 0.1f, 20) ||
        !number("agentMaxClimb", out.agentMaxClimb, 0, 10) ||
        !number("agentMaxSlope", out.agentMaxSlope, 0, 89) || !number("cellSize", out.cellSize, 0, 5) ||
        !number("cellHeight", out.cellHeight, 0, 5))
        return false;
    if (const nlohmann::json* v = jsonread::Member(j, "tileSize")) {
        long long size = 0;
        std::string ignored;
        if (!jsonread::ReadInteger(*v, 16, 512, size, ignored)) {
            error = "navigation.tileSize must be a whole number from 16 to 512";
            return false;
        }
        out.tileSize = static_cast<int>(size);
    }
    if (j.contains("layers")) {
        const auto& v = j["layers"];
        if (!v.is_array()) {
            error = "navigation.layers must be a list of layer numbers";
            return false;
        }
        // Starts from no layers, so the list replaces the default instead of adding to it. [0, 14,
        // 15] gives 1 + 16384 + 32768 = 49153; a repeated layer changes nothing, and an empty list
        // selects no geometry.
        unsigned mask = 0;
        for (const auto& l : v) {
            long long layer = 0;
            std::string ignored;
            if (!jsonread::ReadInteger(l, 0, 31, layer, ignored)) {
                error = "navigation.layers: layer numbers run from 0 to 31";
                return false;
            }
            mask |= 1u << layer;
        }
        out.layerMask = static_cast<int>(mask);
    }
    return true;
}

void NavMeshBuilder::CollectGeometry(const Scene& scene, const NavMeshBuildSettings& s,
                                     std::vector<Vec3>& vertices, std::vector<int>& triangles) {
    for (const auto& root : scene.roots()) CollectTree(*root, s, vertices, triangles);
}

// The state of a bake between steps. Prepare fills it once, then BuildTile reads it for one tile
// at a time and adds to `data`. A null `data` means there is nothing to build.
struct NavMeshBakeJob::Impl {
    NavMeshBuildSettings s;
    std::vector<float> verts;  // x, y, z
    std::vector<int> tris;
    std::vector<std::vector<int>> tileTris;  // triangle indices touching each tile (with its border)
    float bmin[3] = {0, 0, 0}, bmax[3] = {0, 0, 0};
    float cs = 0, ch = 0, tileWorld = 0;
    int tilesX = 0, tilesZ = 0, next = 0;
    int walkableHeight = 0, walkableClimb = 0, walkableRadius = 0, border = 0;
    std::shared_ptr<NavMeshData> data;
    rcContext ctx{false};

    // Fixes the grid and sorts the triangles into tiles. The exits for no geometry, too many tiles
    // or a failed mesh setup leave `data` null, which Step reports as finished and result() as no
    // mesh.
    void Prepare(const Scene& scene) {
        cs = s.cellSize > 0 ? s.cellSize : s.agentRadius / 2.f;
        ch = s.cellHeight > 0 ? s.cellHeight : cs * 0.25f;
        std::vector<Vec3> v;
        NavMeshBuilder::CollectGeometry(scene, s, v, tris);
        if (tris.empty()) return;
        verts.reserve(v.size() * 3);
        for (const Vec3& p : v) verts.insert(verts.end(), {p.x, p.y, p.z});
        rcCalcBounds(verts.data(), static_cast<int>(v.size()), bmin, bmax);
        // Recast wants these in whole cells. Height and radius round up and climb rounds down, so
        // rounding never makes the agent smaller or more able than asked. The default settings
        // give cs 0.25 and ch 0.0625, hence a height of 32, a climb of 6 (from 6.4) and a radius
        // of 2 cells.
        walkableHeight = static_cast<int>(std::ceil(s.agentHeight / ch));
        walkableClimb = static_cast<int>(std::floor(s.agentMaxClimb / ch));
        walkableRadius = static_cast<int>(std::ceil(s.agentRadius / cs));
        // Extra cells around each tile let erosion and region building see the neighbouring
        // ground. Without them, each tile's edge would be treated as the end of the floor and the
        // tiles would not join up.
        border = walkableRadius + 3;
        tileWorld = static_cast<float>(s.tileSize) * cs;
        // A part-filled last tile counts as a whole one: a level 100 wide with tiles of 16 needs
        // 7. A level with no extent along an axis still gets one tile.
        tilesX = std::max(1, static_cast<int>(std::ceil((bmax[0] - bmin[0]) / tileWorld)));
        tilesZ = std::max(1, static_cast<int>(std::ceil((bmax[2] - bmin[2]) / tileWorld)));
        // A polygon reference has a limited number of bits, shared below between tile and polygon
        // numbers; 14 is the most that go to tiles.
        if (tilesX * tilesZ > (1 << 14)) {
            Log::Error(
                "navigation: the level needs {} tiles, more than a mesh can hold; raise navigation.tileSize",
                tilesX * tilesZ);
            tris.clear();
            return;
        }
        // Which triangles touch which tiles, so a tile rasterises only its own neighbourhood.
        tileTris.assign(static_cast<size_t>(tilesX * tilesZ), {});
        // A triangle also belongs to tiles whose border it reaches. With tiles of 16 and a pad of
        // 1.25, one spanning x 15 to 15.5 from the level's edge covers 13.75 to 16.75 and is
        // listed in tiles 0 and 1.
        const float pad = static_cast<float>(border) * cs;
        for (size_t i = 0; i + 2 < tris.size(); i += 3) {
            float mnx = kInf, mxx = -kInf, mnz = kInf, mxz = -kInf;
            for (int k = 0; k < 3; ++k) {
                const float* p = &verts[static_cast<size_t>(tris[i + k]) * 3];
                mnx = std::min(mnx, p[0]);
                mxx = std::max(mxx, p[0]);
                mnz = std::min(mnz, p[2]);
                mxz = std::max(mxz, p[2]);
            }
            // The pad carries triangles at the level's rim outside the grid, so the tile numbers
            // are clamped back into it.
            int x0 =
                std::clamp(static_cast<int>(std::floor((mnx - pad - bmin[0]) / tileWorld)), 0, tilesX - 1);
            int x1 =
                std::clamp(static_cast<int>(std::floor((mxx + pad - bmin[0]) / tileWorld)), 0, tilesX - 1);
            int z0 =
                std::clamp(static_cast<int>(std::floor((mnz - pad - bmin[2]) / tileWorld)), 0, tilesZ - 1);
            int z1 =
                std::clamp(static_cast<int>(std::floor((mxz + pad - bmin[2]) / tileWorld)), 0, tilesZ - 1);
            // Tiles are stored row by row along x, the order BuildTile and Step rely on. What is
            // stored is the triangle's number, not its offset in `tris`.
            for (int z = z0; z <= z1; ++z)
                for (int x = x0; x <= x1; ++x)
                    tileTris[static_cast<size_t>(z * tilesX + x)].push_back(static_cast<int>(i / 3));
        }

        // The origin is the corner the tile numbers count from, so tile (tx, tz) lies where
        // BuildTile puts it. Here tileHeight is the extent along z, not up.
        dtNavMeshParams params{};
        rcVcopy(params.orig, bmin);
        params.tileWidth = tileWorld;
        params.tileHeight = tileWorld;
        // The smallest power of two that holds the grid; the rest of the 22 bits number polygons
        // within a tile. 49 tiles take 6 bits, so there is room for 64 tiles of 65536 polygons
        // each.
        int tileBits = 1;
        while ((1 << tileBits) < tilesX * tilesZ) ++tileBits;
        tileBits = std::min(tileBits, 14);
        params.maxTiles = 1 << tileBits;
        params.maxPolys = 1 << (22 - tileBits);
        data = std::make_shared<NavMeshData>();
        data->settings = s;
        data->mesh = dtAllocNavMesh();
        if (!data->mesh || dtStatusFailed(data->mesh->init(&params))) {
            Log::Error("navigation: could not set up a mesh of {} tiles", tilesX * tilesZ);
            data.reset();
            tris.clear();
        }
    }

    static constexpr float kInf = 1e30f;

    // One tile through the whole Recast pipeline; false only on a real failure.
    bool BuildTile(int tx, int tz) {
        const std::vector<int>& mine = tileTris[static_cast<size_t>(tz * tilesX + tx)];
        // A tile without triangles is a success, not a failure, and does not count in
        // `data->tiles`.
        if (mine.empty()) return true;
        rcConfig cfg{};
        cfg.cs = cs;
        cfg.ch = ch;
        cfg.walkableSlopeAngle = s.agentMaxSlope;
        cfg.walkableHeight = walkableHeight;
        cfg.walkableClimb = walkableClimb;
        cfg.walkableRadius = walkableRadius;
        // Edge length is given in cells, so this keeps border edges to about 12 world units
        // whatever the cell size: 48 cells at 0.25.
        cfg.maxEdgeLen = static_cast<int>(12.f / cs);
        cfg.maxSimplificationError = 1.3f;
        // Region areas are in cells as well: at a cell size of 0.25, 64 cells are 4 square units
        // and 400 cells are 25.
        cfg.minRegionArea = 8 * 8;
        cfg.mergeRegionArea = 20 * 20;
        cfg.maxVertsPerPoly = 6;
        cfg.tileSize = s.tileSize;
        cfg.borderSize = border;
        cfg.width = cfg.tileSize + cfg.borderSize * 2;
        cfg.height = cfg.tileSize + cfg.borderSize * 2;
        cfg.detailSampleDist = cs * 6;
        cfg.detailSampleMaxError = ch;
        // The box is widened by the border in x and z and must match the width in cells. With a
        // border of 5, tile 1 runs from 14.75 to 33.25, which is 18.5 units or 74 cells of 0.25.
        // In y it spans the whole level, so storeys above one another share a tile.
        cfg.bmin[0] = bmin[0] + static_cast<float>(tx) * tileWorld - static_cast<float>(border) * cs;
        cfg.bmin[1] = bmin[1];
        cfg.bmin[2] = bmin[2] + static_cast<float>(tz) * tileWorld - static_cast<float>(border) * cs;
        cfg.bmax[0] = bmin[0] + static_cast<float>(tx + 1) * tileWorld + static_cast<float>(border) * cs;
        cfg.bmax[1] = bmax[1];
        cfg.bmax[2] = bmin[2] + static_cast<float>(tz + 1) * tileWorld + static_cast<float>(border) * cs;

        // The indices still point into the full vertex array, which is passed along whole, so
        // nothing has to be renumbered.
        std::vector<int> local;
        local.reserve(mine.size() * 3);
        for (int t : mine)
            local.insert(local.end(), {tris[static_cast<size_t>(t) * 3], tris[static_cast<size_t>(t) * 3 + 1],
                                       tris[static_cast<size_t>(t) * 3 + 2]});
        const int nt = static_cast<int>(mine.size());
        const int nv = static_cast<int>(verts.size() / 3);
        // Zero is Recast's unwalkable area. Marking raises the triangles within the slope limit;
        // steeper ones stay at zero but are still rasterised, so they block the way as walls.
        std::vector<unsigned char> areas(static_cast<size_t>(nt), 0);

        // Frees the five Recast objects on each way out of the function, including the early
        // returns; Recast's free functions accept null.
        struct Owned {
            rcHeightfield* hf = rcAllocHeightfield();
            rcCompactHeightfield* chf = rcAllocCompactHeightfield();
            rcContourSet* cset = rcAllocContourSet();
            rcPolyMesh* pmesh = rcAllocPolyMesh();
            rcPolyMeshDetail* dmesh = rcAllocPolyMeshDetail();
            ~Owned() {
                rcFreeHeightField(hf);
                rcFreeCompactHeightfield(chf);
                rcFreeContourSet(cset);
                rcFreePolyMesh(pmesh);
                rcFreePolyMeshDetail(dmesh);
            }
        } o;
        if (!o.hf || !o.chf || !o.cset || !o.pmesh || !o.dmesh) return false;
        if (!rcCreateHeightfield(&ctx, *o.hf, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch))
            return false;
        rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, verts.data(), nv, local.data(), nt,
                                areas.data());
        if (!rcRasterizeTriangles(&ctx, verts.data(), nv, local.data(), areas.data(), nt, *o.hf,
                                  cfg.walkableClimb))
            return false;
        // The order matters: this filter makes low steps such as kerbs walkable, and the next two
        // then take away ledges and places without headroom. Run after the ledge filter, it could
        // undo that filter's work.
        rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *o.hf);
        rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *o.hf);
        rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *o.hf);
        if (!rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *o.hf, *o.chf))
            return false;
        // Pulls the walkable area back from walls and drops by the agent's radius, so the agent
        // can be steered as a point on the finished mesh. It has to come before the regions are
        // built from that area.
        if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *o.chf)) return false;
        if (!rcBuildDistanceField(&ctx, *o.chf)) return false;
        if (!rcBuildRegions(&ctx, *o.chf, cfg.borderSize, cfg.minRegionArea, cfg.mergeRegionArea))
            return false;
        if (!rcBuildContours(&ctx, *o.chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *o.cset)) return false;
        // Nothing walkable is left here, for example when there are just steep walls. That is no
        // error, and Detour would refuse to make a tile without polygons.
        if (o.cset->nconts == 0) return true;
        if (!rcBuildPolyMesh(&ctx, *o.cset, cfg.maxVertsPerPoly, *o.pmesh)) return false;
        if (!rcBuildPolyMeshDetail(&ctx, *o.pmesh, *o.chf, cfg.detailSampleDist, cfg.detailSampleMaxError,
                                   *o.dmesh))
            return false;
        if (o.pmesh->npolys == 0) return true;
        for (int i = 0; i < o.pmesh->npolys; ++i)
            o.pmesh->flags[i] = o.pmesh->areas[i] == RC_WALKABLE_AREA ? nav::kWalkFlag : 0;

        dtNavMeshCreateParams p{};
        p.verts = o.pmesh->verts;
        p.vertCount = o.pmesh->nverts;
        p.polys = o.pmesh->polys;
        p.polyAreas = o.pmesh->areas;
        p.polyFlags = o.pmesh->flags;
        p.polyCount = o.pmesh->npolys;
        p.nvp = o.pmesh->nvp;
        p.detailMeshes = o.dmesh->meshes;
        p.detailVerts = o.dmesh->verts;
        p.detailVertsCount = o.dmesh->nverts;
        p.detailTris = o.dmesh->tris;
        p.detailTriCount = o.dmesh->ntris;
        // In world units again, unlike the cell counts used for Recast above.
        p.walkableHeight = s.agentHeight;
        p.walkableRadius = s.agentRadius;
        p.walkableClimb = s.agentMaxClimb;
        p.tileX = tx;
        // Detour's second tile axis is the level's z.
        p.tileY = tz;
        p.tileLayer = 0;
        // The polygon mesh's bounds no longer include the border, so neighbouring tiles meet
        // exactly at their edges and can be linked.
        rcVcopy(p.bmin, o.pmesh->bmin);
        rcVcopy(p.bmax, o.pmesh->bmax);
        p.cs = cfg.cs;
        p.ch = cfg.ch;
        p.buildBvTree = true;
        unsigned char* tile = nullptr;
        int size = 0;
        if (!dtCreateNavMeshData(&p, &tile, &size)) return false;
        // With this flag the mesh owns the buffer once the tile is added. When adding fails, it is
        // still ours and must be freed here.
        if (dtStatusFailed(data->mesh->addTile(tile, size, DT_TILE_FREE_DATA, 0, nullptr))) {
            dtFree(tile);
            return false;
        }
        // Counts tiles that really hold polygons; result() uses it to tell a usable mesh from an
        // empty one.
        ++data->tiles;
        return true;
    }
};

// Prepare reads the settings, so they are set first. The geometry is copied here in one go and the
// scene is not kept, so changes made to it between steps do not reach this bake.
NavMeshBakeJob::NavMeshBakeJob(const Scene& scene, const NavMeshBuildSettings& settings)
    : impl_(std::make_unique<Impl>()) {
    impl_->s = settings;
    impl_->Prepare(scene);
}

NavMeshBakeJob::~NavMeshBakeJob() = default;

bool NavMeshBakeJob::Step(int tiles) {
    Impl& m = *impl_;
    if (!m.data) return true;
    const int total = m.tilesX * m.tilesZ;
    // `next` carries on from call to call, and empty or failed tiles use up the budget too. In a
    // grid 7 tiles wide, number 10 is tile (3, 1). A failed tile is passed over, leaving a hole
    // rather than ending the bake.
    for (int i = 0; i < tiles && m.next < total; ++i, ++m.next) {
        int tx = m.next % m.tilesX, tz = m.next / m.tilesX;
        if (!m.BuildTile(tx, tz))
            Log::Warn("navigation: tile {},{} could not be built and is left out", tx, tz);
    }
    return m.next >= total;
}

// Without geometry the grid is 0 by 0, and the job counts as done instead of dividing by zero.
float NavMeshBakeJob::progress() const {
    const int total = impl_->tilesX * impl_->tilesZ;
    return total > 0 ? static_cast<float>(impl_->next) / static_cast<float>(total) : 1.f;
}

// This is the same object that Step fills, so it is complete only after Step has returned true. A
// bake that yielded no tile gives null.
std::shared_ptr<NavMeshData> NavMeshBakeJob::result() const {
    return impl_->data && impl_->data->tiles > 0 ? impl_->data : nullptr;
}

std::shared_ptr<NavMeshData> NavMeshBuilder::Bake(const Scene& scene, const NavMeshBuildSettings& settings) {
    NavMeshBakeJob job(scene, settings);
    // The budget is larger than the 16384 tiles a grid may have, so the first call already
    // finishes.
    while (!job.Step(1 << 20)) {
    }
    return job.result();
}

bool NavMeshBuilder::BakeActiveScene(const NavMeshBuildSettings& settings) {
    Engine* e = Engine::Current();
    if (!e) return false;
    NavMeshBakeJob job(e->activeScene(), settings);
    job.Step(1 << 20);
    auto mesh = job.result();
    // With nothing walkable, the mesh in use is removed as well, so agents do not go on walking on
    // an outdated one.
    if (!mesh) {
        Log::Warn("navigation: nothing walkable in scene '{}'", e->activeScene().name());
        Install(nullptr);
        return false;
    }
    Install(mesh);
    return true;
}

void NavMeshBuilder::Install(std::shared_ptr<NavMeshData> mesh) {
    if (auto* n = NavigationSystem::Current()) n->Install(std::move(mesh));
}

}  // namespace ash
