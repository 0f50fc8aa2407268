/*
 * Works out rectangles and 2-D mappings from anchors, on demand. FrameOf climbs to the root
 * canvas, or to the whole screen if there is none, and ChildFrame applies one object's anchors,
 * pivot, scale and rotation on the way back down. Nothing is cached, so a changed field shows in
 * the next query, and each query costs a walk up the parents. Screen queries add the canvas's own
 * conversion, and the setters solve the same anchor formula backwards.
 */
#include "platform/ui/RectTransform.h"

#include "platform/core/GameObject.h"
#include "platform/core/Registry.h"
#include "platform/core/Screen.h"
#include "platform/ui/Canvas.h"
#include "platform/core/FieldTraitsJson.h"

#include <algorithm>
#include <cmath>

namespace ash {

namespace uimath {
// Uses all four corners, since after a rotation any of them can be the outermost.
Rect Bounds(const glm::mat3& m, const Rect& r) {
    Vec2 c[4] = {Apply(m, r.min()), Apply(m, {r.x + r.width, r.y}), Apply(m, r.max()),
                 Apply(m, {r.x, r.y + r.height})};
    Vec2 mn = c[0], mx = c[0];
    for (auto& p : c) {
        mn = glm::min(mn, p);
        mx = glm::max(mx, p);
    }
    return Rect::MinMax(mn, mx);
}
}  // namespace uimath

namespace {
// Scales, then rotates about Z, then moves the pivot into place; the pivot is the local origin, so
// it stays put under scale and rotation.
glm::mat3 LocalMatrix(const GameObject& go, Vec2 pivotPos) {
    const Transform& t = go.transform();
    Vec3 s = t.localScale();
    float a = t.localEulerAngles().z * math::kDeg2Rad;
    float c = std::cos(a), sn = std::sin(a);
    // Column-major: columns are the images of the x and y axes, then the translation.
    return glm::mat3(glm::vec3(c * s.x, sn * s.x, 0), glm::vec3(-sn * s.y, c * s.y, 0),
                     glm::vec3(pivotPos, 1));
}

// Gives the point that anchoredPosition is measured from, and the size through the last argument.
// With a parent from 0 to 400, anchors 0.25 and 0.75, sizeDelta 20 and pivot 0.5, the anchors lie
// at 100 and 300, the size is 220 and the point is 200.
Vec2 AnchorRef(const RectTransform& rt, const Rect& parent, Vec2& size) {
    Vec2 amin = parent.min() + rt.anchorMin * parent.size();
    Vec2 amax = parent.min() + rt.anchorMax * parent.size();
    size = (amax - amin) + rt.sizeDelta;
    return amin + (amax - amin) * rt.pivot;
}
}  // namespace

UiFrame FrameOf(const GameObject* go) {
    // Above the top object the frame is the screen with an identity mapping and no canvas, so
    // canvas space is then plain pixels.
    if (!go) {
        UiFrame f;
        f.rect = {0, 0, static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
        return f;
    }
    if (auto* c = go->GetComponent<Canvas>(); c && c->isRootCanvas()) {
        UiFrame f;
        f.canvas = c;
        f.rect = c->rootRect();
        return f;
    }
    return ChildFrame(FrameOf(go->parent()), *go);
}

UiFrame ChildFrame(const UiFrame& pf, const GameObject& go) {
    auto* rt = go.GetComponent<RectTransform>();
    // The parent's frame passes through unchanged, so the scale and rotation of an object without
    // a RectTransform have no effect here.
    if (!rt) return pf;
    Vec2 size;
    Vec2 pivotPos = AnchorRef(*rt, pf.rect, size) + rt->anchoredPosition;
    UiFrame f;
    f.canvas = pf.canvas;
    // Puts the pivot at the origin: width 100 with pivot 0.5 spans -50 to 50.
    f.rect = {-rt->pivot.x * size.x, -rt->pivot.y * size.y, size.x, size.y};
    f.toCanvas = pf.toCanvas * LocalMatrix(go, pivotPos);
    return f;
}

Rect RectTransform::rect() const {
    return FrameOf(gameObjectPtr()).rect;
}
glm::mat3 RectTransform::localToCanvas() const {
    return FrameOf(gameObjectPtr()).toCanvas;
}
Rect RectTransform::canvasRect() const {
    UiFrame f = FrameOf(gameObjectPtr());
    return uimath::Bounds(f.toCanvas, f.rect);
}

Canvas* RectTransform::canvas() const {
    Canvas* found = nullptr;
    // Does not stop at the first canvas, so the topmost one wins over nested ones.
    for (const GameObject* g = gameObjectPtr(); g; g = g->parent())
        if (auto* c = g->GetComponent<Canvas>()) found = c;
    return found;
}

Rect RectTransform::parentRect() const {
    if (auto* c = gameObject().GetComponent<Canvas>(); c && c->isRootCanvas()) return c->rootRect();
    return FrameOf(gameObject().parent()).rect;
}

Rect RectTransform::screenRect() const {
    UiFrame f = FrameOf(gameObjectPtr());
    if (!f.canvas) return uimath::Bounds(f.toCanvas, f.rect);
    Vec2 c[4] = {f.rect.min(),
                 {f.rect.x + f.rect.width, f.rect.y},
                 f.rect.max(),
                 {f.rect.x, f.rect.y + f.rect.height}};
    Vec2 mn(1e30f), mx(-1e30f);
    for (auto& p : c) {
        Vec2 s;
        // A single corner that cannot be converted makes the whole result an empty rectangle.
        if (!f.canvas->CanvasToScreen(uimath::Apply(f.toCanvas, p), s)) return {};
        mn = glm::min(mn, s);
        mx = glm::max(mx, s);
    }
    return Rect::MinMax(mn, mx);
}

Vec2 RectTransform::screenCenter() const {
    UiFrame f = FrameOf(gameObjectPtr());
    Vec2 p = uimath::Apply(f.toCanvas, f.rect.center()), s = p;
    if (f.canvas) f.canvas->CanvasToScreen(p, s);
    return s;
}

bool RectTransform::ScreenPointToLocal(Vec2 screen, Vec2& local) const {
    UiFrame f = FrameOf(gameObjectPtr());
    Vec2 cp = screen;
    if (f.canvas && !f.canvas->ScreenToCanvas(screen, cp)) return false;
    float det = glm::determinant(f.toCanvas);
    // A scale of zero on either axis leaves no inverse. The output is written only on success.
    if (std::fabs(det) < 1e-12f) return false;
    local = uimath::Apply(glm::inverse(f.toCanvas), cp);
    return true;
}

bool RectTransform::ContainsScreenPoint(Vec2 screen) const {
    Vec2 l;
    // Tested in local space, so a rotated element is hit by its true shape and not by its screen
    // bounds.
    return ScreenPointToLocal(screen, l) && rect().Contains(l);
}

void RectTransform::SetSizeWithCurrentAnchors(int axis, float size) {
    if (axis < 0 || axis > 1) return;
    Rect p = parentRect();
    // Solves the size formula for sizeDelta: in a parent 400 wide with anchors 0 and 1, a width of
    // 300 needs -100.
    sizeDelta[axis] = size - p.size()[axis] * (anchorMax[axis] - anchorMin[axis]);
}

void RectTransform::SetScreenPosition(Vec2 screen) {
    UiFrame pf = FrameOf(gameObject().parent());
    Vec2 cp = screen;
    if (pf.canvas && !pf.canvas->ScreenToCanvas(screen, cp)) return;
    if (std::fabs(glm::determinant(pf.toCanvas)) < 1e-12f) return;
    Vec2 inParent = uimath::Apply(glm::inverse(pf.toCanvas), cp);
    Vec2 size;
    // AnchorRef leaves anchoredPosition out, so the difference is exactly the value to store; the
    // size it returns is not needed.
    anchoredPosition = inParent - AnchorRef(*this, pf.rect, size);
}

void RectTransform::SetRectInParent(const Rect& r) {
    Rect p = parentRect();
    // Both anchors go to the parent's lower-left corner, so sizeDelta becomes the full size. For r
    // at x = 10 and 100 wide, pivot 0.5 and a parent starting at -200, the position is 10 + 50 +
    // 200 = 260.
    anchorMin = anchorMax = {0, 0};
    sizeDelta = r.size();
    anchoredPosition = r.min() + pivot * r.size() - p.min();
}

// Only the inputs are registered; rectangles are derived from them and have no field.
ASH_REGISTER(RectTransform, Component) {
    t.Field("anchorMin", &RectTransform::anchorMin);
    t.Field("anchorMax", &RectTransform::anchorMax);
    t.Field("anchoredPosition", &RectTransform::anchoredPosition);
    t.Field("sizeDelta", &RectTransform::sizeDelta);
    t.Field("pivot", &RectTransform::pivot);
}

}  // namespace ash
