#include "hud/UI.h"
#include "platform/audio/Audio.h"
#include "platform/content/Content.h"
#include "platform/core/Log.h"
#include "platform/core/Prefs.h"
#include "platform/physics/Collider.h"
#include "platform/render/MeshRenderer.h"
#include "player/FirstPersonController.h"
#include "support/TestEngine.h"

#include <gtest/gtest.h>

#include <memory>

namespace ash {
namespace {

// The player template walking along +Z over strips of floor made of different things.
class FootstepTest : public test::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        GameObject::Create("UI")->AddComponent<UI>();
        Prefs::SetInt("CameraSmooth", 0);
        // Bare ground (no renderer), then a grating, floor tiles and a metal plate, 8 m each, then 16 m
        // of something else.
        Strip("Bare", 0, nullptr);
        Strip("Grating", 8, "Grating");
        Strip("Tiles", 16, "Floor");
        Strip("Plate", 24, "Metal");
        unknown = Strip("Odd", 36, "Metal", 16);
        player = Content::Instantiate("Player", {0, 1, -3}, Quat(1, 0, 0, 0));
        ASSERT_NE(player, nullptr);
        fpc = player->GetComponent<FirstPersonController>();
    }
    MeshRenderer* Strip(const char* name, float z, const char* material, float length = 8) {
        GameObject* go = GameObject::Create(name);
        go->transform().SetPosition({0, -0.5f, z});
        go->transform().SetLocalScale({6, 1, length});
        go->AddComponent<BoxCollider>();
        if (!material) return nullptr;
        auto* r = go->AddComponent<MeshRenderer>();
        r->materials = {material};
        return r;
    }
    // The step clips played while the player walks from here to `z`, as "<surface>" prefixes.
    std::vector<std::string> WalkTo(float z) {
        AudioSystem::Current()->ClearLog();
        fpc->RunAxis = {0, 1};
        for (int guard = 0; player->transform().position().z < z && guard < 2000; ++guard) Step(1, 0.02f);
        fpc->RunAxis = {0, 0};
        std::vector<std::string> steps;
        for (const PlayRecord& r : AudioSystem::Current()->log())
            if (r.clip.starts_with("Step_")) steps.push_back(r.clip.substr(0, r.clip.rfind('_')));
        return steps;
    }
    GameObject* player = nullptr;
    FirstPersonController* fpc = nullptr;
    MeshRenderer* unknown = nullptr;
};

TEST_F(FootstepTest, StepsSoundLikeTheFloorUnderThePlayer) {
    Step(50, 0.02f);  // settle on the ground
    struct Case {
        float from, to;  // the stretch walked over, wholly on one strip
        const char* steps;
        const char* surface;
    } cases[] = {
        {-3.5f, 3.5f, "Step", ""},  // the template's own steps on plain ground
        {4.5f, 11.5f, "Step_Grating", "Grating"},
        {12.5f, 19.5f, "Step_Tiles", "Tiles"},
        {20.5f, 27.5f, "Step_Metal", "Metal"},
    };
    for (const Case& c : cases) {
        WalkTo(c.from);
        EXPECT_EQ(fpc->SurfaceUnderfoot(), c.surface);
        std::vector<std::string> steps = WalkTo(c.to);
        ASSERT_GE(steps.size(), 3u) << c.surface;
        for (const std::string& s : steps) EXPECT_EQ(s, c.steps) << "walking on '" << c.surface << "'";
    }
}

TEST_F(FootstepTest, ASurfaceWithoutSoundsKeepsThePlainStepsAndSaysSo) {
    auto odd = std::make_shared<Material>(*Materials::Get("Metal"));
    odd->surface = "Marshmallow";
    unknown->SetMaterial(0, odd);
    player->transform().SetPosition({0, 1, 29});
    Step(50, 0.02f);
    EXPECT_EQ(fpc->SurfaceUnderfoot(), "Marshmallow");
    std::vector<std::string> steps = WalkTo(43);
    ASSERT_GE(steps.size(), 3u);
    for (const std::string& s : steps) EXPECT_EQ(s, "Step");
    EXPECT_TRUE(Log::Contains("no step sounds for the surface 'Marshmallow'"));
}

}  // namespace
}  // namespace ash
