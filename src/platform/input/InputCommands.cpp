// Automation commands that inject keys and axes.
#include "platform/core/NumberFormat.h"
#include "platform/core/Commands.h"
#include "platform/input/Input.h"

#include <cmath>
#include <limits>

namespace ash {

// key down|up|press NAME: "press" holds the key for one frame.
ASH_COMMAND("key", key, "key down|up|press NAME: holds, releases or presses (for one frame) a key", ctx) {
    auto& a = ctx.args;
    if (a.size() != 2 || (a[0] != "down" && a[0] != "up" && a[0] != "press"))
        return ctx.Fail("usage: key down|up|press NAME");
    KeyCode k = KeyFromName(a[1]);
    if (k == KeyCode::None) return ctx.Fail("unknown key '" + a[1] + "'");
    InputBackend* in = Input::Backend();
    if (a[0] != "up") in->KeyDown(k);
    if (a[0] == "press") {
        ctx.Step(1);
        in->KeyUp(k);
    } else if (a[0] == "up") {
        in->KeyUp(k);
    }
    ctx.Step(1);
    return true;
}

// pad down|up|press N: the gamepad's buttons 0..9, as a pad (or the desktop keys mapped onto it) presses them.
ASH_COMMAND("pad", pad, "pad down|up|press N: holds, releases or presses (for one frame) gamepad button N (0-9)",
            ctx) {
    auto& a = ctx.args;
    int button = -1;
    if (a.size() != 2 || (a[0] != "down" && a[0] != "up" && a[0] != "press"))
        return ctx.Fail("usage: pad down|up|press N");
    if (!NumberFormat::ParseInt(a[1], button) || button < 0 || button > 9)
        return ctx.Fail("no gamepad button '" + a[1] + "' (0-9)");
    InputBackend* in = Input::Backend();
    if (a[0] != "up") in->GamepadButton(button, true);
    if (a[0] == "press") ctx.Step(1);
    if (a[0] != "down") in->GamepadButton(button, false);
    ctx.Step(1);
    return true;
}

// axis NAME VALUE | axis NAME clear: holds a named axis at a value.
ASH_COMMAND("axis", axis, "axis NAME VALUE|clear: holds a named input axis at a value, or lets it go", ctx) {
    auto& a = ctx.args;
    float v = 0;
    if (a.size() != 2) return ctx.Fail("usage: axis NAME VALUE|clear");
    if (a[1] == "clear")
        v = std::numeric_limits<float>::quiet_NaN();
    else if (!NumberFormat::ParseFloat(a[1], v))
        return ctx.Fail("not a number: " + a[1]);
    Input::Backend()->OverrideAxis(a[0], v);
    ctx.Step(1);
    return true;
}

}  // namespace ash
