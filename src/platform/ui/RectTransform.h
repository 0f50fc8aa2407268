#pragma once
// Interface layout: every interface object carries a RectTransform beside its Transform. The Transform
// keeps the hierarchy (and its local scale and Z rotation apply); the rectangle comes from anchors in the
// parent's rectangle, a pivot, an anchored position and a size delta, as in most retained toolkits.
//
// "Canvas space" is the local space of the root canvas: for a screen-space canvas its rectangle is
// (0, 0) .. (screen size / scale factor) with y up; for a world-space canvas it is the canvas object's own
// rectangle in its local units. Screen space is pixels, origin bottom-left.
#include "platform/core/Component.h"
#include "platform/core/Math.h"

#include <glm/mat3x3.hpp>

namespace ash {

class Canvas;

struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    Vec2 min() const { return {x, y}; }
    Vec2 max() const { return {x + width, y + height}; }
    Vec2 size() const { return {width, height}; }
    Vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    bool Contains(Vec2 p) const { return p.x >= x && p.y >= y && p.x <= x + width && p.y <= y + height; }
    bool operator==(const Rect&) const = default;
    static Rect MinMax(Vec2 mn, Vec2 mx) { return {mn.x, mn.y, mx.x - mn.x, mx.y - mn.y}; }
};

class RectTransform : public Component {
  public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 anchoredPosition{0, 0};
    Vec2 sizeDelta{100, 100};
    Vec2 pivot{0.5f, 0.5f};

    // The rectangle in local space, relative to the pivot.
    Rect rect() const;
    // This object's local space to its canvas space (2-D affine).
    glm::mat3 localToCanvas() const;
    // Axis-aligned bounds of the rectangle in canvas space.
    Rect canvasRect() const;
    // The root canvas this element belongs to, or null.
    Canvas* canvas() const;
    // Screen-space bounds (screen-space canvases; world-space canvases go through the event camera).
    Rect screenRect() const;
    Vec2 screenCenter() const;
    // A screen point in this element's local space (relative to its pivot). False when the canvas is
    // not reachable from the screen (world-space canvas without a camera, or a point off its plane).
    bool ScreenPointToLocal(Vec2 screen, Vec2& local) const;
    bool ContainsScreenPoint(Vec2 screen) const;

    // Size helpers that keep the anchors.
    void SetSizeWithCurrentAnchors(int axis, float size);
    // Moves the element so that its pivot lands on a screen point (keeps anchors and size).
    void SetScreenPosition(Vec2 screen);
    // Places the element so its rectangle covers `r`, given in its parent's local space.
    void SetRectInParent(const Rect& r);
    // The parent's rectangle in the parent's local space (the canvas rectangle at the top).
    Rect parentRect() const;
};

// A 2-D frame: a rectangle and the mapping of its local space to canvas space.
struct UiFrame {
    Rect rect;
    glm::mat3 toCanvas{1.f};
    Canvas* canvas = nullptr;
};
// The frame of any object under a canvas; objects without a RectTransform take their parent's.
UiFrame FrameOf(const GameObject* go);
// The frame of `child` given its parent's (for walks down the tree).
UiFrame ChildFrame(const UiFrame& parent, const GameObject& child);

namespace uimath {
inline Vec2 Apply(const glm::mat3& m, Vec2 p) {
    glm::vec3 r = m * glm::vec3(p, 1.f);
    return {r.x, r.y};
}
Rect Bounds(const glm::mat3& m, const Rect& r);
}  // namespace uimath

}  // namespace ash
