/*
 * Keeps a per-engine list of enabled canvases and converts points between screen pixels and canvas
 * units. Canvases enter and leave the list through OnEnable and OnDisable, and RootCanvases
 * filters it down to the active ones with no canvas above them. Screen-space conversions divide or
 * multiply by the scale factor, which comes from a CanvasScaler on the same object, while
 * world-space ones go through the transform and the two UiCamera hooks. GroupStateOf separately
 * combines the CanvasGroup settings found on the way up from an object.
 */
#include "platform/ui/Canvas.h"

#include "platform/audio/Audio.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Registry.h"
#include "platform/core/Screen.h"
#include "platform/core/FieldTraitsJson.h"

#include <cmath>

namespace ash {

namespace {
// Active canvases, kept by the canvases themselves so input and drawing need no scene walk.
struct CanvasList : EngineSystem {
    const char* name() const override { return "Canvases"; }
    std::vector<Ref<Canvas>> list;
};
// The comma expression yields true, so initialising this constant performs the registration during
// static initialisation.
[[maybe_unused]] const bool g_registered =
    (Engine::RegisterSystemFactory([](Engine&) { return std::make_unique<CanvasList>(); }), true);
// Sounds of a screen-space interface are heard flat; a world-space one (a monitor's screen) is a place.
[[maybe_unused]] const bool g_screenSpaceSounds = (AudioSystem::SetScreenSpaceTest([](const GameObject& go) {
                                                       // The nearest canvas is only the way in: its root
                                                       // decides, so a nested canvas's own renderMode has
                                                       // no effect here.
                                                       for (const GameObject* g = &go; g; g = g->parent())
                                                           if (auto* c = g->GetComponent<Canvas>())
                                                               return !c->rootCanvas()->worldSpace();
                                                       return false;
                                                   }),
                                                   true);
CanvasList* List() {
    Engine* e = Engine::Current();
    return e ? e->GetSystem<CanvasList>() : nullptr;
}
}  // namespace

void Canvas::OnEnable() {
    if (CanvasList* l = List()) {
        // Removing this canvas first prevents duplicates and moves a re-enabled canvas to the end,
        // which keeps the list in activation order. Dead references are swept out in the same
        // pass.
        std::erase_if(l->list, [this](const Ref<Canvas>& c) { return !c || c.get() == this; });
        l->list.emplace_back(this);
    }
}

void Canvas::OnDisable() {
    if (CanvasList* l = List())
        std::erase_if(l->list, [this](const Ref<Canvas>& c) { return !c || c.get() == this; });
}

std::vector<Canvas*> Canvas::RootCanvases() {
    std::vector<Canvas*> out;
    if (CanvasList* l = List())
        for (auto& r : l->list)
            if (Canvas* c = r.get(); c && c->isActiveAndEnabled() && c->isRootCanvas()) out.push_back(c);
    return out;
}

bool Canvas::isRootCanvas() const {
    // The search starts at the parent, and a disabled canvas above still counts, since only the
    // component's presence is tested.
    for (const GameObject* g = gameObject().parent(); g; g = g->parent())
        if (g->GetComponent<Canvas>()) return false;
    return true;
}

Canvas* Canvas::rootCanvas() const {
    Canvas* found = const_cast<Canvas*>(this);
    for (const GameObject* g = gameObject().parent(); g; g = g->parent())
        if (auto* c = g->GetComponent<Canvas>()) found = c;
    return found;
}

float Canvas::scaleFactor() const {
    if (worldSpace()) return 1;
    auto* s = GetComponent<CanvasScaler>();
    if (!s || !s->enabled()) return 1;
    float f = s->ComputeScale({static_cast<float>(Screen::width()), static_cast<float>(Screen::height())});
    // Also catches NaN, because the comparison is then false. Callers divide by this result, so it
    // must stay above zero.
    return f > 1e-6f ? f : 1;
}

Rect Canvas::rootRect() const {
    if (!worldSpace()) {
        // A 1600 x 1200 screen at scale 2 gives a root rectangle of 800 x 600 units.
        float s = scaleFactor();
        return {0, 0, static_cast<float>(Screen::width()) / s, static_cast<float>(Screen::height()) / s};
    }
    // The pivot is the origin: size 200 x 100 with pivot (0.5, 0.5) gives a rectangle starting at
    // (-100, -50).
    if (auto* rt = GetComponent<RectTransform>())
        return {-rt->pivot.x * rt->sizeDelta.x, -rt->pivot.y * rt->sizeDelta.y, rt->sizeDelta.x,
                rt->sizeDelta.y};
    return {-50, -50, 100, 100};
}

Mat4 Canvas::canvasToWorld() const {
    return transform().localToWorldMatrix();
}

bool Canvas::ScreenToCanvas(Vec2 screen, Vec2& out) const {
    if (!worldSpace()) {
        out = screen / scaleFactor();
        return true;
    }
    auto& ray = UiCamera::ScreenRay();
    Vec3 o, d;
    if (!ray || !ray(screen, o, d)) return false;
    // The ray is moved into canvas space, where the canvas is the plane z = 0. The origin takes w
    // = 1 and the direction w = 0, so translation affects only the origin.
    Mat4 inv = glm::inverse(canvasToWorld());
    Vec3 lo = Vec3(inv * glm::vec4(o, 1));
    Vec3 ld = Vec3(inv * glm::vec4(d, 0));
    // A ray parallel to the canvas never meets it, and the division below would blow up.
    if (std::fabs(ld.z) < 1e-9f) return false;
    float t = -lo.z / ld.z;
    // The plane lies behind the ray's origin.
    if (t < 0) return false;
    Vec3 p = lo + ld * t;
    out = {p.x, p.y};
    return true;
}

bool Canvas::CanvasToScreen(Vec2 p, Vec2& screen) const {
    if (!worldSpace()) {
        screen = p * scaleFactor();
        return true;
    }
    auto& w2s = UiCamera::WorldToScreen();
    if (!w2s) return false;
    return w2s(Vec3(canvasToWorld() * glm::vec4(p, 0, 1)), screen);
}

float CanvasScaler::ComputeScale(Vec2 screen) const {
    if (uiScaleMode == ScaleMode::ConstantPixelSize) return scaleFactor;
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0) return 1;
    // Blending logarithms makes doubling and halving cancel out. With a reference of 800 x 600, a
    // 1600 x 300 screen gives lw = 1 and lh = -1, so a match of 0.5 yields 2^0 = 1.
    float lw = std::log2(screen.x / referenceResolution.x);
    float lh = std::log2(screen.y / referenceResolution.y);
    return std::exp2(math::Lerp(lw, lh, math::Clamp01(matchWidthOrHeight)));
}

GroupState GroupStateOf(const GameObject* go) {
    GroupState s;
    for (const GameObject* g = go; g; g = g->parent()) {
        bool stop = false;
        for (auto* cg : g->GetComponents<CanvasGroup>()) {
            if (!cg->enabled()) continue;
            s.alpha *= cg->alpha;
            s.interactable = s.interactable && cg->interactable;
            s.blocksRaycasts = s.blocksRaycasts && cg->blocksRaycasts;
            // Only ends the climb after this object, so its own groups still apply in full. Nested
            // alphas of 0.5 and 0.5 give 0.25, or 0.5 if the inner group ignores its parents.
            stop = stop || cg->ignoreParentGroups;
        }
        if (stop) break;
    }
    return s;
}

// Returned by reference so that a caller can install the hook by assignment. It starts empty, so
// test it before calling.
std::function<bool(Vec2, Vec3&, Vec3&)>& UiCamera::ScreenRay() {
    static std::function<bool(Vec2, Vec3&, Vec3&)> f;
    return f;
}
std::function<bool(const Vec3&, Vec2&)>& UiCamera::WorldToScreen() {
    static std::function<bool(const Vec3&, Vec2&)> f;
    return f;
}

ASH_REGISTER(Canvas, Component) {
    t.Field("renderMode", &Canvas::renderMode);
    t.Field("sortingOrder", &Canvas::sortingOrder);
}

ASH_REGISTER(CanvasScaler, Component) {
    t.Field("uiScaleMode", &CanvasScaler::uiScaleMode);
    t.Field("scaleFactor", &CanvasScaler::scaleFactor);
    t.Field("referenceResolution", &CanvasScaler::referenceResolution);
    t.Field("matchWidthOrHeight", &CanvasScaler::matchWidthOrHeight);
}

ASH_REGISTER(GraphicRaycaster, Component) {
    t.Field("ignoreReversedGraphics", &GraphicRaycaster::ignoreReversedGraphics);
}

ASH_REGISTER(CanvasGroup, Component) {
    t.Field("alpha", &CanvasGroup::alpha);
    t.Field("interactable", &CanvasGroup::interactable);
    t.Field("blocksRaycasts", &CanvasGroup::blocksRaycasts);
    t.Field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);
    t.Method("SetAlpha", &CanvasGroup::SetAlpha);
    t.Method("SetInteractable", &CanvasGroup::SetInteractable);
    t.Method("SetBlocksRaycasts", &CanvasGroup::SetBlocksRaycasts);
}

}  // namespace ash
