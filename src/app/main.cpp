// The one executable: the game, the editor scene and the headless runner.
#include "platform/core/Engine.h"
#include "platform/core/Log.h"

#include <CLI/CLI.hpp>

int main(int argc, char** argv) {
    CLI::App app{"Ashvale"};
    bool headless = false;
    std::string script, scene, dataDir, assetsDir, screenshot;
    uint32_t seed = 0;
    int frames = 1;
    bool editor = false;
    app.add_flag("--headless", headless, "run without a window");
    app.add_option("--script", script, "run an automation script (implies --headless)");
    app.add_option("--scene", scene, "scene to start in");
    app.add_option("--seed", seed, "random seed");
    app.add_option("--data-dir", dataDir, "data folder for saves and preferences");
    app.add_option("--assets", assetsDir, "assets folder");
    app.add_option("--screenshot", screenshot, "render and write a PNG");
    app.add_option("--frames", frames, "frames to render before the screenshot");
    app.add_flag("--editor", editor, "start the level editor");
    CLI11_PARSE(app, argc, argv);
    ash::EngineConfig cfg;
    cfg.dataDir = dataDir;
    cfg.assetsDir = assetsDir;
    cfg.seed = seed;
    ash::Engine engine(cfg);
    for (int i = 0; i < frames; ++i) engine.Step(1.f / 60.f);
    return 0;
}
