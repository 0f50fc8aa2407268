// Navigation on the stress level: baking its mesh, and 200 agents chasing one moving target.
#include "StressLevel.h"

#include "platform/navigation/NavMesh.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavigationSystem.h"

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

}  // namespace
}  // namespace ash::bench
