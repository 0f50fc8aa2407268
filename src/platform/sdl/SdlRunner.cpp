// The windowed game: registered with the executable, which calls it when there is a display.
#include "platform/core/App.h"
#include "platform/core/Engine.h"
#include "platform/core/Files.h"
#include "platform/core/Log.h"
#include "platform/core/Screen.h"
#include "platform/audio/Audio.h"
#include "platform/sdl/SdlAudio.h"
#include "platform/device/Services.h"
#include "platform/sdl/QualityProbe.h"
#include "platform/sdl/SdlBackend.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cstdlib>
#include <iostream>

namespace ash::sdl {
namespace {

int RunWindowed(Engine& engine, const RunOptions& o) {
    WindowOptions w;
    w.title = "Ashvale";
    w.width = Screen::width() > 0 ? Screen::width() : 1280;
    w.height = Screen::height() > 0 ? Screen::height() : 720;
    // A screenshot run draws a fixed number of frames as fast as it can.
    bool shot = !o.screenshot.empty();
    if (shot) setenv("SDL_AUDIODRIVER", "dummy", 0);  // pictures need no sound card
    w.vsync = !shot;
    w.hidden = shot;
    // OpenGL ES 3 instead of desktop GL, as on phones.
    if (const char* g = std::getenv("ASH_GLES")) w.gles = std::string(g) == "1";
    std::string error;
    auto backend = SdlBackend::Create(w, error);
    if (!backend) {
        std::cerr << "cannot open a window: " << error << std::endl;
        return 1;
    }
    Log::Info("window {}x{}, OpenGL {}", backend->window().width(), backend->window().height(),
              backend->window().glVersion());
    Services::Get().Install<SdlWindowSystem>(*backend);
    Services::Get().Install<SdlBrowser>();
    // The window service points into the back end, which ends with this run and before the engine.
    struct WindowRelease {
        ~WindowRelease() {
            if (Services* s = Services::Current()) s->Set(std::unique_ptr<WindowSystem>());
        }
    } windowRelease;
    // Before the first scene, so nothing of the game is in the scene yet; screenshot runs draw as stored.
    if (!shot) ChooseQualityAtFirstStart(*backend);
    if (auto* audio = engine.GetSystem<AudioSystem>()) {
        auto out = std::make_unique<SdlAudioOutput>();
        if (!o.recordSound.empty()) out->StartCapture(120);
        audio->SetOutput(std::move(out));
    }
    // The recording is written however the loop ends.
    struct SoundRecording {
        Engine& engine;
        const std::string& path;
        ~SoundRecording() {
            auto* audio = engine.GetSystem<AudioSystem>();
            auto* out = audio ? dynamic_cast<SdlAudioOutput*>(audio->output()) : nullptr;
            if (path.empty() || !out) return;
            out->StopCapture();
            std::vector<int16_t> pcm = out->Captured();
            std::string wav = AudioClip::EncodeWav(pcm, out->deviceRate(), out->deviceChannels());
            if (files::WriteAtomic(path, wav))
                Log::Info("sound: wrote {:.1f} s to {}", double(pcm.size()) / out->deviceChannels() / out->deviceRate(), path);
            else
                Log::Error("sound: cannot write {}", path);
        }
    } recording{engine, o.recordSound};
    if (o.loadStart && !o.loadStart()) return 1;

    uint64_t last = SDL_GetPerformanceCounter();
    const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
    for (int frame = 0; !engine.quitRequested(); ++frame) {
        if (!backend->PumpEvents()) break;
        float dt = 1.f / 60.f;
        uint64_t now = SDL_GetPerformanceCounter();
        if (!shot) dt = static_cast<float>((now - last) / freq);
        last = now;
        engine.Step(dt);
        backend->RenderFrame();
        if (shot && frame + 1 >= std::max(o.frames, 1)) {
            if (!backend->Screenshot(o.screenshot, error)) {
                std::cerr << error << std::endl;
                return 1;
            }
            std::cout << "wrote " << o.screenshot << " after " << frame + 1 << " frames" << std::endl;
            return 0;
        }
        backend->Present();
        if (o.frames > 0 && frame + 1 >= o.frames) break;
        // Without vertical sync the loop would spin: hold it to the target rate.
        if (SDL_GL_GetSwapInterval() == 0) {
            double spent = (SDL_GetPerformanceCounter() - now) / freq;
            double target = 1.0 / std::max(backend->targetFrameRate(), 1);
            if (spent < target) SDL_Delay(static_cast<Uint32>((target - spent) * 1000));
        }
    }
    return 0;
}

[[maybe_unused]] const bool g_registered = (App::RegisterWindowedRunner(&RunWindowed), true);

}  // namespace
}  // namespace ash::sdl
