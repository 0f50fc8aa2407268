// Navigation on the stress level: baking its mesh, and 200 agents chasing one moving target.
#include "RawCrowd.h"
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

// The same radius and height are set on each agent created below, so the baked clearance fits
// them; change both together.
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
        // Makes the result count as used, so the compiler cannot drop work whose outcome nothing
        // reads.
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
    // CrowdVsDetour uses the same seed and range, so both draw the same sequence of candidate
    // points.
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> pos(-kLevelHalf + 3, kLevelHalf - 3);
    std::vector<NavMeshAgent*> agents;
    // A point with no mesh within 0.5 is drawn again, so the loop ends only when the full count is
    // placed. It relies on the bake check above.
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
    // After this one full step only PostUpdate of the navigation system is driven, which keeps the
    // rest of the engine's frame out of the measurement.
    engine.Step(dt);
    float t = 0;
    // The two axes swing at different rates, so the path is a slowly changing loop that starts at
    // (0, 0, 30). Along x the target reaches 0.2 * 30 = 6 units a second, more than the agents'
    // speed of 3.5.
    auto target = [&] { return Vec3(std::sin(t * 0.2f) * 30.f, 0, std::cos(t * 0.13f) * 30.f); };
    // Let the crowd settle into the chase before measuring.
    for (int i = 0; i < 2 * state.range(1); ++i, t += dt) {
        // Twice the frame rate in frames is two simulated seconds at either rate: 120 frames at
        // 60, 60 frames at 30.
        for (auto* a : agents) a->SetDestination(target());
        nav->PostUpdate();
    }
    // Read after the settling frames so that their path requests stay out of the average.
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

// Places the agents, hands the same mesh and agents to RawCrowd, lets both sides chase for two
// seconds, checks that both really move, and only then times them. One operation is one frame of
// the whole crowd.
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
    // Built before the first step, while the agents still stand on their sampled points.
    RawCrowd raw(nav->mesh()->mesh, agents);
    const float dt = 1.f / static_cast<float>(fps);
    engine.Step(dt);
    // Each side has its own clock, advanced by its own frames. Interleave gives both the same
    // batch sizes, so both follow the same stretch of the target's path.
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
    // More than half must move on each side, so at least 101 of 200; a crowd standing still would
    // make the ratio meaningless.
    row.valid = projectMoving > agents.size() / 2 && rawMoving > agents.size() / 2;
    row.note = "moving after 2 s: " + std::to_string(projectMoving) + " (project), " +
               std::to_string(rawMoving) + " (Detour) of 200";
    auto t = Interleave(options, project, peer);
    row.project = FormatNs(t.projectNs) + " a frame";
    row.peer = "raw dtCrowd::update " + FormatNs(t.peerNs);
    row.ratio = t.ratio;
    Report(row);
}

// A registered case takes only the options, so each frame rate needs a wrapper of its own.
ASH_PEER_CASE(CrowdVsDetour60) {
    CrowdVsDetour(options, 60);
}
ASH_PEER_CASE(CrowdVsDetour30) {
    CrowdVsDetour(options, 30);
}

}  // namespace
}  // namespace ash::bench
