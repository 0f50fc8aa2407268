#pragma once
// The SDL window and its OpenGL context. Also made hidden for tests and benchmarks, and under
// SDL_VIDEODRIVER=offscreen where there is no display at all.
#include <memory>
#include <string>

struct SDL_Window;

namespace ash::sdl {

struct WindowOptions {
    std::string title = "Ashvale";
    int width = 1280;
    int height = 720;
    bool hidden = false;
    bool resizable = true;
    bool vsync = true;
    bool gles = false;  // OpenGL ES 3.0 instead of desktop 3.3 core
};

class SdlWindow {
  public:
    // Null with `error` when SDL or a GL 3.3 (or GLES 3) context cannot be had.
    static std::unique_ptr<SdlWindow> Create(const WindowOptions& options, std::string& error);
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    SDL_Window* window() const { return window_; }
    // Drawable size in pixels (differs from the window size on high-density screens).
    int width() const;
    int height() const;
    bool gles() const { return gles_; }
    std::string glVersion() const;
    void Swap();
    void SetVsync(bool on);

  private:
    SdlWindow() = default;
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool gles_ = false;
};

}  // namespace ash::sdl
