// Cost of the frame loop: per updating component, and per timed sequence that is waiting.
#include "platform/core/Coroutine.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Registry.h"

#include "BareLoop.h"
#include "Peers.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <vector>

namespace ash {
namespace {

class BenchSpinner : public Component {
  public:
    float angle = 0;
    void Update() override { angle += 1.f; }
    Task Sleep() { co_await WaitForSeconds(1e9f); }
};
ASH_REGISTER(BenchSpinner, Component) {}

EngineConfig BenchConfig() {
    EngineConfig c;
    c.dataDir = (std::filesystem::temp_directory_path() / "ashvale-bench").string();
    c.seed = 1;
    return c;
}

// 10,000 objects, one updating component each; reported per component update.
void BM_ComponentUpdate(benchmark::State& state) {
    Log::SetConsoleLevel(LogLevel::Error);
    Engine engine(BenchConfig());
    const int n = static_cast<int>(state.range(0));
    GameObject* root = GameObject::Create("root");
    for (int i = 0; i < n; ++i) GameObject::Create("s", root)->AddComponent<BenchSpinner>();
    engine.Step(0.001f);
    for (auto _ : state) engine.Step(0.001f);  // no fixed step: Update and LateUpdate only
    state.SetItemsProcessed(state.iterations() * n);
    state.counters["ns_per_component"] =
        benchmark::Counter(static_cast<double>(state.iterations() * n),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ComponentUpdate)->Arg(10000)->Unit(benchmark::kMicrosecond);

// 10,000 sequences waiting on a long game-time wait; reported per waiting sequence per frame.
void BM_WaitingSequences(benchmark::State& state) {
    Log::SetConsoleLevel(LogLevel::Error);
    Engine engine(BenchConfig());
    const int n = static_cast<int>(state.range(0));
    auto* s = GameObject::Create("waiter")->AddComponent<BenchSpinner>();
    s->SetEnabled(false);
    for (int i = 0; i < n; ++i) s->StartCoroutine(s->Sleep());
    engine.Step(0.001f);
    for (auto _ : state) engine.Step(0.001f);
    state.counters["ns_per_sequence"] =
        benchmark::Counter(static_cast<double>(state.iterations() * n),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_WaitingSequences)->Arg(10000)->Unit(benchmark::kMicrosecond);

// The peer: a bare loop of virtual calls over the same components (BareLoop.cpp).
ASH_PEER_CASE(FrameLoopVsBareLoop) {
    Log::SetConsoleLevel(LogLevel::Error);
    constexpr int kObjects = 10000;
    Engine engine(BenchConfig());
    GameObject* root = GameObject::Create("root");
    std::vector<Component*> spinners;
    for (int i = 0; i < kObjects; ++i)
        spinners.push_back(GameObject::Create("s", root)->AddComponent<BenchSpinner>());
    engine.Step(0.001f);
    auto t = bench::Interleave(
        options,
        [&](size_t n) {
            for (size_t i = 0; i < n; ++i) engine.Step(0.001f);  // no fixed step: Update and LateUpdate
        },
        [&](size_t n) {
            for (size_t i = 0; i < n; ++i) bench::BareFrame(spinners);
        });
    bench::PeerRow row;
    row.name = "frame loop, 10,000 objects (per component)";
    row.project = bench::FormatNs(t.projectNs / kObjects);
    row.peer = "bare virtual Update+LateUpdate loop " + bench::FormatNs(t.peerNs / kObjects);
    row.ratio = t.ratio;
    row.goal = 1.3;
    row.valid = static_cast<BenchSpinner*>(spinners[0])->angle > 1;  // the components really ran
    bench::Report(row);
}

}  // namespace
}  // namespace ash
