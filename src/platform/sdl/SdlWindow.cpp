/*
 * Opens a window with its OpenGL context and holds both, with one use of SDL's video subsystem,
 * until the object is destroyed. Creation runs in a fixed order: subsystem, context attributes,
 * window, context, version check, swap interval. A step that fails fills the error text and
 * returns null, and the destructor undoes what was already made.
 */
#include "platform/sdl/SdlWindow.h"

#include <SDL2/SDL.h>
#include <epoxy/gl.h>

namespace ash::sdl {

namespace {
// SDL keeps a count of subsystem users, so windows created by tests one after another each take and
// release the video subsystem.
bool InitVideo(std::string& error) {
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    // With both hints at 0 SDL makes no mouse events from touches and no touches from the mouse,
    // so one press does not arrive twice.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("SDL video: ") + SDL_GetError();
        return false;
    }
    return true;
}
}  // namespace

std::unique_ptr<SdlWindow> SdlWindow::Create(const WindowOptions& o, std::string& error) {
    if (!InitVideo(error)) return nullptr;
    // Made right after the subsystem was taken, so each early return below releases it through the
    // destructor.
    std::unique_ptr<SdlWindow> w(new SdlWindow());
    // The attributes are global to SDL and outlive a window; they must be set before the window is
    // created.
    SDL_GL_ResetAttributes();
    if (o.gles) {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    } else {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    }
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (o.hidden) flags |= SDL_WINDOW_HIDDEN;
    if (o.resizable) flags |= SDL_WINDOW_RESIZABLE;
    w->window_ = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, o.width,
                                  o.height, flags);
    if (!w->window_) {
        error = std::string("SDL window: ") + SDL_GetError();
        return nullptr;
    }
    w->context_ = SDL_GL_CreateContext(w->window_);
    if (!w->context_) {
        error = std::string("OpenGL context: ") + SDL_GetError();
        return nullptr;
    }
    w->gles_ = o.gles;
    // Needs the context made current just above. The version is ten times major plus minor: 33 /
    // 10 = 3 passes, 21 / 10 = 2 is refused.
    int major = epoxy_gl_version() / 10;
    if (major < 3) {
        error = "OpenGL 3.3 or GLES 3 is needed, got " + w->glVersion();
        return nullptr;
    }
    w->SetVsync(o.vsync);
    return w;
}

SdlWindow::~SdlWindow() {
    // The context goes before its window and the subsystem last; after a failed creation either
    // pointer may be null.
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

int SdlWindow::width() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return w;
}

int SdlWindow::height() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return h;
}

std::string SdlWindow::glVersion() const {
    const GLubyte* v = glGetString(GL_VERSION);
    const GLubyte* r = glGetString(GL_RENDERER);
    return std::string(v ? reinterpret_cast<const char*>(v) : "?") + " (" +
           (r ? reinterpret_cast<const char*>(r) : "?") + ")";
}

void SdlWindow::Swap() {
    SDL_GL_SwapWindow(window_);
}

void SdlWindow::SetVsync(bool on) {
    SDL_GL_SetSwapInterval(on ? 1 : 0);
}

}  // namespace ash::sdl
