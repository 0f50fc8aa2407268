// Automation commands for the interface: pointer actions through the real routing, and what texts
// and objects show.
#include "platform/core/NumberFormat.h"
#include "platform/core/Commands.h"
#include "platform/input/Input.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/InputField.h"

namespace ash {

namespace {
// Scripts touch with one finger unless they ask for the mouse.
struct Pointer {
    bool mouse = false;
    void Down(Vec2 p) const {
        auto* in = Input::Backend();
        if (mouse) {
            in->MouseMove(p);
            in->MouseButton(0, true);
        } else {
            in->TouchDown(0, p);
        }
    }
    void Move(Vec2 p) const {
        auto* in = Input::Backend();
        if (mouse)
            in->MouseMove(p);
        else
            in->TouchMove(0, p);
    }
    void Up(Vec2 p) const {
        auto* in = Input::Backend();
        if (mouse) {
            in->MouseMove(p);
            in->MouseButton(0, false);
        } else {
            in->TouchUp(0, p);
        }
    }
};

bool TakeMouseFlag(std::vector<std::string>& args) {
    if (!args.empty() && args.back() == "mouse") {
        args.pop_back();
        return true;
    }
    return false;
}

bool Inside(const GameObject* g, const GameObject* root) {
    for (; g; g = g->parent())
        if (g == root) return true;
    return false;
}

bool ParsePoint(const std::string& x, const std::string& y, Vec2& p) {
    return NumberFormat::ParseFloat(x, p.x) && NumberFormat::ParseFloat(y, p.y);
}

std::string Where(Vec2 p) {
    return "(" + NumberFormat::Invariant(p.x) + ", " + NumberFormat::Invariant(p.y) + ")";
}

// Whether a press at the point reaches anything: an interface element, or an object of the world.
bool LandsOnSomething(Vec2 p) {
    EventSystem::RunLayout();
    if (EventSystem::RaycastUI(p)) return true;
    auto& pick = EventSystem::Picker();
    return pick && pick(p);
}

// The text an element shows: a Text's, or an input field's.
bool TextOf(GameObject* g, std::string& out) {
    if (auto* t = g->GetComponent<Text>()) {
        out = t->text;
        return true;
    }
    if (auto* f = g->GetComponent<InputField>()) {
        out = f->text();
        return true;
    }
    return false;
}
}  // namespace

// click PATH [mouse]: press and release at the element's centre; whatever is on top there gets it.
ASH_COMMAND("click", click,
            "click PATH [mouse]: presses and releases at the centre of an element; fails when nothing takes "
            "the pointer there",
            ctx) {
    Pointer ptr{TakeMouseFlag(ctx.args)};
    if (ctx.args.size() != 1) return ctx.Fail("usage: click PATH [mouse]");
    GameObject* g = ctx.Object(ctx.args[0]);
    if (!g) return false;
    if (!g->activeInHierarchy()) return ctx.Fail(ctx.args[0] + " is not active");
    auto* rt = g->GetComponent<RectTransform>();
    if (!rt) return ctx.Fail(ctx.args[0] + " is not an interface element");
    Canvas* canvas = rt->canvas();
    if (!canvas) return ctx.Fail(ctx.args[0] + " is not under a canvas");
    if (canvas->worldSpace() && !UiCamera::WorldToScreen())
        return ctx.Fail(ctx.args[0] + " is on a world-space canvas and there is no camera");
    EventSystem::RunLayout();
    Vec2 p = rt->screenCenter();
    GameObject* top = EventSystem::RaycastUI(p);
    // A press that reaches no element cannot test the element, so it fails rather than passing silently.
    if (!top)
        return ctx.Fail("the pointer landed on nothing at " + Where(p) +
                        ": no element takes the pointer there");
    ptr.Down(p);
    ctx.Step(1);
    ptr.Up(p);
    ctx.Step(1);
    if (!Inside(top, g)) ctx.Print("click " + ctx.args[0] + ": the pointer landed on " + top->Path());
    return true;
}

// tap X Y [mouse]: a press and release at a screen point (pixels, origin bottom-left).
ASH_COMMAND("tap", tap,
            "tap X Y [mouse]: presses and releases at a screen point (pixels, origin bottom-left); fails "
            "when nothing is there",
            ctx) {
    Pointer ptr{TakeMouseFlag(ctx.args)};
    Vec2 p;
    if (ctx.args.size() != 2 || !ParsePoint(ctx.args[0], ctx.args[1], p))
        return ctx.Fail("usage: tap X Y [mouse]");
    if (!LandsOnSomething(p)) return ctx.Fail("the pointer landed on nothing at " + Where(p));
    ptr.Down(p);
    ctx.Step(1);
    ptr.Up(p);
    ctx.Step(1);
    return true;
}

// drag X1 Y1 X2 Y2 [FRAMES] [mouse]: press, move in even steps over FRAMES frames (default 10), release.
ASH_COMMAND("drag", drag,
            "drag X1 Y1 X2 Y2 [FRAMES] [mouse]: presses, moves over FRAMES frames (default 10), releases; "
            "fails when the press lands on nothing",
            ctx) {
    Pointer ptr{TakeMouseFlag(ctx.args)};
    auto& a = ctx.args;
    Vec2 from, to;
    int frames = 10;
    if ((a.size() != 4 && a.size() != 5) || !ParsePoint(a[0], a[1], from) || !ParsePoint(a[2], a[3], to) ||
        (a.size() == 5 && (!NumberFormat::ParseInt(a[4], frames) || frames < 1)))
        return ctx.Fail("usage: drag X1 Y1 X2 Y2 [FRAMES] [mouse]");
    if (!LandsOnSomething(from)) return ctx.Fail("the drag starts on nothing at " + Where(from));
    ptr.Down(from);
    ctx.Step(1);
    for (int i = 1; i <= frames; ++i) {
        ptr.Move(glm::mix(from, to, static_cast<float>(i) / static_cast<float>(frames)));
        ctx.Step(1);
    }
    ptr.Up(to);
    ctx.Step(1);
    return true;
}

// type "TEXT": typed characters for the focused input field.
ASH_COMMAND("type", type,
            "type \"TEXT\": types characters into the focused input field; fails when none has the focus",
            ctx) {
    if (ctx.args.size() != 1) return ctx.Fail("usage: type \"TEXT\"");
    bool focused = false;
    for (InputField* f : FindObjectsOfType<InputField>())
        focused = focused || (f->isActiveAndEnabled() && f->isFocused());
    if (!focused) return ctx.Fail("no input field has the focus: the typed text would go nowhere");
    Input::Backend()->Text(ctx.args[0]);
    ctx.Step(1);
    return true;
}

ASH_COMMAND("text", text, "text PATH: prints the text an element shows", ctx) {
    if (ctx.args.size() != 1) return ctx.Fail("usage: text PATH");
    GameObject* g = ctx.Object(ctx.args[0]);
    if (!g) return false;
    std::string t;
    if (!TextOf(g, t)) return ctx.Fail(ctx.args[0] + " has no Text");
    ctx.Print(ctx.args[0] + " text = " + t);
    return true;
}

ASH_COMMAND("expect-text", expect_text, "expect-text PATH OP VALUE: checks the text an element shows", ctx) {
    if (ctx.args.size() != 3) return ctx.Fail("usage: expect-text PATH OP VALUE");
    GameObject* g = ctx.Object(ctx.args[0]);
    if (!g) return false;
    std::string t;
    if (!TextOf(g, t)) return ctx.Fail(ctx.args[0] + " has no Text");
    return ctx.ExpectCompare(t, ctx.args[1], ctx.args[2]);
}

}  // namespace ash
