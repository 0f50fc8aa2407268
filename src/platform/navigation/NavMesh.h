#pragma once
// The navigation mesh of the running level: baked from the level's still, solid colliders, queried by
// agents and game code. A scene is baked while it loads when its file has a "navigation" object
// (agent size, walkable layers) or it contains navigation agents:
//   "navigation": {"agentRadius": 0.4, "agentHeight": 1.8, "agentMaxClimb": 0.4, "agentMaxSlope": 45,
//                  "layers": [0, 14, 15]}
#include "platform/core/Math.h"
#include "platform/core/Scene.h"
#include "platform/physics/Layers.h"

#include <nlohmann/json_fwd.hpp>

#include <memory>
#include <string>
#include <vector>

namespace ash {

struct NavMeshBuildSettings {
    float agentRadius = 0.5f;
    float agentHeight = 2.f;
    float agentMaxClimb = 0.4f;  // highest step an agent walks up
    float agentMaxSlope = 45.f;  // degrees
    float cellSize = 0;          // 0: half the agent radius
    float cellHeight = 0;  // 0: a quarter of the cell size (agents stand at most this far off the floor)
    int tileSize = 64;     // cells per tile side
    int layerMask = Layers::kAll;  // layers of the walkable geometry

    // Reads the scene file's "navigation" object; false with `error` on a bad value.
    static bool FromJson(const nlohmann::json& j, NavMeshBuildSettings& out, std::string& error);
};

struct NavMeshHit {
    Vec3 position{0, 0, 0};
    Vec3 normal{0, 0, 0};
    float distance = 0;
    bool hit = false;
};

enum class NavMeshPathStatus { PathComplete = 0, PathPartial = 1, PathInvalid = 2 };

struct NavMeshPath {
    std::vector<Vec3> corners;
    NavMeshPathStatus status = NavMeshPathStatus::PathInvalid;
    void ClearCorners() { corners.clear(); }
};

// A baked mesh (opaque outside navigation).
struct NavMeshData;

class NavMesh {
  public:
    static constexpr int AllAreas = -1;

    static bool HasNavMesh();
    // The nearest point of the mesh within `maxDistance` of `source`.
    static bool SamplePosition(const Vec3& source, NavMeshHit& hit, float maxDistance,
                               int areaMask = AllAreas);
    // A path between two points (each first moved to the nearest mesh point); false when either is off the
    // mesh. An unreachable target gives a partial path to the point nearest to it.
    static bool CalculatePath(const Vec3& source, const Vec3& target, int areaMask, NavMeshPath& path);
    // Walks the mesh surface from `source` towards `target`; true when it meets the mesh's edge first.
    static bool Raycast(const Vec3& source, const Vec3& target, NavMeshHit& hit, int areaMask = AllAreas);
};

class NavMeshBuilder {
  public:
    // Bakes a scene (running or still loading) at once.
    static std::shared_ptr<NavMeshData> Bake(const Scene& scene, const NavMeshBuildSettings& settings);
    // Bakes the running scene and puts the result in use; false when it has nothing walkable.
    static bool BakeActiveScene(const NavMeshBuildSettings& settings = {});
    // Puts a baked mesh in use for the running scene (null removes it).
    static void Install(std::shared_ptr<NavMeshData> mesh);

    // The geometry a bake uses: every enabled, solid collider on an active object of the settings' layers,
    // except on objects that move by themselves (agents, character capsules, kinematic movers).
    static void CollectGeometry(const Scene& scene, const NavMeshBuildSettings& settings,
                                std::vector<Vec3>& vertices, std::vector<int>& triangles);
};

// A bake spread over several calls (scene loading runs one step a frame).
class NavMeshBakeJob {
  public:
    NavMeshBakeJob(const Scene& scene, const NavMeshBuildSettings& settings);
    ~NavMeshBakeJob();
    // Builds up to `tiles` more tiles; true when the mesh is complete.
    bool Step(int tiles);
    float progress() const;
    std::shared_ptr<NavMeshData> result() const;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace ash
