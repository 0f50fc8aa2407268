// Physics on the stress level: closest-hit rays, and trigger bookkeeping per fixed step.
#include "StressLevel.h"

#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace ash::bench {
namespace {

// Shots from eye height in every direction, pitched between 30 degrees down and 10 degrees up.
void BM_ClosestHitRays(benchmark::State& state) {
    Engine engine(BenchConfig());
    BuildStressLevel();
    for (int i = 0; i < 10; ++i) engine.Step(0.02f);  // settled: nothing has moved lately
    std::mt19937 rng(3);
    std::uniform_real_distribution<float> pos(-kLevelHalf, kLevelHalf), yaw(0, 6.2831853f),
        pitch(-0.52f, 0.17f);
    struct Shot {
        Vec3 origin, dir;
    };
    // The shots are drawn before the timed loop, so random numbers and trigonometry stay out of
    // the measurement. The count must remain a power of two because the loop wraps its index with
    // & 4095: shot 4096 is shot 0 again.
    std::vector<Shot> shots(4096);
    for (auto& s : shots) {
        float a = yaw(rng), p = pitch(rng);
        s.origin = {pos(rng), 1.6f, pos(rng)};
        // Unit length by construction: the squares of x and z add up to cos(p) squared, and sin(p)
        // squared brings that to 1.
        s.dir = {std::sin(a) * std::cos(p), std::sin(p), std::cos(a) * std::cos(p)};
    }
    size_t i = 0, hits = 0;
    RaycastHit hit;
    for (auto _ : state) {
        const Shot& s = shots[i++ & 4095];
        hits += Physics::Raycast(s.origin, s.dir, hit, 4000, Layers::kShot);
        benchmark::DoNotOptimize(hit.distance);
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
    state.counters["hit_ratio"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_ClosestHitRays);

// 500 trigger volumes and 100 moving bodies on the stress level; one fixed step per iteration.
void BM_TriggerStep(benchmark::State& state) {
    Engine engine(BenchConfig());
    BuildStressLevel();
    std::mt19937 rng(5);
    std::uniform_real_distribution<float> pos(-kLevelHalf + 2, kLevelHalf - 2), dir(-1, 1);
    for (int i = 0; i < 500; ++i) {
        GameObject* v = GameObject::Create("Volume");
        v->layer = Layers::Trigger;
        // At height 1 a volume 2 tall spans 0 to 2 and a mover 1.8 tall spans 0.1 to 1.9, so
        // whether the two overlap is decided by x and z alone.
        v->transform().SetPosition({pos(rng), 1, pos(rng)});
        auto* b = v->AddComponent<BoxCollider>();
        b->size = {3, 2, 3};
        b->isTrigger = true;
    }
    struct Mover {
        GameObject* go;
        Vec3 velocity;
    };
    std::vector<Mover> movers;
    for (int i = 0; i < 100; ++i) {
        GameObject* m = GameObject::Create("Mover");
        m->layer = Layers::Enemy;
        m->transform().SetPosition({pos(rng), 1, pos(rng)});
        auto* b = m->AddComponent<BoxCollider>();
        b->size = {0.8f, 1.8f, 0.8f};
        Vec3 v(dir(rng), 0, dir(rng));
        movers.push_back({m, glm::normalize(v) * 4.f});
    }
    auto* world = engine.GetSystem<PhysicsWorld>();
    for (int i = 0; i < 10; ++i) engine.Step(0.02f);
    const float dt = 0.02f;
    for (auto _ : state) {
        // Moving the bodies is preparation for the step, so the clock stops for it and only
        // FixedStep is timed.
        state.PauseTiming();
        for (auto& m : movers) {
            Vec3 p = m.go->transform().position() + m.velocity * dt;
            // The overshooting position is still stored; only the velocity turns. At 4 units a
            // second along x, a mover at 47.95 goes to 48.03 and flips, and the next step brings
            // it back to 47.95. This relies on dt being constant: a shorter step back could leave
            // it outside and flip it again.
            if (std::abs(p.x) > kLevelHalf - 2) m.velocity.x = -m.velocity.x;
            if (std::abs(p.z) > kLevelHalf - 2) m.velocity.z = -m.velocity.z;
            m.go->transform().SetPosition(p);
        }
        state.ResumeTiming();
        world->FixedStep(dt);
    }
    state.counters["pairs"] = static_cast<double>(world->triggerPairCount());
}
BENCHMARK(BM_TriggerStep)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace ash::bench
