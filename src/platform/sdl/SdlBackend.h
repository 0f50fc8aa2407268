#pragma once
// Everything the windowed game needs from SDL and OpenGL, owned in one place: the window, the scene
// and interface renderers, input and the window system the game talks to. The runner, the render
// tests and the benchmark all drive this.
#include "platform/device/Browser.h"
#include "platform/device/WindowSystem.h"
#include "platform/sdl/GlUtil.h"
#include "platform/sdl/SceneRenderer.h"
#include "platform/sdl/SdlInput.h"
#include "platform/sdl/SdlWindow.h"
#include "platform/sdl/TextSystem.h"
#include "platform/sdl/UiRenderer.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace ash::sdl {

class SdlBackend {
  public:
    static std::unique_ptr<SdlBackend> Create(const WindowOptions& options, std::string& error);
    ~SdlBackend();

    SdlWindow& window() { return *window_; }
    SceneRenderer& scene() { return *scene_; }
    UiRenderer& ui() { return *ui_; }
    TextSystem& text() { return *text_; }
    TextureCache& textures() { return textures_; }
    SdlInput& input() { return *input_; }

    // Feeds pending SDL events to the engine's input; false once the window was asked to close.
    bool PumpEvents();
    // Draws every camera (render-target cameras first) and then the interface, into the window.
    void RenderFrame();
    // The window's pixels as top-to-bottom RGBA rows.
    std::vector<uint8_t> ReadFrame();
    bool Screenshot(const std::string& path, std::string& error);
    void Present() { window_->Swap(); }

    // Drawn by cameras with a target texture; shown by interface pictures of the same name.
    RenderTarget& Target(const std::string& name);
    const RenderTarget* FindTarget(const std::string& name) const;

    // Window system requests from the game.
    void SetResolution(int width, int height, FullScreenMode mode);
    void Minimize();

    const RenderStats& lastStats() const { return stats_; }
    // Frames per second the windowed loop holds to when the display does not pace it.
    int targetFrameRate() const { return targetFrameRate_; }
    void SetTargetFrameRate(int fps) { targetFrameRate_ = fps; }

  private:
    SdlBackend() = default;
    void SyncScreenSize();
    std::unique_ptr<SdlWindow> window_;
    TextureCache textures_;
    std::unique_ptr<SceneRenderer> scene_;
    std::unique_ptr<TextSystem> text_;
    std::unique_ptr<UiRenderer> ui_;
    std::unique_ptr<SdlInput> input_;
    std::map<std::string, std::unique_ptr<RenderTarget>> targets_;
    RenderStats stats_;
    uint64_t frame_ = 0;
    int targetFrameRate_ = 60;
};

// The game's window operations on a real window.
class SdlWindowSystem : public WindowSystem {
  public:
    explicit SdlWindowSystem(SdlBackend& b) : backend_(b) {}
    void SetResolution(int width, int height, FullScreenMode mode) override {
        backend_.SetResolution(width, height, mode);
    }
    void SetForcedAnisotropicFiltering(bool forced) override { backend_.textures().SetAnisotropic(forced); }
    void SetTargetFrameRate(int fps) override { backend_.SetTargetFrameRate(fps); }
    void Minimize() override { backend_.Minimize(); }
    void Quit() override;

  private:
    SdlBackend& backend_;
};

// The desktop's browser, through SDL (which runs the desktop's opener without a shell).
class SdlBrowser : public SystemBrowser {
  protected:
    bool OpenChecked(const std::string& url) override;
};

}  // namespace ash::sdl
