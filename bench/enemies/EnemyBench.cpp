// What enemies cost a frame: an idle one against a bare virtual Update, and a stress level of 400
// roster enemies (100 of them engaged and chasing) against raw Detour steering every one of them.
#include "RawCrowd.h"
#include "StressLevel.h"

#include "enemies/Enemy.h"
#include "flow/LevelEngine.h"
#include "platform/content/Content.h"
#include "platform/core/Registry.h"
#include "platform/navigation/NavCrowd.h"
#include "platform/navigation/NavMesh.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavigationSystem.h"
#include "platform/physics/CharacterController.h"
#include "player/Player.h"

#include "Peers.h"
#include "UpdateLoop.h"

#include <DetourCrowd.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

namespace ash {

// The least an updating component can do.
class BenchIdle : public Component {
  public:
    int frames = 0;
    void Update() override { ++frames; }
};
ASH_REGISTER(BenchIdle, Component) {}

namespace bench {
namespace {

// A level as the enemies need it: the level engine, a player to chase, the enemy group, a baked mesh.
struct EnemyLevel {
    Engine engine{BenchConfig()};
    Player* player = nullptr;
    GameObject* group = nullptr;
    std::vector<Enemy*> enemies;

    explicit EnemyLevel(bool stress) : playerAway(!stress) {
        Log::SetConsoleLevel(LogLevel::Error);
        GameObject::Create("_ENGINE_")->AddComponent<LevelEngine>();
        if (stress) {
            BuildStressLevel();
        } else {
            GameObject* floor = GameObject::Create("Floor");
            floor->layer = Layers::Floor;
            floor->transform().SetPosition({0, -0.5f, 0});
            floor->AddComponent<BoxCollider>()->size = {2 * kLevelHalf, 1, 2 * kLevelHalf};
        }
        NavMeshBuildSettings s;
        s.agentRadius = 0.4f;
        s.agentHeight = 1.8f;
        baked = NavMeshBuilder::BakeActiveScene(s);
        GameObject* p = GameObject::Create("Player");
        p->tag = "Player";
        p->layer = Layers::Player;
        p->AddComponent<CharacterController>();
        player = p->AddComponent<Player>();
        group = GameObject::Create("_ENEMY");
    }

    // `count` biters on random points of the mesh, the first `engaged` of them engaged.
    void Populate(int count, int engaged) {
        std::mt19937 rng(13);
        std::uniform_real_distribution<float> pos(-kLevelHalf + 3, kLevelHalf - 3), yaw(0, 360);
        while (static_cast<int>(enemies.size()) < count) {
            NavMeshHit hit;
            if (!NavMesh::SamplePosition({pos(rng), 0, pos(rng)}, hit, 0.5f)) continue;
            GameObject* g =
                Content::Instantiate("enemies/Biter", hit.position, math::Euler({0, yaw(rng), 0}), group);
            if (!g) return;
            enemies.push_back(g->GetComponent<Enemy>());
        }
        PlacePlayer(0);
        engine.Step(1.f / 60);
        for (int i = 0; i < engaged; ++i) enemies[static_cast<size_t>(i)]->SetAgression("Player");
        // Past the animators' sleep after creation.
        for (int i = 0; i < 60; ++i) Frame();
    }

    // The player walks a wide circle the engaged enemies chase.
    void PlacePlayer(float t) {
        if (playerAway) {
            player->transform().SetPosition({0, 0.9f, 10 * kLevelHalf});  // out of every enemy's sight
            return;
        }
        player->transform().SetPosition({std::sin(t * 0.2f) * 30.f, 0.9f, std::cos(t * 0.13f) * 30.f});
    }
    void Frame() {
        time += 1.f / 60;
        PlacePlayer(time);
        engine.Step(1.f / 60);
    }

    bool playerAway = false;
    bool baked = false;
    float time = 0;
};

// An idle enemy (unengaged, its animator asleep) against the bare virtual Update of a component that
// only counts, over the same objects, through the same loop.
ASH_PEER_CASE(IdleEnemyVsBareUpdate) {
    constexpr int kEnemies = 1000;
    EnemyLevel level(false);
    level.Populate(kEnemies, 0);
    std::vector<Component*> enemies, bare;
    size_t asleep = 0;
    for (Enemy* e : level.enemies) {
        enemies.push_back(e);
        bare.push_back(e->gameObject().AddComponent<BenchIdle>());
        asleep += !e->animatorOn() && !e->agression;
    }
    auto t = Interleave(
        options,
        [&](size_t n) {
            for (size_t i = 0; i < n; ++i) UpdateAll(enemies);
        },
        [&](size_t n) {
            for (size_t i = 0; i < n; ++i) UpdateAll(bare);
        });
    PeerRow row;
    row.name = "idle enemy, animator off (per enemy a frame)";
    row.project = FormatNs(t.projectNs / kEnemies);
    row.peer = "bare virtual Update " + FormatNs(t.peerNs / kEnemies);
    row.ratio = t.ratio;
    row.goal = 3;
    row.valid = level.baked && asleep == enemies.size() && static_cast<BenchIdle*>(bare[0])->frames > 0;
    row.note =
        std::to_string(asleep) + " of " + std::to_string(kEnemies) + " enemies idle with their animator off";
    Report(row);
    PeerRow abs;
    abs.name = "idle enemy, animator off, against 40 ns";
    abs.project = FormatNs(t.projectNs / kEnemies);
    abs.peer = "the budget 40 ns";
    abs.ratio = t.projectNs / kEnemies / 40.0;
    abs.goal = 1;
    abs.valid = row.valid;
    Report(abs);
}

ASH_PEER_CASE(StressLevel400Enemies) {
    constexpr int kEnemies = 400, kEngaged = 100;
    EnemyLevel level(true);
    level.Populate(kEnemies, kEngaged);
    auto* nav = level.engine.GetSystem<NavigationSystem>();
    PeerRow row;
    row.name = "400 enemies (100 chasing), stress level: a whole frame";
    if (!level.baked || static_cast<int>(level.enemies.size()) < kEnemies || !nav->mesh()) {
        row.valid = false;
        row.note = "the level did not build";
        Report(row);
        return;
    }
    std::vector<NavMeshAgent*> agents;
    for (Enemy* e : level.enemies) agents.push_back(e->GetComponent<NavMeshAgent>());
    RawCrowd raw(nav->mesh()->mesh, agents);
    float tr = 0;
    const float dt = 1.f / 60;
    auto goal = [](float t) { return Vec3(std::sin(t * 0.2f) * 30.f, 0, std::cos(t * 0.13f) * 30.f); };
    for (int i = 0; i < 120; ++i, tr += dt) raw.Frame(goal(tr), dt);
    auto t = Interleave(
        options,
        [&](size_t n) {
            for (size_t i = 0; i < n; ++i) level.Frame();
        },
        [&](size_t n) {
            for (size_t i = 0; i < n; ++i, tr += dt) raw.Frame(goal(tr), dt);
        });
    size_t chasing = 0, inCrowd = 0;
    for (Enemy* e : level.enemies) {
        const NavMeshAgent* a = e->GetComponent<NavMeshAgent>();
        chasing += e->agression && glm::length(a->velocity()) > 0.1f;
        inCrowd += a->enabled();
    }
    row.project = FormatNs(t.projectNs) + " a frame";
    row.peer = "raw dtCrowd::update, all 400 steered " + FormatNs(t.peerNs);
    row.ratio = t.ratio;
    row.goal = 0;  // context: the budget is the row below
    row.valid = chasing > kEngaged / 2;
    row.note = std::to_string(chasing) + " enemies chasing, " + std::to_string(inCrowd) +
               " in the crowd; logic, physics, crowd and the awake ones' animation";
    Report(row);
    PeerRow share;
    share.name = "400 enemies (100 chasing), share of a 60 frames/s frame";
    share.project = FormatNs(t.projectNs) + " a frame";
    share.peer = "a 60 frames/s frame 16.7 ms";
    share.ratio = t.projectNs / (1e9 / 60);
    share.goal = 0.06;
    share.valid = row.valid;
    Report(share);
}

}  // namespace
}  // namespace bench
}  // namespace ash
