/*
 * Builds the window, renderers and input, and runs the per-frame work between them. A frame goes
 * from PumpEvents, which passes SDL events to the engine's input, to RenderFrame, which draws the
 * cameras and then the interface. Cameras with a target draw into named entries of targets_, and
 * the interface looks those names up through FindTarget. SyncScreenSize keeps Screen in step with
 * the window and runs after events, before drawing and after a resolution request.
 */
#include "platform/sdl/SdlBackend.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Screen.h"
#include "platform/input/Input.h"
#include "platform/sdl/CameraViews.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/InputField.h"

#include <SDL2/SDL.h>

#include <algorithm>

namespace ash::sdl {

// The window comes first because both renderers need to know whether it uses GLES. Each failing
// step fills `error` and returns null, and the unique_ptr then destroys whatever was built.
std::unique_ptr<SdlBackend> SdlBackend::Create(const WindowOptions& options, std::string& error) {
    std::unique_ptr<SdlBackend> b(new SdlBackend());
    b->window_ = SdlWindow::Create(options, error);
    if (!b->window_) return nullptr;
    b->scene_ = std::make_unique<SceneRenderer>(b->textures_, b->window_->gles());
    if (!b->scene_->ok()) {
        error = b->scene_->error();
        return nullptr;
    }
    b->text_ = std::make_unique<TextSystem>();
    // The callback can hold a plain pointer: the backend stays at one heap address and owns the
    // renderer that calls it.
    SdlBackend* self = b.get();
    b->ui_ = std::make_unique<UiRenderer>(
        b->textures_, *b->text_, b->window_->gles(), [self](const std::string& name) {
            const RenderTarget* t = self->FindTarget(name);
            return t ? Texture{t->texture(), t->width(), t->height(), true} : Texture{};
        });
    if (!b->ui_->ok()) {
        error = b->ui_->error();
        return nullptr;
    }
    b->input_ = std::make_unique<SdlInput>();
    float dpi = 0;
    // If SDL cannot tell the density, Screen keeps the value it had.
    if (SDL_GetDisplayDPI(SDL_GetWindowDisplayIndex(b->window_->window()), &dpi, nullptr, nullptr) == 0 &&
        dpi > 0)
        Screen::SetDpi(dpi);
    SDL_StopTextInput();  // only while a text field has focus (phones show their keyboard)
    b->SyncScreenSize();
    return b;
}

// ui_ was built on text_ and textures_ and looks into targets_, so it goes before them. window_ is
// left to its member destructor, which runs after this body.
SdlBackend::~SdlBackend() {
    // GL objects go before the context does.
    ui_.reset();
    text_.reset();
    targets_.clear();
    scene_.reset();
    textures_.Clear();
}

void SdlBackend::SyncScreenSize() {
    int w = window_->width(), h = window_->height();
    // A zero size is ignored, so Screen keeps its last usable one.
    if (w > 0 && h > 0 && (w != Screen::width() || h != Screen::height())) Screen::SetSize(w, h);
}

bool SdlBackend::PumpEvents() {
    bool open = true;
    InputBackend* in = Input::Backend();
    int ww = 0, wh = 0;
    SDL_GetWindowSize(window_->window(), &ww, &wh);
    // Mouse events come in window units while the game works in drawable pixels: 1600 pixels
    // across an 800-unit window give a scale of 2.
    float scale = ww > 0 ? float(window_->width()) / ww : 1.f;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (e.type == SDL_QUIT) open = false;
        if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_CLOSE) open = false;
        if (in) input_->Handle(e, *in, scale, window_->height());
    }
    SyncScreenSize();
    // Typed text goes to a focused field; looking for one every few frames is plenty.
    if (++frame_ % 6 == 0) {
        bool want = false;
        for (const InputField* f : FindObjectsOfType<InputField>()) want = want || f->isFocused();
        // Calls SDL only when the wanted state differs from the current one.
        if (want != (SDL_IsTextInputActive() == SDL_TRUE)) {
            if (want)
                SDL_StartTextInput();
            else
                SDL_StopTextInput();
        }
    }
    return open;
}

RenderTarget& SdlBackend::Target(const std::string& name) {
    // The lookup inserts an empty pointer for a new name, which the next line fills. References
    // stay valid as other targets are added, because each target has its own allocation.
    auto& t = targets_[name];
    if (!t) t = std::make_unique<RenderTarget>();
    return *t;
}

const RenderTarget* SdlBackend::FindTarget(const std::string& name) const {
    auto it = targets_.find(name);
    return it == targets_.end() ? nullptr : it->second.get();
}

void SdlBackend::RenderFrame() {
    SyncScreenSize();
    int w = window_->width(), h = window_->height();
    stats_ = {};
    // Read each frame, so a changed setting shows at once.
    scene_->SetQuality(QualityLevels::FromPrefs());
    std::vector<CameraView> views = CollectCameraViews(w, h);
    // Targets first, so the interface can show this frame's minimap.
    std::stable_sort(views.begin(), views.end(), [](const CameraView& a, const CameraView& b) {
        // The sort is stable, so cameras keep their collected order within each group: screen A,
        // target B, screen C becomes B, A, C.
        return !a.target.empty() && b.target.empty();
    });
    // Cameras that keep what is below them (depth-only clears) start from black.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, w, h);
    glClearColor(0, 0, 0, 1);
    // glClear obeys the depth mask, so depth would not be cleared if earlier drawing had left
    // writes off.
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    const RenderView* screenView = nullptr;
    for (CameraView& v : views) {
        if (!v.target.empty()) {
            RenderTarget& t = Target(v.target);
            t.Ensure(std::max(v.targetWidth, 1), std::max(v.targetHeight, 1));
            glBindFramebuffer(GL_FRAMEBUFFER, t.framebuffer());
        } else {
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
            // The last camera drawn to the window is the one handed to the interface; with no such
            // camera it stays null. The pointer stays good because views does not change after the
            // sort.
            screenView = &v.view;
        }
        scene_->Render(v.view);
        stats_.drawCalls += scene_->stats().drawCalls;
        stats_.triangles += scene_->stats().triangles;
        stats_.culled += scene_->stats().culled;
        stats_.particles += scene_->stats().particles;
        stats_.shadowDrawCalls += scene_->stats().shadowDrawCalls;
    }
    // The last view may have left a render target bound, and the interface belongs in the window.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    ui_->Render(w, h, screenView);
    stats_.drawCalls += ui_->drawCalls();
    scene_->CollectGarbage();
}

std::vector<uint8_t> SdlBackend::ReadFrame() {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // Reads the back buffer, so it must run after RenderFrame and before Present, whose swap
    // leaves that buffer undefined.
    glReadBuffer(GL_BACK);
    return ReadPixels(window_->width(), window_->height());
}

bool SdlBackend::Screenshot(const std::string& path, std::string& error) {
    return WritePng(path, window_->width(), window_->height(), ReadFrame(), error);
}

// The size counts for windowed and exclusive modes; a full-screen window takes the desktop's size.
void SdlBackend::SetResolution(int width, int height, FullScreenMode mode) {
    SDL_Window* w = window_->window();
    switch (mode) {
        case FullScreenMode::Windowed:
            SDL_SetWindowFullscreen(w, 0);
            break;
        case FullScreenMode::FullScreenWindow:
            SDL_SetWindowFullscreen(w, SDL_WINDOW_FULLSCREEN_DESKTOP);
            break;
        case FullScreenMode::ExclusiveFullScreen: {
            // Unknown format and zero refresh rate leave those to SDL. If no mode fits, the
            // display mode set earlier remains.
            SDL_DisplayMode want{SDL_PIXELFORMAT_UNKNOWN, width, height, 0, nullptr}, got;
            if (SDL_GetClosestDisplayMode(SDL_GetWindowDisplayIndex(w), &want, &got))
                SDL_SetWindowDisplayMode(w, &got);
            SDL_SetWindowFullscreen(w, SDL_WINDOW_FULLSCREEN);
            break;
        }
    }
    // Sized only after full screen has been left, and a size that is not positive keeps the
    // current one.
    if (mode == FullScreenMode::Windowed && width > 0 && height > 0) SDL_SetWindowSize(w, width, height);
    SyncScreenSize();
}

void SdlBackend::Minimize() {
    SDL_MinimizeWindow(window_->window());
}

void SdlWindowSystem::Quit() {
    if (Engine* e = Engine::Current()) e->Quit();
}

bool SdlBrowser::OpenChecked(const std::string& url) {
    // Success means the address was handed to the system, not that a page loaded.
    if (SDL_OpenURL(url.c_str()) != 0) {
        Log::Warn("[Browser] cannot open {}: {}", url, SDL_GetError());
        return false;
    }
    Log::Info("[Browser] opened {}", url);
    return true;
}

}  // namespace ash::sdl
