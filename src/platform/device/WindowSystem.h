#pragma once
// The program's window: render resolution, full-screen mode, texture filtering, minimise and quit.
// The headless back end records what was asked; a windowed back end installs its own in the Services hub.

#include <string>

namespace ash {

enum class FullScreenMode { Windowed, FullScreenWindow, ExclusiveFullScreen };

class WindowSystem {
  public:
    virtual ~WindowSystem() = default;

    virtual void SetResolution(int width, int height, FullScreenMode mode) = 0;
    // Forces anisotropic texture filtering on every texture (true) or leaves it to each texture (false).
    virtual void SetForcedAnisotropicFiltering(bool forced) = 0;
    // Frames a second the game asks for when the display does not pace it.
    virtual void SetTargetFrameRate(int fps) = 0;
    virtual void Minimize() = 0;
    virtual void Quit() = 0;
};

// No window: remembers the last request of each kind so tests and scripts can read it.
class HeadlessWindowSystem : public WindowSystem {
  public:
    void SetResolution(int width, int height, FullScreenMode mode) override;
    void SetForcedAnisotropicFiltering(bool forced) override;
    void SetTargetFrameRate(int fps) override { targetFrameRate = fps; }
    void Minimize() override { ++minimizeCount; }
    void Quit() override;

    int width = 0;
    int height = 0;
    FullScreenMode mode = FullScreenMode::Windowed;
    bool anisotropicForced = false;
    int targetFrameRate = 60;
    int resolutionChanges = 0;
    int minimizeCount = 0;
};

}  // namespace ash
