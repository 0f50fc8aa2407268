#pragma once
// Triangle meshes on the processor: the built-in shapes and whatever the window back end loads from
// assets/meshes/. Triangles wind so that the cross product of their edges points out of the surface.
#include "platform/core/Math.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace ash {

struct MeshBounds {
    Vec3 min{0, 0, 0};
    Vec3 max{0, 0, 0};
    Vec3 center() const { return (min + max) * 0.5f; }
    Vec3 extents() const { return (max - min) * 0.5f; }
};

struct MeshData {
    std::string name;
    std::vector<Vec3> positions;
    std::vector<Vec3> normals;
    std::vector<Vec2> uvs;
    std::vector<uint32_t> indices;
    // Consecutive index ranges drawn with the renderer's material of the same slot.
    struct SubMesh {
        uint32_t firstIndex = 0;
        uint32_t indexCount = 0;
    };
    std::vector<SubMesh> subMeshes;
    MeshBounds bounds;

    size_t triangleCount() const { return indices.size() / 3; }
    void ComputeBounds();
};

// The shapes every level builds from, sized like common engine primitives:
//   "cube"     1 x 1 x 1, centred
//   "plane"    10 x 10 on XZ, facing +Y
//   "quad"     1 x 1 on XY, facing -Z (towards a camera looking down +Z)
//   "sphere"   diameter 1
//   "cylinder" radius 0.5, height 2, along Y
//   "capsule"  radius 0.5, height 2, along Y
class Primitives {
  public:
    static bool IsPrimitive(std::string_view name);
    // Null for an unknown name.
    static std::shared_ptr<const MeshData> Get(std::string_view name);
    static std::unique_ptr<MeshData> Build(std::string_view name);
};

// Meshes by the name a renderer gives: a primitive, or a file under assets/meshes/ read by the loader
// the window back end installs (without one, file meshes are unknown and yield null).
class Meshes {
  public:
    using FileLoader =
        std::function<std::shared_ptr<const MeshData>(const std::string& path, std::string& error)>;
    static void SetFileLoader(FileLoader loader);
    static bool HasFileLoader();
    // Null, logged once per name, when it cannot be had.
    static std::shared_ptr<const MeshData> Get(std::string_view name);
    // The file a non-primitive name refers to, or "" when the name is unsafe.
    static std::string FilePath(std::string_view name);
    static void ClearCache();
};

}  // namespace ash
