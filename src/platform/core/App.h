#pragma once
// How the executable hands a started engine to a window back end (the SDL one registers itself).
#include <functional>
#include <string>

namespace ash {

class Engine;

struct RunOptions {
    std::string scene;       // scene to start in ("" = build index 0)
    std::string screenshot;  // write the last frame here and exit
    int frames = 0;          // frames to run (0 = until quit)
    std::string recordSound;  // write what the mixer played here (WAV) when the window closes
    // Loads the start scene; the window back end calls it once its window and services exist.
    std::function<bool()> loadStart;
};

using WindowedRunner = std::function<int(Engine&, const RunOptions&)>;

class App {
  public:
    static void RegisterWindowedRunner(WindowedRunner r);
    static const WindowedRunner* windowedRunner();
};

}  // namespace ash
