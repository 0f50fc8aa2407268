/*
 * Measures the built-in shapes from their own vertices and indices, then checks that mesh file
 * names cannot leave the mesh folder. It needs no engine.
 */
#include "platform/render/Mesh.h"

#include <gtest/gtest.h>

#include <map>

namespace ash {
namespace {

// Every built-in shape is closed (except the flat ones), its triangles face outwards, and its
// extents match the documented sizes.
TEST(PrimitivesTest, ShapesAreOutwardFacingWithDocumentedSizes) {
    struct Case {
        const char* name;
        Vec3 size;
        bool closed;
    } cases[] = {{"cube", {1, 1, 1}, true},     {"sphere", {1, 1, 1}, true},   {"capsule", {1, 2, 1}, true},
                 {"cylinder", {1, 2, 1}, true}, {"plane", {10, 0, 10}, false}, {"quad", {1, 1, 0}, false}};
    for (auto& c : cases) {
        auto m = Primitives::Get(c.name);
        ASSERT_NE(m, nullptr) << c.name;
        Vec3 size = m->bounds.max - m->bounds.min;
        EXPECT_NEAR(size.x, c.size.x, 1e-3) << c.name;
        EXPECT_NEAR(size.y, c.size.y, 1e-3) << c.name;
        EXPECT_NEAR(size.z, c.size.z, 1e-3) << c.name;
        ASSERT_EQ(m->indices.size() % 3, 0u);
        ASSERT_EQ(m->normals.size(), m->positions.size());
        // Each triangle adds the signed volume of the tetrahedron it forms with the origin, a . (b
        // x c) / 6. For a closed shape facing outwards the sum is the enclosed volume, 1 for the
        // unit cube; with the winding reversed it would be negative.
        double volume = 0;
        for (size_t i = 0; i < m->indices.size(); i += 3) {
            Vec3 a = m->positions[m->indices[i]], b = m->positions[m->indices[i + 1]],
                 cc = m->positions[m->indices[i + 2]];
            Vec3 n = glm::cross(b - a, cc - a);
            // The sum is not normalised because only the sign of the dot product matters: the
            // winding and the stored normals must point to the same side.
            Vec3 vn =
                m->normals[m->indices[i]] + m->normals[m->indices[i + 1]] + m->normals[m->indices[i + 2]];
            // A triangle with practically no area has no usable direction, so it is left out of
            // the facing check.
            if (glm::length(n) > 1e-7f) {
                EXPECT_GT(glm::dot(n, vn), 0) << c.name << " triangle " << i / 3;
            }
            volume += glm::dot(a, glm::cross(b, cc)) / 6.0;
        }
        // The flat shapes enclose nothing, so their sum says nothing about facing.
        if (c.closed) {
            EXPECT_GT(volume, 0.1) << c.name << ": a closed outward shape has positive volume";
        }
        ASSERT_EQ(m->subMeshes.size(), 1u);
        EXPECT_EQ(m->subMeshes[0].indexCount, m->indices.size());
    }
    EXPECT_NEAR(Primitives::Get("cube")->triangleCount(), 12, 0);
    EXPECT_EQ(Primitives::Get("quad")->normals[0], Vec3(0, 0, -1));
    EXPECT_EQ(Primitives::Get("teapot"), nullptr);
}

TEST(PrimitivesTest, MeshFileNamesStayInsideTheMeshFolder) {
    EXPECT_EQ(Meshes::FilePath("../../etc/passwd"), "");
    EXPECT_EQ(Meshes::FilePath("/abs.obj"), "");
    EXPECT_NE(Meshes::FilePath("props/crate.obj").find("meshes/props/crate.obj"), std::string::npos);
}

}  // namespace
}  // namespace ash
