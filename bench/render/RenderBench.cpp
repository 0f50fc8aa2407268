// Frames of the demonstration level at 1280x720 through the real renderer (software GL here).
#include "platform/content/SceneManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/sdl/SdlBackend.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>

namespace {

void BM_DemonstrationLevelFrame(benchmark::State& state) {
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    ash::Log::SetConsoleLevel(ash::LogLevel::Error);
    std::string data = (std::filesystem::temp_directory_path() / "ashvale-bench-render").string();
    ash::EngineConfig cfg;
    cfg.dataDir = data;
    cfg.seed = 1;
    cfg.headless = false;
    ash::Engine engine(cfg);
    ash::sdl::WindowOptions o;
    o.width = 1280;
    o.height = 720;
    o.hidden = true;
    o.vsync = false;
    std::string error;
    auto backend = ash::sdl::SdlBackend::Create(o, error);
    if (!backend) {
        state.SkipWithError(("no GL context: " + error).c_str());
        return;
    }
    if (!ash::SceneManager::LoadSceneNow("DemonstrationLevel", &error)) {
        state.SkipWithError(("cannot load the level: " + error).c_str());
        return;
    }
    for (int i = 0; i < 10; ++i) {  // warm-up: uploads, glyphs, first frame costs
        engine.Step(1.f / 60.f);
        backend->RenderFrame();
    }
    glFinish();
    int draws = 0, tris = 0;
    for (auto _ : state) {
        engine.Step(1.f / 60.f);
        backend->RenderFrame();
        glFinish();  // count the drawing, not just the queueing
        draws = backend->lastStats().drawCalls;
        tris = backend->lastStats().triangles;
    }
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["draws"] = draws;
    state.counters["triangles"] = tris;
    std::filesystem::remove_all(data);
}
BENCHMARK(BM_DemonstrationLevelFrame)->Iterations(600)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
