/*
 * Stores window requests in plain fields without opening a window; Quit is the exception and is
 * forwarded to the running engine, if there is one.
 */
#include "platform/device/WindowSystem.h"

#include "platform/core/Engine.h"

namespace ash {
void HeadlessWindowSystem::SetResolution(int w, int h, FullScreenMode m) {
    width = w;
    height = h;
    mode = m;
    // Counts calls, even when the values are unchanged.
    ++resolutionChanges;
}

void HeadlessWindowSystem::SetForcedAnisotropicFiltering(bool forced) {
    anisotropicForced = forced;
}

void HeadlessWindowSystem::Quit() {
    if (Engine* e = Engine::Current()) e->Quit();
}

}  // namespace ash
