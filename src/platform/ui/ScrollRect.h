#pragma once
// A scrolling view: `content` moves inside `viewport` (default: this object) by drag and wheel,
// clamped so the content never leaves the view, with optional inertia.
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ValueCallList.h"

namespace ash {

// Elastic scrolls like Clamped (no spring back).
enum class MovementType { Unrestricted, Clamped, Elastic };
ASH_ENUM_NAMES(MovementType, {0, "Unrestricted"}, {1, "Clamped"}, {2, "Elastic"});

class ScrollRect : public Component,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
  public:
    Ref<RectTransform> content;
    Ref<RectTransform> viewport;
    bool horizontal = true;
    bool vertical = true;
    MovementType movementType = MovementType::Clamped;
    bool inertia = true;
    float decelerationRate = 0.135f;  // velocity kept per second
    float scrollSensitivity = 20;     // canvas units per wheel step
    ValueCallList<Vec2> onValueChanged;

    // 0..1 per axis: x 0 = left edge shown, y 1 = top edge shown.
    Vec2 normalizedPosition() const;
    void SetNormalizedPosition(Vec2 p);
    float verticalNormalizedPosition() const { return normalizedPosition().y; }
    void SetVerticalNormalizedPosition(float v);
    float horizontalNormalizedPosition() const { return normalizedPosition().x; }
    void SetHorizontalNormalizedPosition(float v);
    Vec2 velocity() const { return velocity_; }
    void StopMovement() { velocity_ = {0, 0}; }

    void OnInitializePotentialDrag(PointerEventData&) override { velocity_ = {0, 0}; }
    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnEndDrag(PointerEventData& e) override;
    void OnScroll(PointerEventData& e) override;
    void LateUpdate() override;

  private:
    RectTransform* view() const;
    // Content bounds and view bounds in the view's local space.
    bool Bounds(Rect& contentRect, Rect& viewRect) const;
    void SetContentPosition(Vec2 p);
    Vec2 Clamp(Vec2 p) const;
    bool dragging_ = false;
    Vec2 dragStartPointer_{0, 0}, dragStartContent_{0, 0};
    Vec2 velocity_{0, 0}, lastPosition_{0, 0};
    bool lastKnown_ = false;
};

}  // namespace ash
