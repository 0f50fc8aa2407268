// Automation commands for scenes and templates.
#include "platform/content/Content.h"
#include "platform/content/SceneManager.h"
#include "platform/core/Commands.h"
#include "platform/core/FieldTraits.h"

namespace ash {

// Starts an asynchronous load and steps frames until its operation is done, for up to 60 seconds.
// Giving up on the wait does not abandon the load.
ASH_COMMAND("scene", scene, "scene NAME: loads a scene, waits until it runs and lets it start", ctx) {
    if (ctx.args.size() != 1) return ctx.Fail("usage: scene NAME");
    auto op = SceneManager::LoadSceneAsync(ctx.args[0]);
    bool done = ctx.StepUntil([&] { return op->isDone(); }, 60.f);
    // A failed load also counts as done, so the error is looked at before `done`; a timeout shows
    // up as neither failed nor done.
    if (op->failed()) return ctx.Fail("scene '" + ctx.args[0] + "' failed to load: " + op->error());
    if (!done) return ctx.Fail("scene '" + ctx.args[0] + "' still loading after 60 s");
    ctx.Step(1);  // let it start
    return true;
}

ASH_COMMAND(
    "spawn", spawn,
    "spawn TEMPLATE [PARENT] [X|Y|Z]: creates an object from a template (under PARENT, at a world point)",
    ctx) {
    auto& a = ctx.args;
    if (a.empty() || a.size() > 3) return ctx.Fail("usage: spawn TEMPLATE [PARENT] [X|Y|Z]");
    if (!Content::HasTemplate(a[0])) return ctx.Fail("no template '" + a[0] + "'");
    GameObject* parent = nullptr;
    Vec3 at{0, 0, 0};
    bool placed = false;
    // Arguments are told apart by their form, so parent and point may come in either order: `spawn
    // Crate 1|2|3 /Room` equals `spawn Crate /Room 1|2|3`. With two of the same kind, the later
    // one wins.
    for (size_t i = 1; i < a.size(); ++i) {
        std::string err;
        if (!a[i].empty() && a[i].front() == '/') {
            if (!(parent = ctx.Object(a[i]))) return false;
        } else if (FieldTraits<Vec3>::FromString(a[i], at, err)) {
            placed = true;
        } else {
            return ctx.Fail("'" + a[i] + "' is neither an object path nor a point X|Y|Z");
        }
    }
    // The origin in `at` is only a starting value, so without a point the overload that takes no
    // position is used.
    GameObject* go = placed ? Content::Instantiate(a[0], at, math::Euler(Vec3(0)), parent)
                            : Content::Instantiate(a[0], parent);
    if (!go) return ctx.Fail("template '" + a[0] + "' could not be built (see the log)");
    ctx.Print("spawn " + a[0] + " = " + go->Path());
    ctx.Step(1);  // its start-up runs in the next frame
    return true;
}

}  // namespace ash
