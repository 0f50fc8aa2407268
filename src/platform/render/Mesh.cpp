/*
 * Generates the built-in shapes as vertex and index lists, and hands out both these and meshes
 * read from files as shared, read-only data. A request enters through Meshes::Get, which sends
 * primitive names to Primitives::Get and looks up other names in a file cache that calls the
 * installed loader on a miss. The shape functions append through Builder, which also settles the
 * winding; Build then adds the single sub-mesh and the bounds, so it has to run them after the
 * geometry is complete. Primitives and files have separate caches, each under its own mutex.
 */
#include "platform/render/Mesh.h"

#include "platform/core/Engine.h"
#include "platform/core/Files.h"
#include "platform/core/Log.h"

#include <cmath>
#include <map>
#include <mutex>

namespace ash {

// Starts from the first position, not from zero, because a box grown from zero would always
// contain the origin: a lone point at (3, 0, 0) must give min = max = (3, 0, 0). A mesh without
// positions gets the zero box.
void MeshData::ComputeBounds() {
    if (positions.empty()) {
        bounds = {};
        return;
    }
    bounds.min = bounds.max = positions.front();
    for (const Vec3& p : positions) {
        bounds.min = glm::min(bounds.min, p);
        bounds.max = glm::max(bounds.max, p);
    }
}

namespace {

constexpr float kPi = 3.14159265358979f;

struct Builder {
    MeshData& m;
    uint32_t Vertex(Vec3 p, Vec3 n, Vec2 uv) {
        m.positions.push_back(p);
        m.normals.push_back(n);
        m.uvs.push_back(uv);
        return static_cast<uint32_t>(m.positions.size() - 1);
    }
    // Emits (a, b, c) so that its edge cross product agrees with `outward`.
    void Triangle(uint32_t a, uint32_t b, uint32_t c, Vec3 outward) {
        // The sign of the dot product tells whether the given order faces inwards; swapping two
        // corners reverses it. Callers can therefore list corners in either order, as long as
        // `outward` is roughly right. A triangle without area gives 0 and keeps its order.
        Vec3 n = glm::cross(m.positions[b] - m.positions[a], m.positions[c] - m.positions[a]);
        if (glm::dot(n, outward) < 0) std::swap(b, c);
        m.indices.insert(m.indices.end(), {a, b, c});
    }
    // A quad from its centre, two half-edge vectors, facing `normal`.
    void Face(Vec3 center, Vec3 u, Vec3 v, Vec3 normal) {
        // The four vertices belong to this face alone, so neighbouring faces can meet at a hard
        // edge with different normals and their own texture corners.
        uint32_t a = Vertex(center - u - v, normal, {0, 0});
        uint32_t b = Vertex(center + u - v, normal, {1, 0});
        uint32_t c = Vertex(center + u + v, normal, {1, 1});
        uint32_t d = Vertex(center - u + v, normal, {0, 1});
        Triangle(a, b, c, normal);
        Triangle(a, c, d, normal);
    }
};

// Each face's texture runs left to right and bottom to top as seen from outside (+Y up; the top
// and bottom faces are seen with +Z up).
void BuildCube(MeshData& m) {
    Builder b{m};
    struct Side {
        Vec3 n, u, v;
    } sides[] = {{{0, 0, -1}, {1, 0, 0}, {0, 1, 0}}, {{0, 0, 1}, {-1, 0, 0}, {0, 1, 0}},
                 {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}},  {{-1, 0, 0}, {0, 0, -1}, {0, 1, 0}},
                 {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}},  {{0, -1, 0}, {1, 0, 0}, {0, 0, -1}}};
    // Offsetting each face by half its normal gives a cube from -0.5 to 0.5 with 24 vertices and
    // 36 indices. In this table u x v points into the cube on every side, so Triangle swaps the
    // corners each time; u and v are chosen for the texture direction, not the winding.
    for (const Side& s : sides) b.Face(s.n * 0.5f, s.u * 0.5f, s.v * 0.5f, s.n);
}

void BuildPlane(MeshData& m, int cells, float size) {
    Builder b{m};
    for (int z = 0; z <= cells; ++z)
        for (int x = 0; x <= cells; ++x) {
            float fx = float(x) / cells, fz = float(z) / cells;
            b.Vertex({(fx - 0.5f) * size, 0, (fz - 0.5f) * size}, {0, 1, 0}, {fx, fz});
        }
    for (int z = 0; z < cells; ++z)
        for (int x = 0; x < cells; ++x) {
            // A row holds cells + 1 vertices. With 10 cells, the square at x = 2, z = 1 starts at
            // 1 * 11 + 2 = 13 and uses vertices 13, 14, 25 and 24.
            uint32_t i = z * (cells + 1) + x;
            b.Triangle(i, i + 1, i + cells + 2, {0, 1, 0});
            b.Triangle(i, i + cells + 2, i + cells + 1, {0, 1, 0});
        }
}

// A sphere, or with `halfHeight` > 0 a capsule whose hemispheres are pulled apart along Y.
void BuildRound(MeshData& m, float radius, float halfHeight, int segments, int rings) {
    Builder b{m};
    // Rings run from the top pole to the bottom; a capsule duplicates the equator ring.
    std::vector<std::pair<float, float>> rows;  // (polar angle, y offset)
    for (int r = 0; r <= rings; ++r) {
        float theta = kPi * float(r) / rings;
        // The doubled equator, once at each offset, forms the straight wall of the capsule.
        // `rings` must be even for this, so that rings / 2 falls exactly on the equator: with 16
        // rings, row 8 is at 90 degrees.
        if (halfHeight > 0 && r == rings / 2) {
            rows.push_back({theta, halfHeight});
            rows.push_back({theta, -halfHeight});
            continue;
        }
        rows.push_back({theta, theta < kPi / 2 ? halfHeight : -halfHeight});
    }
    float totalHeight = 2 * (radius + halfHeight);
    for (size_t r = 0; r < rows.size(); ++r) {
        auto [theta, offset] = rows[r];
        // Runs to `segments` inclusive: the last column repeats the first position with u = 1
        // instead of 0, otherwise the final strip would squeeze the whole texture backwards.
        for (int s = 0; s <= segments; ++s) {
            float phi = 2 * kPi * float(s) / segments;
            Vec3 n(std::sin(theta) * std::sin(phi), std::cos(theta), std::sin(theta) * std::cos(phi));
            Vec3 p = n * radius + Vec3(0, offset, 0);
            // v follows the height rather than the angle. For the capsule with radius and half
            // height 0.5, the total is 2, so the upper equator row at y = 0.5 gets (0.5 + 1) / 2 =
            // 0.75.
            b.Vertex(p, n, {float(s) / segments, (p.y + totalHeight / 2) / totalHeight});
        }
    }
    uint32_t stride = segments + 1;
    for (uint32_t r = 0; r + 1 < rows.size(); ++r)
        for (int s = 0; s < segments; ++s) {
            uint32_t a = r * stride + s, c = a + stride;
            Vec3 out = m.normals[a] + m.normals[c + 1];
            // If the normals of one diagonal cancel out, their sum has no direction to judge the
            // winding by, so the other diagonal is used.
            if (glm::length(out) < 1e-4f) out = m.normals[a + 1] + m.normals[c];
            // All vertices of a pole row share one point, so each square there shrinks to one
            // triangle. The first band leaves out the triangle with its edge on the top pole, the
            // last band the one with its edge on the bottom pole.
            if (r != 0) b.Triangle(a, a + 1, c + 1, out);
            if (r + 2 != rows.size()) b.Triangle(a, c + 1, c, out);
        }
}

void BuildCylinder(MeshData& m, float radius, float halfHeight, int segments) {
    Builder b{m};
    for (int s = 0; s <= segments; ++s) {
        float phi = 2 * kPi * float(s) / segments;
        Vec3 n(std::sin(phi), 0, std::cos(phi));
        b.Vertex(n * radius + Vec3(0, halfHeight, 0), n, {float(s) / segments, 1});
        b.Vertex(n * radius - Vec3(0, halfHeight, 0), n, {float(s) / segments, 0});
    }
    for (int s = 0; s < segments; ++s) {
        // The wall stores top and bottom vertices in turn, so column s has its top at 2s and its
        // bottom at 2s + 1.
        uint32_t a = 2 * s;
        Vec3 out = m.normals[a] + m.normals[a + 2];
        b.Triangle(a, a + 2, a + 3, out);
        b.Triangle(a, a + 3, a + 1, out);
    }
    // The caps get vertices of their own, since their normals point along Y while those of the
    // wall point sideways.
    for (float side : {1.f, -1.f}) {
        Vec3 n(0, side, 0);
        uint32_t center = b.Vertex(n * halfHeight, n, {0.5f, 0.5f});
        uint32_t first = static_cast<uint32_t>(m.positions.size());
        for (int s = 0; s <= segments; ++s) {
            float phi = 2 * kPi * float(s) / segments;
            Vec3 d(std::sin(phi), 0, std::cos(phi));
            b.Vertex(d * radius + n * halfHeight, n, {0.5f + d.x * 0.5f, 0.5f + d.z * 0.5f});
        }
        for (int s = 0; s < segments; ++s) b.Triangle(center, first + s, first + s + 1, n);
    }
}

void BuildQuad(MeshData& m) {
    Builder b{m};
    b.Face({0, 0, 0}, {0.5f, 0, 0}, {0, 0.5f, 0}, {0, 0, -1});
}

}  // namespace

// This list has to agree with the names in Build: Meshes::Get never tries a file for a name found
// here, and a name missing here is looked for as a file.
bool Primitives::IsPrimitive(std::string_view name) {
    for (const char* p : {"cube", "plane", "quad", "sphere", "cylinder", "capsule"})
        if (name == p) return true;
    return false;
}

std::unique_ptr<MeshData> Primitives::Build(std::string_view name) {
    auto m = std::make_unique<MeshData>();
    m->name = std::string(name);
    if (name == "cube")
        BuildCube(*m);
    else if (name == "plane")
        BuildPlane(*m, 10, 10);
    else if (name == "quad")
        BuildQuad(*m);
    else if (name == "sphere")
        BuildRound(*m, 0.5f, 0, 24, 16);
    else if (name == "capsule")
        BuildRound(*m, 0.5f, 0.5f, 24, 16);
    else if (name == "cylinder")
        BuildCylinder(*m, 0.5f, 1, 24);
    else
        return nullptr;
    m->subMeshes.push_back({0, static_cast<uint32_t>(m->indices.size())});
    m->ComputeBounds();
    return m;
}

// The lock is held while building, so threads asking for the same shape get one shared mesh.
// Unknown names yield null and are not stored.
std::shared_ptr<const MeshData> Primitives::Get(std::string_view name) {
    static std::mutex mutex;
    static std::map<std::string, std::shared_ptr<const MeshData>, std::less<>> cache;
    std::lock_guard lock(mutex);
    if (auto it = cache.find(name); it != cache.end()) return it->second;
    std::shared_ptr<const MeshData> m = Build(name);
    if (m) cache.emplace(std::string(name), m);
    return m;
}

namespace {
struct FileCache {
    std::mutex mutex;
    Meshes::FileLoader loader;
    std::string assetsDir;
    std::map<std::string, std::shared_ptr<const MeshData>, std::less<>> byName;  // null: failed before
};
FileCache& Files() {
    static FileCache c;
    return c;
}
std::string AssetsDir() {
    Engine* e = Engine::Current();
    return e ? e->assetsDir() : std::string(ASH_SOURCE_ASSETS_DIR);
}
}  // namespace

void Meshes::SetFileLoader(FileLoader loader) {
    std::lock_guard lock(Files().mutex);
    // Clearing also drops the remembered failures, so names asked for before a loader was
    // installed are tried again.
    Files().loader = std::move(loader);
    Files().byName.clear();
}

bool Meshes::HasFileLoader() {
    std::lock_guard lock(Files().mutex);
    return static_cast<bool>(Files().loader);
}

// Checks the text of the name only, not whether the file exists. Any ".." is refused, even inside
// a file name such as "a..b"; "props/crate" becomes "meshes/props/crate" under the assets folder.
std::string Meshes::FilePath(std::string_view name) {
    std::string n(name);
    if (n.empty() || n.front() == '/' || n.find("..") != std::string::npos ||
        n.find('\\') != std::string::npos)
        return "";
    return files::Join(AssetsDir(), "meshes/" + n);
}

std::shared_ptr<const MeshData> Meshes::Get(std::string_view name) {
    if (Primitives::IsPrimitive(name)) return Primitives::Get(name);
    FileCache& c = Files();
    // Held during the load as well, and the mutex is not recursive: a loader must not call back
    // into Meshes for a file mesh, the loader or the cache.
    std::lock_guard lock(c.mutex);
    std::string dir = AssetsDir();
    // The cache is keyed by name alone, so entries from another assets folder would answer for the
    // wrong file.
    if (dir != c.assetsDir) {
        c.byName.clear();
        c.assetsDir = dir;
    }
    if (auto it = c.byName.find(name); it != c.byName.end()) return it->second;
    std::shared_ptr<const MeshData> m;
    std::string path = FilePath(name), err;
    if (path.empty())
        Log::Error("mesh '{}': not a mesh name", name);
    else if (!c.loader)
        Log::Warn("mesh '{}': no mesh loader in this back end", name);
    else if (!(m = c.loader(path, err)))
        Log::Error("mesh {}: {}", path, err);
    // Failures are stored as null too, which keeps a bad name from being loaded and logged again
    // until the cache is cleared.
    c.byName.emplace(std::string(name), m);
    return m;
}

void Meshes::ClearCache() {
    std::lock_guard lock(Files().mutex);
    Files().byName.clear();
}

}  // namespace ash
