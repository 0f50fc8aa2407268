/*
 * Builds a level in code for trigger tests and gives them helpers to add bodies and volumes, move
 * the player and read achievement progress. SetUp stores the engine, HUD, achievements and player
 * in fixture members that WalkTo, Progress and the tests then use, so it has to run first. A test
 * places a volume, lets WalkTo move the player and advance frames, then reads the results from
 * those same members.
 */
#include "world/TriggerFixture.h"

#include "flow/LevelEngine.h"
#include "platform/content/Content.h"
#include "platform/core/Registry.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Layers.h"
#include "progression/Achievements.h"

namespace ash::test {

ASH_REGISTER(RecordingUI, UI) {}

void WorldTest::SetUp() {
    EngineTest::SetUp();
    level = GameObject::Create("_ENGINE_")->AddComponent<LevelEngine>();
    GameObject* hud = GameObject::Create("UI");
    ui = hud->AddComponent<RecordingUI>();
    // The notices start inactive, so a test that finds one active knows something has shown it.
    for (const char* n : {"WinNotification", "CheckpointNotification", "SecretAlarmNotification"}) {
        GameObject* notice = GameObject::Create(n, hud);
        notice->SetActive(false);
        if (std::string(n) == "WinNotification") ui->winNotification = notice;
        if (std::string(n) == "CheckpointNotification") ui->checkpointNotification = notice;
        if (std::string(n) == "SecretAlarmNotification") ui->secretAlarmNotification = notice;
    }
    achievements = GameObject::Create("Achievements")->AddComponent<Achievements>();
    for (const char* id : {"secret1", "secret7"}) {
        Achievement a;
        a.ident = id;
        a.targetProgress = 7;
        achievements->achievementsBD.push_back(a);
    }
    GameObject* floor = GameObject::Create("Floor");
    floor->layer = Layers::Floor;
    // The box is 1 thick, so a centre at -0.5 puts its top at height 0. It reaches 100 to each
    // side, which keeps kAway at (50, 50) above it.
    floor->transform().SetPosition({0, -0.5f, 0});
    floor->AddComponent<BoxCollider>()->size = Vec3(200, 1, 200);
    player = Content::Instantiate("Player", kAway, Quat(1, 0, 0, 0));
    ASSERT_NE(player, nullptr);
    Step(2);
}

GameObject* WorldTest::Body(const std::string& name, const std::string& tag, const Vec3& at) {
    GameObject* g = GameObject::Create(name);
    g->tag = tag;
    // The layer is the same whatever the tag, so an "Enemy" body differs from a "Player" one by
    // its tag.
    g->layer = Layers::Player;
    g->transform().SetPosition(at);
    g->AddComponent<SphereCollider>()->radius = 0.4f;
    return g;
}

GameObject* WorldTest::Volume(const std::string& name, const Vec3& at, GameObject* parent) {
    GameObject* g = GameObject::Create(name, parent);
    g->layer = Layers::Trigger;
    g->transform().SetPosition(at);
    auto* box = g->AddComponent<BoxCollider>();
    box->size = Vec3(2, 2, 2);
    box->isTrigger = true;
    return g;
}

void WorldTest::WalkTo(const Vec3& at, int frames) {
    // The position is set directly, so nothing between the old and the new spot is crossed.
    player->transform().SetPosition(at);
    Step(frames);
}

int WorldTest::Progress(const std::string& ident) const {
    const Achievement* a = achievements->Find(ident);
    // An unknown identifier gives -1, which keeps it apart from an achievement with no progress
    // yet.
    return a ? a->currProgress : -1;
}

}  // namespace ash::test
