/*
 * Checks level loading from both sides: a real level has to come back out of its built scene
 * record for record, and a bad one has to be refused without disturbing what is running. The first
 * test parses the level file itself, loads the scene of the same name, captures the scene's groups
 * into a second document and compares the two. The second points the engine at a temporary assets
 * folder and checks the error text of each refused load.
 */
#include "flow/LevelLoader.h"

#include "platform/content/SceneManager.h"
#include "platform/core/Files.h"
#include "platform/physics/CharacterController.h"
#include "support/TestEngine.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace ash {
namespace {

class LevelLoaderTest : public test::EngineTest {};

TEST_F(LevelLoaderTest, LevelSceneHoldsTheFileRecordForRecord) {
    level::LevelDocument file;
    std::string err;
    ASSERT_TRUE(level::Load(assetsDir + "/levels/DemonstrationLevel.dl", file, err)) << err;
    ASSERT_TRUE(SceneManager::LoadSceneNow("DemonstrationLevel", &err)) << err;
    Scene& scene = SceneManager::GetActiveScene();
    for (const char* shellPart :
         {"/Player", "/_ENGINE_", "/UI/Controller_AshvaleStyle/RunButton", "/_MINI_MAP"})
        EXPECT_NE(scene.Find(shellPart), nullptr) << shellPart;

    // Each wing appends its own block to the file; the scene keeps the file's order within each group.
    std::stable_sort(
        file.records.begin(), file.records.end(),
        [](const level::LevelRecord& a, const level::LevelRecord& b) { return a.container < b.container; });
    // The camera is passed in from the file, so the comparison covers the records and not the
    // camera.
    level::LevelDocument back = level::CaptureLevel(LevelLoader::Groups(scene), file.camera);
    // Wings are appended to the file as blocks of several containers; the scene keeps each
    // container's records in file order.
    std::stable_sort(
        file.records.begin(), file.records.end(),
        [](const level::LevelRecord& x, const level::LevelRecord& y) { return x.container < y.container; });
    // Has to stop the test on a mismatch, because the loop indexes both lists by the file's count.
    ASSERT_EQ(back.records.size(), file.records.size());
    for (size_t i = 0; i < file.records.size(); ++i) {
        const level::LevelRecord &a = file.records[i], &b = back.records[i];
        EXPECT_EQ(b.container, a.container) << i;
        EXPECT_EQ(b.objName, a.objName) << i;
        EXPECT_LT(glm::distance(b.position, a.position), 1e-4) << i << " " << a.objName;
        // The same direction can come back as 270 where the file says -90. DeltaAngle gives 0 for
        // that pair, while plain subtraction would give 360.
        for (int k = 0; k < 3; ++k) EXPECT_NEAR(math::DeltaAngle(b.rotation[k], a.rotation[k]), 0, 1e-3) << i;
        EXPECT_EQ(b.components, a.components) << i;
    }

    GameObject* player = scene.Find("/Player");
    GameObject* start = scene.Find("/_TECHNICAL/StartPosition");
    ASSERT_NE(start, nullptr);
    // The player is expected half a controller height above the start marker: with a height of 2
    // it stands 1 higher.
    float lift = player->GetComponent<CharacterController>()->height / 2;
    EXPECT_NEAR(player->transform().position().x, start->transform().position().x, 1e-5);
    EXPECT_NEAR(player->transform().position().y, start->transform().position().y + lift, 0.1);
    EXPECT_NEAR(player->transform().position().z, start->transform().position().z, 1e-5);
}

TEST_F(LevelLoaderTest, BadLevelLeavesTheRunningSceneAlone) {
    std::string assets = test::MakeTempDir("ashvale-assets");
    files::CreateDirectories(assets + "/scenes");
    files::CreateDirectories(assets + "/levels");
    files::WriteAtomic(
        assets + "/levels/Unknown.dl",
        R"(<Level><Technical Version="1" CameraPos="0|0|0" CameraRot="0|0|0"/>)"
        R"(<ItemObject ObjName="NoSuchTemplate" posX="0" posY="0" posZ="0" rotX="0" rotY="0" rotZ="0"/></Level>)");
    struct Case {
        const char* scene;
        // A fragment the error text has to contain, so that a load refused for some other reason
        // does not pass.
        const char* fault;
    } cases[] = {
        {R"({"level": "levels/Unknown.dl"})", "NoSuchTemplate"},
        {R"({"level": "levels/../scenes/A.dl"})", "unsafe"},
        {R"({"level": "/etc/hostname"})", "neither"},
    };
    // Set before the restart so that the new engine works from the temporary folder.
    assetsDir = assets;
    RestartEngine();
    // Created once, outside the loop, so it has to survive all three failed loads.
    GameObject::Create("Before");
    for (const Case& c : cases) {
        files::WriteAtomic(assets + "/scenes/Bad.json", c.scene);
        std::string err;
        EXPECT_FALSE(SceneManager::LoadSceneNow("Bad", &err)) << c.scene;
        EXPECT_NE(err.find(c.fault), std::string::npos) << err;
        EXPECT_NE(GameObject::Find("/Before"), nullptr);
    }
    std::filesystem::remove_all(assets);
}

}  // namespace
}  // namespace ash
