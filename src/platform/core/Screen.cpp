/*
 * Holds the screen's size and dpi in file-level variables; SetSize keeps the old value of a
 * dimension not above zero.
 */
#include "platform/core/Screen.h"

namespace ash {
namespace {
int g_w = 1280, g_h = 720;
float g_dpi = 96;
}  // namespace
int Screen::width() {
    return g_w;
}
int Screen::height() {
    return g_h;
}
float Screen::dpi() {
    return g_dpi;
}
void Screen::SetSize(int w, int h) {
    if (w > 0) g_w = w;
    if (h > 0) g_h = h;
}
void Screen::SetDpi(float d) {
    g_dpi = d;
}
}  // namespace ash
