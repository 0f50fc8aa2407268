/*
 * Writes small OBJ files into a temporary assets folder and asks the mesh cache for them by name,
 * checking the geometry of a good file and the log for bad ones. The fixture points the engine at
 * that folder before each test and removes it afterwards.
 */
#include "platform/core/Files.h"
#include "platform/core/Log.h"
#include "platform/render/Mesh.h"
#include "support/TestEngine.h"

namespace ash {
namespace {

class MeshLoaderTest : public test::EngineTest {
  protected:
    // The base set-up runs first, then assetsDir is replaced before the engine restarts. Clearing
    // the cache last keeps a mesh loaded earlier from answering for a new file.
    void SetUp() override {
        test::EngineTest::SetUp();
        assetsDir = test::MakeTempDir("ashvale-meshes");
        files::CreateDirectories(assetsDir + "/meshes");
        RestartEngine();
        Meshes::ClearCache();
    }
    void TearDown() override {
        test::EngineTest::TearDown();
        std::filesystem::remove_all(assetsDir);
    }
};

// A unit box from 0..1 on x and y and 1..2 on z, its front half and back half in two materials,
// written right-handed and counter-clockwise as modelling tools do.
constexpr const char* kBox = R"(mtllib none.mtl
v 0 0 1
v 1 0 1
v 1 1 1
v 0 1 1
v 0 0 2
v 1 0 2
v 1 1 2
v 0 1 2
usemtl Front
f 1 4 3 2
f 1 2 6 5
f 4 8 7 3
usemtl Back
f 5 6 7 8
f 1 5 8 4
f 2 3 7 6
)";

TEST_F(MeshLoaderTest, FilesBecomeLeftHandedOutwardMeshesWithOneSlotPerMaterial) {
    ASSERT_TRUE(Meshes::HasFileLoader());
    files::WriteAtomic(assetsDir + "/meshes/box.obj", kBox);
    auto m = Meshes::Get("box.obj");
    ASSERT_NE(m, nullptr);
    // Six quads split into two triangles each give 12 triangles, or 36 indices over both
    // materials.
    EXPECT_EQ(m->triangleCount(), 12u);
    ASSERT_EQ(m->subMeshes.size(), 2u);
    EXPECT_EQ(m->subMeshes[0].indexCount + m->subMeshes[1].indexCount, 36u);
    // Mirrored into the engine's +Z-forward convention.
    EXPECT_NEAR(m->bounds.min.z, -2, 1e-5);
    EXPECT_NEAR(m->bounds.max.z, -1, 1e-5);
    EXPECT_NEAR(m->bounds.max.x, 1, 1e-5);
    double volume = 0;
    for (size_t i = 0; i < m->indices.size(); i += 3) {
        Vec3 a = m->positions[m->indices[i]], b = m->positions[m->indices[i + 1]],
             c = m->positions[m->indices[i + 2]];
        // Sums the signed volumes of tetrahedra from the origin to each triangle. Outward winding
        // gives +1 for the unit box; mirroring z without reversing the winding would give -1.
        volume += glm::dot(a, glm::cross(b, c)) / 6.0;
    }
    EXPECT_NEAR(volume, 1, 1e-4) << "triangles still face outwards";
}

TEST_F(MeshLoaderTest, BrokenOrMissingFilesAreLoggedAndYieldNothing) {
    files::WriteAtomic(assetsDir + "/meshes/broken.obj", "f 1 2 3\nthis is not a mesh\n");
    for (const char* name : {"missing.obj", "broken.obj", "../../outside.obj"}) {
        // Cleared for each name, so one file's message cannot satisfy the check for the next.
        Log::ClearMemory();
        EXPECT_EQ(Meshes::Get(name), nullptr) << name;
        EXPECT_TRUE(Log::Contains("mesh")) << name;
    }
}

}  // namespace
}  // namespace ash
