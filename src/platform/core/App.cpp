/*
 * Holds the single window back end that can run the engine; a later registration replaces it, and
 * null means none.
 */
#include "platform/core/App.h"

namespace ash {
namespace {
WindowedRunner& Slot() {
    static WindowedRunner r;
    return r;
}
}  // namespace

void App::RegisterWindowedRunner(WindowedRunner r) {
    Slot() = std::move(r);
}
const WindowedRunner* App::windowedRunner() {
    return Slot() ? &Slot() : nullptr;
}

}  // namespace ash
