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
