// Navigation on the stress level: baking its mesh, and 200 agents chasing one moving target.
#include "StressLevel.h"

#include "platform/navigation/NavMesh.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavCrowd.h"
#include "platform/navigation/NavigationSystem.h"

#include "Peers.h"

#include <DetourCrowd.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace ash::bench {
namespace {

NavMeshBuildSettings EnemySize() {
    NavMeshBuildSettings s;
    s.agentRadius = 0.4f;
    s.agentHeight = 1.8f;
    return s;
}

void BM_NavMeshBake(benchmark::State& state) {
    Engine engine(BenchConfig());
    BuildStressLevel();
    for (auto _ : state) {
        auto mesh = NavMeshBuilder::Bake(engine.activeScene(), EnemySize());
        benchmark::DoNotOptimize(mesh.get());
        if (!mesh) state.SkipWithError("nothing baked");
    }
}
BENCHMARK(BM_NavMeshBake)->Unit(benchmark::kMillisecond);

// Every frame each agent is sent after the target (as engaged enemies are), then the crowd moves.
// The second argument is the frame rate: the crowd steers 30 times a second, so at 30 frames a second
// every frame is a steering frame; at 60, every other one.
void BM_AgentsChase(benchmark::State& state) {
    Engine engine(BenchConfig());
    BuildStressLevel();
    if (!NavMeshBuilder::BakeActiveScene(EnemySize())) {
        state.SkipWithError("nothing baked");
        return;
    }
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> pos(-kLevelHalf + 3, kLevelHalf - 3);
    std::vector<NavMeshAgent*> agents;
    while (agents.size() < static_cast<size_t>(state.range(0))) {
        NavMeshHit hit;
        if (!NavMesh::SamplePosition({pos(rng), 0, pos(rng)}, hit, 0.5f)) continue;
        GameObject* g = GameObject::Create("Enemy");
        g->transform().SetPosition(hit.position);
        auto* a = g->AddComponent<NavMeshAgent>();
        a->radius = 0.4f;
        a->height = 1.8f;
        a->speed = 3.5f;
        agents.push_back(a);
    }
    auto* nav = engine.GetSystem<NavigationSystem>();
    const float dt = 1.f / static_cast<float>(state.range(1));
    engine.Step(dt);
    float t = 0;
    auto target = [&] { return Vec3(std::sin(t * 0.2f) * 30.f, 0, std::cos(t * 0.13f) * 30.f); };
    // Let the crowd settle into the chase before measuring.
    for (int i = 0; i < 2 * state.range(1); ++i, t += dt) {
        for (auto* a : agents) a->SetDestination(target());
        nav->PostUpdate();
    }
    uint64_t plansBefore = nav->pathRequests();
    for (auto _ : state) {
        Vec3 goal = target();
        for (auto* a : agents) a->SetDestination(goal);
        nav->PostUpdate();
        t += dt;
    }
    state.counters["plans_per_frame"] =
        static_cast<double>(nav->pathRequests() - plansBefore) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_AgentsChase)->Args({200, 60})->Args({200, 30})->Unit(benchmark::kMicrosecond);

// Raw Detour: a crowd on the same mesh with the same agents, the same avoidance settings and the same
// 30-a-second steering, every agent's target planned afresh whenever it has moved 2 units. Avoidance
// and separation are on for every agent (bare Detour has no notion of an agent being alone).
struct RawCrowd {
    dtCrowd* crowd = dtAllocCrowd();
    float sinceStep = 0;
    bool requested = false;
    Vec3 lastRequest{0, 0, 0};

    RawCrowd(dtNavMesh* mesh, const std::vector<NavMeshAgent*>& agents) {
        crowd->init(static_cast<int>(agents.size()), 2.f, mesh);
        dtObstacleAvoidanceParams p = *crowd->getObstacleAvoidanceParams(0);
        p.velBias = 0.5f;
        p.adaptiveDivs = 5;
        p.adaptiveRings = 2;
        p.adaptiveDepth = 1;
        crowd->setObstacleAvoidanceParams(0, &p);
        for (NavMeshAgent* a : agents) {
            dtCrowdAgentParams ap{};
            ap.radius = a->radius;
            ap.height = a->height;
            ap.maxAcceleration = a->acceleration;
            ap.maxSpeed = a->speed;
            ap.collisionQueryRange = ap.radius * 6.f;
            ap.pathOptimizationRange = ap.radius * 30.f;
            ap.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_TOPO |
                             DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION;
            ap.separationWeight = 2.f;
            Vec3 at = a->transform().position();
            float pos[3] = {at.x, at.y, at.z};
            crowd->addAgent(pos, &ap);
        }
    }
    ~RawCrowd() { dtFreeCrowd(crowd); }
    RawCrowd(const RawCrowd&) = delete;
    RawCrowd& operator=(const RawCrowd&) = delete;

    void Frame(const Vec3& goal, float dt) {
        const float ext[3] = {2, 4, 2}, at[3] = {goal.x, goal.y, goal.z};
        dtPolyRef ref = 0;
        float nearest[3];
        crowd->getNavMeshQuery()->findNearestPoly(at, ext, crowd->getFilter(0), &ref, nearest);
        // The same rule as the project's: a new plan once the target has moved 2 units from the last one.
        if (ref && (!requested || glm::length(goal - lastRequest) > 2.f)) {
            for (int i = 0; i < crowd->getAgentCount(); ++i)
                if (crowd->getAgent(i)->active) crowd->requestMoveTarget(i, ref, nearest);
            requested = true;
            lastRequest = goal;
        }
        sinceStep += dt;
        if (sinceStep >= 1.f / 30.f - 1e-6f) {
            crowd->update(std::min(sinceStep, 0.1f), nullptr);
            sinceStep = 0;
        }
    }
    size_t Moving() const {
        size_t n = 0;
        for (int i = 0; i < crowd->getAgentCount(); ++i)
            n += glm::length(nav::FromDt(crowd->getAgent(i)->vel)) > 0.1f;
        return n;
    }
};

void CrowdVsDetour(const PeerOptions& options, int fps) {
    Engine engine(BenchConfig());
    BuildStressLevel();
    PeerRow row;
    row.name = "200 agents chasing one target, " + std::to_string(fps) + " frames/s";
    row.goal = 1.2;
    if (!NavMeshBuilder::BakeActiveScene(EnemySize())) {
        row.valid = false;
        row.note = "nothing baked";
        Report(row);
        return;
    }
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> pos(-kLevelHalf + 3, kLevelHalf - 3);
    std::vector<NavMeshAgent*> agents;
    while (agents.size() < 200) {
        NavMeshHit hit;
        if (!NavMesh::SamplePosition({pos(rng), 0, pos(rng)}, hit, 0.5f)) continue;
        GameObject* g = GameObject::Create("Enemy");
        g->transform().SetPosition(hit.position);
        auto* a = g->AddComponent<NavMeshAgent>();
        a->radius = 0.4f;
        a->height = 1.8f;
        a->speed = 3.5f;
        agents.push_back(a);
    }
    auto* nav = engine.GetSystem<NavigationSystem>();
    RawCrowd raw(nav->mesh()->mesh, agents);
    const float dt = 1.f / static_cast<float>(fps);
    engine.Step(dt);
    float tp = 0, tr = 0;
    auto target = [](float t) { return Vec3(std::sin(t * 0.2f) * 30.f, 0, std::cos(t * 0.13f) * 30.f); };
    auto project = [&](size_t n) {
        for (size_t i = 0; i < n; ++i, tp += dt) {
            Vec3 goal = target(tp);
            for (auto* a : agents) a->SetDestination(goal);
            nav->PostUpdate();
        }
    };
    auto peer = [&](size_t n) {
        for (size_t i = 0; i < n; ++i, tr += dt) raw.Frame(target(tr), dt);
    };
    // Both settle into the chase before measuring.
    project(static_cast<size_t>(2 * fps));
    peer(static_cast<size_t>(2 * fps));
    size_t projectMoving = 0;
    for (auto* a : agents) projectMoving += glm::length(a->velocity()) > 0.1f;
    const size_t rawMoving = raw.Moving();
    row.valid = projectMoving > agents.size() / 2 && rawMoving > agents.size() / 2;
    row.note = "moving after 2 s: " + std::to_string(projectMoving) + " (project), " +
               std::to_string(rawMoving) + " (Detour) of 200";
    auto t = Interleave(options, project, peer);
    row.project = FormatNs(t.projectNs) + " a frame";
    row.peer = "raw dtCrowd::update " + FormatNs(t.peerNs);
    row.ratio = t.ratio;
    Report(row);
}

ASH_PEER_CASE(CrowdVsDetour60) {
    CrowdVsDetour(options, 60);
}
ASH_PEER_CASE(CrowdVsDetour30) {
    CrowdVsDetour(options, 30);
}

}  // namespace
}  // namespace ash::bench
