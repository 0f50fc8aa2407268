// The one executable: the game and the headless runner.
#include "flow/LevelChecker.h"
#include "flow/LevelEngine.h"
#include "platform/content/SceneManager.h"
#include "platform/core/App.h"
#include "platform/core/Screen.h"
#include "platform/core/Engine.h"
#include "platform/core/Files.h"
#include "platform/core/Log.h"
#include "platform/headless/ScriptRunner.h"

#include <CLI/CLI.hpp>

#include <sstream>

#include <cstdlib>
#include <iostream>

namespace {

// An empty DISPLAY or WAYLAND_DISPLAY counts as unset. Failing both, only the exact
// SDL_VIDEODRIVER value "offscreen" will do, since it lets SDL render with no screen; "dummy"
// gives false.
bool HasDisplay() {
    for (const char* v : {"DISPLAY", "WAYLAND_DISPLAY"})
        if (const char* s = std::getenv(v); s && *s) return true;
    const char* drv = std::getenv("SDL_VIDEODRIVER");
    return drv && std::string(drv) == "offscreen";
}

// The result can be empty when no scene was asked for, so LoadStart tests it before loading.
std::string StartScene(const ash::RunOptions& o) {
    if (!o.scene.empty()) return o.scene;
    return ash::SceneManager::GetSceneNameByBuildIndex(0);
}

// Shared by the windowed, scripted and demonstration starts. False means no scene was loaded and
// the reason is already logged, so callers need only choose an exit code.
bool LoadStart(const ash::RunOptions& o) {
    std::string name = StartScene(o);
    if (name.empty()) {
        ash::Log::Error("no scene to start: the build list is empty");
        return false;
    }
    // The scene manager's log line already says what went wrong.
    return ash::SceneManager::LoadSceneNow(name, nullptr);
}

// Without a window: the demonstration script shows the game running, or the scene runs for a while.
int RunHeadlessDemo(ash::Engine& engine, const ash::RunOptions& o) {
    std::string demo = ash::files::Join(engine.assetsDir(), "scripts/demo.ash");
    // The demonstration script runs only when no scene was named, and --frames has no effect on
    // it. Its result becomes the exit code.
    if (o.scene.empty() && ash::files::Exists(demo)) return ash::ScriptRunner::RunFile(demo);
    if (!LoadStart(o)) return 1;
    // Zero frames means the default: 600 steps of 1/60 s, ten seconds of game time. A quit request
    // from the game ends the loop sooner.
    int frames = o.frames > 0 ? o.frames : 600;
    for (int i = 0; i < frames && !engine.quitRequested(); ++i) engine.Step(1.f / 60.f);
    std::cout << "ran scene '" << engine.activeScene().name() << "' for " << frames << " frames ("
              << engine.activeScene().rootCount() << " root objects)" << std::endl;
    return 0;
}

// A path names a level file; a bare name a shipped level scene.
int CheckLevel(const std::string& what) {
    // "maps/a" and "a.dl" are read as files, "Level2" as a scene.
    bool isFile = what.find('/') != std::string::npos || what.ends_with(".dl");
    std::string error;
    auto findings =
        isFile ? ash::LevelChecker::CheckFile(what, error) : ash::LevelChecker::CheckScene(what, error);
    // Tested before the findings, because an empty list after a failed load would otherwise read
    // as a level without faults. Exit codes: 2 when the check could not be done, 1 for findings, 0
    // for none.
    if (!error.empty()) {
        // Errors from the level reader already begin with the file they are about.
        std::cerr << (error.starts_with(what) ? error : what + ": " + error) << std::endl;
        return 2;
    }
    for (const auto& f : findings) std::cout << what << ": " << f.Describe() << std::endl;
    if (findings.empty()) std::cout << what << ": no faults found" << std::endl;
    return findings.empty() ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Ashvale: a first-person shooter and its automation runner"};
    // An empty name would quietly mean "the default" (the first scene, the user's data folder).
    const CLI::Validator nonEmpty(
        [](std::string& v) { return v.empty() ? std::string("must not be empty") : ""; }, "NONEMPTY");
    bool headless = false;
    std::string script, dataDir, assetsDir;
    uint32_t seed = 0;
    ash::RunOptions run;
    app.add_flag("--headless", headless, "run without a window");
    app.add_option("--script", script, "run an automation script (headless)")->check(CLI::ExistingFile);
    app.add_option("--scene", run.scene, "scene to start in (default: build index 0)")->check(nonEmpty);
    app.add_option("--seed", seed, "random seed");
    app.add_option("--data-dir", dataDir, "data folder for saves and preferences")->check(nonEmpty);
    app.add_option("--assets", assetsDir, "assets folder")->check(CLI::ExistingDirectory);
    app.add_option("--screenshot", run.screenshot, "render, write the last frame as PNG and exit")
        ->check(nonEmpty);
    app.add_option("--frames", run.frames, "frames to run (with --screenshot: before the shot)")
        ->check(CLI::NonNegativeNumber);
    app.add_option("--record-sound", run.recordSound,
                   "write the first two minutes of what the game played to this WAV file when the window closes")
        ->check(nonEmpty);
    std::string checkLevel;
    app.add_option("--check-level", checkLevel,
                   "check a level file (or a level scene by name) for faults a player would meet, and exit")
        ->check(nonEmpty);
    std::string window;
    app.add_option("--window", window, "window size in pixels, WIDTHxHEIGHT (a phone: 2400x1080)")
        ->check([](const std::string& v) -> std::string {
            // "2400x1080" reads as 2400, 'x', 1080 and leaves the stream at its end. "2400x1080p"
            // is refused because the p remains, and "300x200" because it is under the 320x240
            // minimum.
            int w = 0, h = 0;
            char x = 0;
            std::istringstream in(v);
            return (in >> w >> x >> h) && x == 'x' && in.eof() && w >= 320 && h >= 240 && w <= 8192 &&
                           h <= 8192
                       ? ""
                       : "expected WIDTHxHEIGHT, e.g. 2400x1080";
        });
    // Returns from main on a bad argument or --help, so the code below sees only values that
    // passed their checks.
    CLI11_PARSE(app, argc, argv);
    if (!window.empty()) {
        int w = 0, h = 0;
        char x = 0;
        // The option's check has already accepted this same text, so the read needs no test of its
        // own.
        std::istringstream(window) >> w >> x >> h;
        ash::Screen::SetSize(w, h);
    }
    // Both modes work without a window, so the display test and its fallback messages are passed
    // over.
    if (!script.empty() || !checkLevel.empty()) headless = true;

    const ash::WindowedRunner* windowed = ash::App::windowedRunner();
    bool useWindow = !headless && windowed && HasDisplay();
    if (!headless && !useWindow) {
        if (!windowed)
            std::cout << "This build has no window back end; running the headless demonstration."
                      << std::endl;
        else
            std::cout << "No display found; running the headless demonstration instead." << std::endl;
        // A demonstration can stand in for a windowed game but not for a picture, so this stops
        // before an engine is created.
        if (!run.screenshot.empty()) {
            std::cerr << "--screenshot needs a display (or SDL_VIDEODRIVER=offscreen)" << std::endl;
            return 2;
        }
    }

    ash::EngineConfig cfg;
    cfg.dataDir = dataDir;
    cfg.assetsDir = assetsDir;
    cfg.seed = seed;
    // Follows the decision above rather than the flag, so a missing display also gives a headless
    // engine.
    cfg.headless = !useWindow;
    ash::Engine engine(cfg);

    // The check comes first: given together with --script, it exits and the script never runs.
    if (!checkLevel.empty()) return CheckLevel(checkLevel);
    if (!script.empty()) {
        // A script gets a starting scene only when --scene names one; build index 0 is not loaded
        // for it.
        if (!run.scene.empty() && !LoadStart(run)) return 1;
        return ash::ScriptRunner::RunFile(script);
    }
    // A player's start (not a test script's): a level reached without the main menu makes its run.
    ash::LevelEngine::MakeRunWhenMissing(true);
    if (useWindow) {
        // The runner chooses when to load. The callback refers to this run object, so it must not
        // be called after main returns.
        run.loadStart = [&run] { return LoadStart(run); };
        return (*windowed)(engine, run);
    }
    return RunHeadlessDemo(engine, run);
}
