// Levels are drawn as room plans and built into level files by tools/levelgen.
#include "LevelPlan.h"

#include "platform/core/Files.h"
#include "support/TestEngine.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace ash::levelgen {
namespace {

std::vector<const level::LevelRecord*> Named(const level::LevelDocument& d, const std::string& name) {
    std::vector<const level::LevelRecord*> out;
    for (const auto& r : d.records)
        if (r.objName == name) out.push_back(&r);
    return out;
}

bool Has(const level::LevelDocument& d, const std::string& name, Vec3 at, float rot = 0) {
    for (const auto* r : Named(d, name))
        if (glm::distance(r->position, at) < 1e-3f && std::abs(r->rotation.y - rot) < 1e-3f) return true;
    return false;
}

TEST(LevelPlanTest, ARoomIsWalledRoofedAndCorneredAroundItsCells) {
    // Two cells side by side, with a door frame in the east one: walls on the six outer sides,
    // posts at the four corners only (not between the two north walls), one roof a cell.
    level::LevelDocument d;
    std::string err;
    ASSERT_TRUE(Build("storey 0\n.|\n", d, err)) << err;
    EXPECT_EQ(Named(d, "Floor_4x4").size(), 2u);
    EXPECT_EQ(Named(d, "Roof_4x4").size(), 2u);
    EXPECT_EQ(Named(d, "Wall_4").size(), 6u);
    EXPECT_EQ(Named(d, "WallCorner").size(), 4u);
    EXPECT_TRUE(Has(d, "Wall_4", {-2, 0, 0}, 90));  // west side
    EXPECT_TRUE(Has(d, "Wall_4", {4, 0, 2}, 0));    // north of the east cell
    EXPECT_TRUE(Has(d, "WallCorner", {6, 0, -2}));
    // Floor to the west and east: the frame stands across the east-west way.
    EXPECT_TRUE(Has(d, "DoorFrame_4", {4, 0, 0}, 90));
    // Records come container by container, as the file keeps them.
    EXPECT_TRUE(std::is_sorted(d.records.begin(), d.records.end(),
                               [](const auto& a, const auto& b) { return a.container < b.container; }));
}

TEST(LevelPlanTest, LegendLettersPlaceTheirRecordsWithOptionsAndAttributes) {
    level::LevelDocument d;
    std::string err;
    ASSERT_TRUE(
        Build("storey 0\nSe\nlegend\nS Technical StartPosition rot=90\n"
              "e Enemy Biter y=0.5 hp=40 frame\nplace Environment Crate 1 2 3 rot=45\n",
              d, err))
        << err;
    auto start = Named(d, "StartPosition");
    ASSERT_EQ(start.size(), 1u);
    EXPECT_EQ(start[0]->container, level::Container::Technical);
    EXPECT_FLOAT_EQ(start[0]->rotation.y, 90);
    auto enemy = Named(d, "Biter");
    ASSERT_EQ(enemy.size(), 1u);
    EXPECT_EQ(enemy[0]->container, level::Container::Enemy);
    EXPECT_TRUE(glm::distance(enemy[0]->position, Vec3{4, 0.5f, 0}) < 1e-4f);
    EXPECT_EQ(enemy[0]->components.Text("hp"), "40");
    EXPECT_EQ(Named(d, "DoorFrame_4").size(), 1u);
    EXPECT_TRUE(Has(d, "Crate", {1, 2, 3}, 45));
    // Both letters are floor cells.
    EXPECT_EQ(Named(d, "Floor_4x4").size(), 2u);
}

TEST(LevelPlanTest, UpperStoreysRoofTheOneBelowAndFenceTheirOpenings) {
    // Three cells in a column below; above: a floor cell (north), a stairwell top '^' and a gallery
    // drop '~'. The lower storey is roofed only where nothing stands above it; the upper floor cell
    // gets a railing toward '~' but none toward '^'.
    level::LevelDocument d;
    std::string err;
    ASSERT_TRUE(Build("storey 0\n.\n.\n.\nstorey 5\n.\n^\n.\n~\n", d, err)) << err;
    // Rows count from the north: with four rows above, the lower storey's three sit in the first three.
    auto roofs = Named(d, "Roof_4x4");
    for (const auto* r : roofs) EXPECT_NE(r->position.y, 0) << "no lower cell lies under open sky here";
    EXPECT_FALSE(Has(d, "Railing_4", {0, 5, 10}, 0)) << "where the stairs arrive stays open";
    EXPECT_TRUE(Has(d, "Railing_4", {0, 5, 2}, 0)) << "the gallery's drop is fenced";
    EXPECT_EQ(Named(d, "Floor_4x4").size(), 5u);
}

TEST(LevelPlanTest, BadPlansNameTheirLine) {
    struct Case {
        const char* plan;
        const char* says;
    } cases[] = {
        {"storey 0\n.x\n", "'x'"},
        {".\n", "line 1"},
        {"storey 0\n.\nlegend\nab Enemy Biter\n", "line 4"},
        {"storey 0\n.\nlegend\ne Nowhere Biter\n", "line 4"},
        {"storey 0\n.\nlegend\ne Enemy Biter rot=left\n", "rot=left"},
        {"storey 0\n.\nplace Environment Crate 1 2\n", "line 3"},
        {"; nothing\n", "no storey"},
    };
    for (const Case& c : cases) {
        level::LevelDocument d;
        std::string err;
        EXPECT_FALSE(Build(c.plan, d, err)) << c.plan;
        EXPECT_NE(err.find(c.says), std::string::npos) << c.plan << " -> " << err;
    }
}

TEST(LevelPlanTest, CommittedLevelsMatchTheirPlans) {
    const std::string dir = test::AssetsDir() + "/levels";
    auto plans = files::List(dir + "/plans", "*.plan", false);
    ASSERT_FALSE(plans.empty());
    for (const std::string& plan : plans) {
        level::LevelDocument d;
        std::string err;
        ASSERT_TRUE(Build(files::ReadAll(plan).value_or(""), d, err)) << plan << ": " << err;
        std::string stem = std::filesystem::path(plan).stem().string();
        EXPECT_EQ(files::ReadAll(dir + "/" + stem + ".dl").value_or(""), level::Write(d))
            << stem << ".dl is missing or stale: run the 'levels' build target";
    }
}

}  // namespace
}  // namespace ash::levelgen
