#include "platform/device/WindowSystem.h"

#include <memory>

namespace ash {
namespace {
WindowSystem* g_current = nullptr;

// Windowed back ends bring their own window system; headless engines get the recording one.
[[maybe_unused]] const bool g_registered =
    (Engine::RegisterSystemFactory([](Engine& e) -> std::unique_ptr<EngineSystem> {
         if (!e.config().headless) return nullptr;
         return std::make_unique<HeadlessWindowSystem>();
     }),
     true);
}  // namespace

WindowSystem::WindowSystem() {
    g_current = this;
}
WindowSystem::~WindowSystem() {
    if (g_current == this) g_current = nullptr;
}
WindowSystem* WindowSystem::Current() {
    return g_current;
}

void HeadlessWindowSystem::SetResolution(int w, int h, FullScreenMode m) {
    width = w;
    height = h;
    mode = m;
    ++resolutionChanges;
}

void HeadlessWindowSystem::SetForcedAnisotropicFiltering(bool forced) {
    anisotropicForced = forced;
}

void HeadlessWindowSystem::Quit() {
    if (Engine* e = Engine::Current()) e->Quit();
}

}  // namespace ash
