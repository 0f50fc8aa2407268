// Frames of the demonstration level at 1280x720 through the real renderer (software GL here).
#include "platform/content/SceneManager.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Prefs.h"
#include "platform/render/QualityLevels.h"
#include "platform/sdl/SdlBackend.h"
#include "state/Provider.h"

#include "Peers.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>

namespace {

// The yardstick: one clear-and-present of the window, waited on, as every frame pays it.
void EmptyFrame(ash::sdl::SdlBackend& backend, int width, int height) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, width, height);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    backend.Present();
    glFinish();
}

// No goal: software GL's cost follows the machine's load more than the game's, so the ratio is there to
// say what the game costs over the window itself.
constexpr double kFrameGoal = 0;

// A level's frame at a drawing level (the argument: shadows, effects follow it), from the start view held
// still, or turning and pacing as a player does: the view changes every frame, so whatever depends on it
// (culling, the sun's shadow map that follows the camera) is paid for too.
void LevelFrame(benchmark::State& state, const char* scene, bool moving) {
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    ash::Log::SetConsoleLevel(ash::LogLevel::Error);
    std::string data = (std::filesystem::temp_directory_path() / "ashvale-bench-render").string();
    ash::EngineConfig cfg;
    cfg.dataDir = data;
    cfg.seed = 1;
    cfg.headless = false;
    ash::Engine engine(cfg);
    ash::QualityLevels quality;
    quality.shadows = quality.effects = static_cast<int>(state.range(0));
    quality.Store();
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
    // A level reads the game's record as it starts, as when the main menu started it.
    ash::GameObject::Create("Provider")
        ->AddComponent<ash::Provider>()
        ->SetNewGameValues(ash::Provider::GameDifficult::standart);
    if (!ash::SceneManager::LoadSceneNow(scene, &error)) {
        state.SkipWithError(("cannot load the level: " + error).c_str());
        return;
    }
    ash::GameObject* player = ash::GameObject::Find("Player");
    const ash::Vec3 home = player ? player->transform().position() : ash::Vec3(0);
    const ash::Quat facing = player ? player->transform().rotation() : ash::Quat(1, 0, 0, 0);
    int frame = 0;
    auto step = [&] {
        engine.Step(1.f / 60.f);
        if (moving && player) {
            // Half a turn each way over four seconds while pacing two metres back and forth.
            float t = static_cast<float>(frame) / 60.f;
            float yaw = 90.f * std::sin(t * 0.785f);
            player->transform().SetRotation(facing * ash::math::Euler({0, yaw, 0}));
            player->transform().SetPosition(home + facing * ash::Vec3(0, 0, 1.f - std::cos(t * 1.3f)));
        }
        ++frame;
        backend->RenderFrame();
    };
    for (int i = 0; i < 10; ++i) step();  // warm-up: uploads, glyphs, first frame costs
    glFinish();
    // The same window's empty frame (clear and present) in the same run: what the level costs beyond
    // what any frame costs on this display path and at this load.
    using Clock = std::chrono::steady_clock;
    auto emptyStart = Clock::now();
    const int kEmptyFrames = 300;
    for (int i = 0; i < kEmptyFrames; ++i) EmptyFrame(*backend, o.width, o.height);
    double emptyMs =
        std::chrono::duration<double, std::milli>(Clock::now() - emptyStart).count() / kEmptyFrames;
    int draws = 0, tris = 0, shadowDraws = 0;
    auto start = Clock::now();
    for (auto _ : state) {
        step();
        backend->Present();
        glFinish();  // count the drawing, not just the queueing
        draws = backend->lastStats().drawCalls;
        tris = backend->lastStats().triangles;
        shadowDraws += backend->lastStats().shadowDrawCalls;
    }
    double frameMs = std::chrono::duration<double, std::milli>(Clock::now() - start).count() /
                     static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
    double load[1] = {0};
    getloadavg(load, 1);
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["draws"] = draws;
    state.counters["shadow_draws"] =
        static_cast<double>(shadowDraws) / static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
    state.counters["triangles"] = tris;
    state.counters["empty_ms"] = emptyMs;
    state.counters["x_empty"] = frameMs / std::max(emptyMs, 1e-6);
    state.counters["load"] = load[0];
    std::filesystem::remove_all(data);
}
#define ASH_LEVEL_FRAME(name, scene, moving)  \
    BENCHMARK_CAPTURE(LevelFrame, name, scene, moving) \
        ->ArgName("shadows")                  \
        ->Arg(2)                              \
        ->Arg(1)                              \
        ->Arg(0)                              \
        ->Iterations(600)                     \
        ->Unit(benchmark::kMillisecond)       \
        ->UseRealTime()
ASH_LEVEL_FRAME(DemonstrationLevel, "DemonstrationLevel", false);
ASH_LEVEL_FRAME(DemonstrationLevel_moving, "DemonstrationLevel", true);
ASH_LEVEL_FRAME(Level2, "Level2", false);
ASH_LEVEL_FRAME(Level2_moving, "Level2", true);

// The level's frame against the cheapest frame the same window can show: clear and swap. What is left
// is what the game itself costs on this GL.
ASH_PEER_CASE(LevelFrameVsEmptyFrame) {
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    ash::Log::SetConsoleLevel(ash::LogLevel::Error);
    std::string data = (std::filesystem::temp_directory_path() / "ashvale-bench-render").string();
    ash::EngineConfig cfg;
    cfg.dataDir = data;
    cfg.seed = 1;
    cfg.headless = false;
    ash::bench::PeerRow row;
    row.name = "frame of the demonstration level, 1280x720";
    row.goal = kFrameGoal;
    {
        ash::Engine engine(cfg);
        ash::sdl::WindowOptions o;
        o.width = 1280;
        o.height = 720;
        o.hidden = true;
        o.vsync = false;
        std::string error;
        auto backend = ash::sdl::SdlBackend::Create(o, error);
        if (!backend) {
            row.skipped = true;
            row.note = "no GL context: " + error;
        } else if (!ash::SceneManager::LoadSceneNow("DemonstrationLevel", &error)) {
            row.valid = false;
            row.note = "cannot load the level: " + error;
        } else {
            auto level = [&](size_t n) {
                for (size_t i = 0; i < n; ++i) {
                    engine.Step(1.f / 60.f);
                    backend->RenderFrame();
                    backend->Present();
                    glFinish();  // count the drawing, not just the queueing
                }
            };
            auto empty = [&](size_t n) {
                for (size_t i = 0; i < n; ++i) EmptyFrame(*backend, 1280, 720);
            };
            for (int i = 0; i < 10; ++i) level(1);  // warm-up: uploads, glyphs, first frame costs
            auto t = ash::bench::Interleave(options, level, empty, ash::bench::Clock::Wall);
            char fps[32];
            std::snprintf(fps, sizeof fps, " (%.0f frames/s)", 1e9 / t.projectNs);
            row.project = ash::bench::FormatNs(t.projectNs) + fps;
            row.peer = "clear + swap " + ash::bench::FormatNs(t.peerNs);
            row.ratio = t.ratio;
            row.note = std::to_string(backend->lastStats().drawCalls) + " draw calls, " +
                       std::to_string(backend->lastStats().triangles) + " triangles";
        }
    }
    std::filesystem::remove_all(data);
    ash::bench::Report(row);
}

}  // namespace
