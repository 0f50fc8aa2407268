#pragma once
// A small level for the enemy tests: the player fixture's level (game state, level engine, HUD,
// player) with a floor baked into a navigation mesh, and enemies built like the roster's: a body
// collider, an agent, the model with its controller and relay, the sight box, the audio child and
// the shield.
#include "enemies/BossDirector.h"
#include "enemies/Enemy.h"
#include "enemies/EnemyDissolve.h"
#include "enemies/EnemyParts.h"
#include "enemies/Optimizator.h"
#include "platform/audio/Audio.h"
#include "platform/navigation/NavMesh.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/physics/CharacterController.h"
#include "platform/render/MeshRenderer.h"
#include "player/PlayerFixture.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <string>
#include <vector>

namespace ash::test {

// The roster's controller in miniature: every attack clip starts with Attack(0), strikes half-way
// and ends with Attack(1); the hit clip brackets itself with hit(1) and hit(0).
inline const char* kEnemyController = R"({
  "parameters": [{"name": "Speed", "type": "Float"}, {"name": "Attack", "type": "Trigger"},
                 {"name": "BulletAttack", "type": "Trigger"}, {"name": "SecondAttack", "type": "Trigger"},
                 {"name": "SpecialAttack", "type": "Trigger"}, {"name": "Hit", "type": "Trigger"},
                 {"name": "Death", "type": "Trigger"}],
  "defaultState": "Idle",
  "states": [
    {"name": "Idle", "clip": {"name": "Idle", "length": 1, "wrapMode": "Loop"}},
    {"name": "Attack", "clip": {"name": "Attack", "length": 0.6, "events": [
      {"time": 0, "function": "Attack", "int": 0}, {"time": 0.3, "function": "AttackHit"},
      {"time": 0.58, "function": "Attack", "int": 1}]}},
    {"name": "SecondAttack", "clip": {"name": "SecondAttack", "length": 0.6, "events": [
      {"time": 0, "function": "Attack", "int": 0}, {"time": 0.3, "function": "SecondAttackHit"},
      {"time": 0.58, "function": "Attack", "int": 1}]}},
    {"name": "BulletAttack", "clip": {"name": "BulletAttack", "length": 0.6, "events": [
      {"time": 0, "function": "Attack", "int": 0}, {"time": 0.3, "function": "BulletAttack"},
      {"time": 0.58, "function": "Attack", "int": 1}]}},
    {"name": "SpecialAttack", "clip": {"name": "SpecialAttack", "length": 1, "events": [
      {"time": 0, "function": "Attack", "int": 0}, {"time": 0.2, "function": "SpecialAttackHit"},
      {"time": 0.2, "function": "SpecialAttackDamage", "float": 0.3}, {"time": 0.98, "function": "Attack", "int": 1}]}},
    {"name": "Hit", "clip": {"name": "Hit", "length": 0.3, "events": [
      {"time": 0, "function": "hit", "int": 1}, {"time": 0.28, "function": "hit", "int": 0}]}},
    {"name": "Death", "clip": {"name": "Death", "length": 0.5, "wrapMode": "ClampForever"}}],
  "transitions": [
    {"from": "Any", "to": "Death", "conditions": [{"parameter": "Death", "mode": "If"}]},
    {"from": "Any", "to": "Attack", "conditions": [{"parameter": "Attack", "mode": "If"}]},
    {"from": "Any", "to": "SecondAttack", "conditions": [{"parameter": "SecondAttack", "mode": "If"}]},
    {"from": "Any", "to": "BulletAttack", "conditions": [{"parameter": "BulletAttack", "mode": "If"}]},
    {"from": "Any", "to": "SpecialAttack", "conditions": [{"parameter": "SpecialAttack", "mode": "If"}]},
    {"from": "Any", "to": "Hit", "conditions": [{"parameter": "Hit", "mode": "If"}]},
    {"from": "Attack", "to": "Idle", "exitTime": 1}, {"from": "SecondAttack", "to": "Idle", "exitTime": 1},
    {"from": "BulletAttack", "to": "Idle", "exitTime": 1}, {"from": "SpecialAttack", "to": "Idle", "exitTime": 1},
    {"from": "Hit", "to": "Idle", "exitTime": 1}]})";

// Records what the end boss asks of the boss level.
class RecordingDirector : public BossDirector {
  public:
    std::vector<std::string> calls;
    float health = -1;
    RecordingDirector() { Install(this); }
    ~RecordingDirector() override { Uninstall(this); }
    void SetBossHealth(float f) override { health = f; }
    void ActivateMonitors() override { calls.push_back("ActivateMonitors"); }
    void ShowHelp2() override { calls.push_back("ShowHelp2"); }
    void EndGame() override { calls.push_back("EndGame"); }
};

class EnemyTest : public PlayerTest {
  protected:
    void SetUp() override {
        PlayerTest::SetUp();
        group = GameObject::Create("_ENEMY");
    }

    // A fresh engine and level, for one case of a table.
    void Restart() {
        EngineTest::TearDown();
        SetUp();
    }

    // A floor of 40 x 40 at height 0, walkable.
    void Floor() {
        Box("Floor", {0, -0.5f, 0}, {40, 1, 40}, Layers::Floor);
        NavMeshBuildSettings s;
        s.agentRadius = 0.4f;
        s.agentHeight = 1.8f;
        ASSERT_TRUE(NavMeshBuilder::BakeActiveScene(s));
    }

    // The player standing at `at` with a body the sight boxes see, on the floor (one is laid when
    // there is none).
    Player* PlayerAt(const Vec3& at) {
        if (!GameObject::Find("Floor")) Box("Floor", {0, -0.5f, 0}, {40, 1, 40}, Layers::Floor);
        Player* p = MakePlayer();
        auto* cc = p->gameObject().AddComponent<CharacterController>();
        cc->height = 1.8f;
        cc->radius = 0.4f;
        p->transform().SetPosition(at + Vec3(0, 0.9f, 0));
        return p;
    }
    void MovePlayer(const Vec3& at) { player->transform().SetPosition(at + Vec3(0, 0.9f, 0)); }
    // Apart on the ground plane (agents stand a little above or below the floor's surface).
    static float Apart(const Vec3& a, const Vec3& b) { return glm::length(Vec3(a.x - b.x, 0, a.z - b.z)); }

    static AudioClipRef Clip(const std::string& name) {
        return AudioClip::Generate(name, 0.1f, 22050, [](float) { return 0.f; });
    }
    static size_t Plays(const std::string& clip) { return AudioSystem::Current()->CountPlays(clip); }

    // An enemy at `at` facing `yaw` degrees (0: +z), configured by `setup` before it starts.
    Enemy* MakeEnemy(const Vec3& at, float yaw = 0, const std::function<void(Enemy&)>& setup = {}) {
        GameObject* root = GameObject::Create("Enemy", group);
        root->tag = "Enemy";
        root->layer = Layers::Enemy;
        root->transform().SetPosition(at);
        root->transform().SetEulerAngles({0, yaw, 0});
        auto* body = root->AddComponent<BoxCollider>();
        body->size = {0.8f, 1.8f, 0.8f};
        body->center = {0, 0.9f, 0};
        auto* agent = root->AddComponent<NavMeshAgent>();
        agent->radius = 0.4f;
        agent->height = 1.8f;
        root->AddComponent<AudioSource>()->playOnAwake = false;

        GameObject* model = GameObject::Create("model", root);
        auto* anim = model->AddComponent<Animator>();
        std::string err;
        EXPECT_TRUE(FieldTraits<AnimatorControllerPtr>::FromJson(nlohmann::json::parse(kEnemyController),
                                                                 anim->controller, err))
            << err;
        model->AddComponent<AnimationEvent>();
        GameObject* mesh = GameObject::Create("Body", model);
        mesh->AddComponent<MeshRenderer>()->materials = {"Enemy"};
        auto* dissolve = model->AddComponent<EnemyDissolve>();
        dissolve->modelObject = model;

        GameObject* detector = GameObject::Create("Detector", root);
        detector->layer = Layers::EnemyDetector;
        detector->AddComponent<BoxCollider>()->isTrigger = true;
        detector->AddComponent<EnemyDetector>();
        GameObject::Create("Audio", root)->AddComponent<AudioSource>()->playOnAwake = false;
        GameObject::Create("Shield", root)->SetActive(false);

        Enemy* e = root->AddComponent<Enemy>();
        e->animator = anim;
        e->dissolveObj = model;
        e->maxHp = e->hp = 100;
        e->attackDamage = 10;
        e->engageSound = Clip("Engage");
        e->hitSound = Clip("Hurt");
        e->deathSound = Clip("Die");
        e->attackSound = Clip("Swing");
        e->behaviorType = Enemy::BehaviorType::Stay;
        if (setup) setup(*e);
        return e;
    }

    GameObject* group = nullptr;
};

}  // namespace ash::test
