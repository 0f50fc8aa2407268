/*
 * Moves a content rectangle inside a view rectangle in answer to drags, wheel steps and calls from
 * code. Each route works out a wanted anchored position and writes it through SetContentPosition,
 * which raises the change event; user input and gliding pass through Clamp first. The drag
 * handlers share dragging_ and two start points, so OnDrag does nothing until OnBeginDrag has
 * succeeded. LateUpdate samples the speed during a drag, glides afterwards, and otherwise keeps
 * the content within its limits.
 */
#include "platform/ui/ScrollRect.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Registry.h"
#include "platform/core/FieldTraitsJson.h"

#include <cmath>

namespace ash {

RectTransform* ScrollRect::view() const {
    if (RectTransform* v = viewport.get()) return v;
    return GetComponent<RectTransform>();
}

// Returns false with both outputs unwritten when a rectangle is missing or the view's transform is
// too flat to invert, so callers must test the result.
bool ScrollRect::Bounds(Rect& contentRect, Rect& viewRect) const {
    RectTransform* c = content.get();
    RectTransform* v = view();
    if (!c || !v) return false;
    UiFrame vf = FrameOf(v->gameObjectPtr());
    UiFrame cf = FrameOf(c->gameObjectPtr());
    if (std::fabs(glm::determinant(vf.toCanvas)) < 1e-12f) return false;
    contentRect = uimath::Bounds(glm::inverse(vf.toCanvas) * cf.toCanvas, cf.rect);
    viewRect = vf.rect;
    return true;
}

Vec2 ScrollRect::Clamp(Vec2 p) const {
    RectTransform* c = content.get();
    Rect cr, vr;
    if (!c || !Bounds(cr, vr)) return p;
    // The bounds were measured at the current position, so the candidate is tested by shifting
    // them by the difference.
    Vec2 shift = p - c->anchoredPosition;
    Vec2 mn = cr.min() + shift, mx = cr.max() + shift;
    for (int a = 0; a < 2; ++a) {
        if ((a == 0 && !horizontal) || (a == 1 && !vertical)) {
            p[a] = c->anchoredPosition[a];
            continue;
        }
        if (movementType == MovementType::Unrestricted) continue;
        // With a view from 0 to 100 and content 300 long, a candidate that puts mn at 20 is moved
        // by -20, and one that puts mx at 90 is moved by +10.
        float size = mx[a] - mn[a], vsize = vr.size()[a];
        float fix = 0;
        if (size <= vsize) {
            // Short content sits at the top (vertical) or the left (horizontal).
            fix = a == 1 ? vr.max().y - mx.y : vr.min().x - mn.x;
        } else if (mn[a] > vr.min()[a]) {
            fix = vr.min()[a] - mn[a];
        } else if (mx[a] < vr.max()[a]) {
            fix = vr.max()[a] - mx[a];
        }
        p[a] += fix;
    }
    return p;
}

void ScrollRect::SetContentPosition(Vec2 p) {
    RectTransform* c = content.get();
    // The early return keeps LateUpdate's repeated clamping from raising an event while nothing
    // moves.
    if (!c || c->anchoredPosition == p) return;
    c->anchoredPosition = p;
    if (gameObject().isLive()) onValueChanged.Invoke(normalizedPosition(), this);
}

Vec2 ScrollRect::normalizedPosition() const {
    Rect cr, vr;
    if (!Bounds(cr, vr)) return {0, 0};
    Vec2 out;
    for (int a = 0; a < 2; ++a) {
        // Content 300 long in a view of 100 has a range of 200; with its lower edge 50 below the
        // view's, the result is 0.25. Content that fits reports the top or the left, which is
        // where Clamp puts it.
        float range = cr.size()[a] - vr.size()[a];
        out[a] = range > 1e-4f ? (vr.min()[a] - cr.min()[a]) / range : (a == 1 ? 1.f : 0.f);
    }
    return out;
}

void ScrollRect::SetNormalizedPosition(Vec2 n) {
    RectTransform* c = content.get();
    Rect cr, vr;
    if (!c || !Bounds(cr, vr)) return;
    Vec2 p = c->anchoredPosition;
    for (int a = 0; a < 2; ++a) {
        float range = cr.size()[a] - vr.size()[a];
        if (range <= 0) continue;
        float targetMin = vr.min()[a] - math::Clamp01(n[a]) * range;
        p[a] += targetMin - cr.min()[a];
    }
    velocity_ = {0, 0};
    SetContentPosition(p);
}

void ScrollRect::SetVerticalNormalizedPosition(float v) {
    SetNormalizedPosition({normalizedPosition().x, v});
}
void ScrollRect::SetHorizontalNormalizedPosition(float v) {
    SetNormalizedPosition({v, normalizedPosition().y});
}

void ScrollRect::OnBeginDrag(PointerEventData& e) {
    RectTransform* c = content.get();
    RectTransform* v = view();
    if (e.button != PointerButton::Left || !c || !v || !isActiveAndEnabled()) return;
    // Starting from the press point includes the distance the pointer covered before the drag
    // began.
    if (!v->ScreenPointToLocal(e.pressPosition, dragStartPointer_)) return;
    dragStartContent_ = c->anchoredPosition;
    dragging_ = true;
    velocity_ = {0, 0};
}

void ScrollRect::OnDrag(PointerEventData& e) {
    RectTransform* v = view();
    if (!dragging_ || !v || !content) return;
    Vec2 local;
    if (!v->ScreenPointToLocal(e.position, local)) return;
    // Measuring from the start of the drag means a pointer that went past a limit must come back
    // the same distance before the content moves again.
    SetContentPosition(Clamp(dragStartContent_ + (local - dragStartPointer_)));
}

void ScrollRect::OnEndDrag(PointerEventData&) {
    // The velocity is kept, so LateUpdate can glide on from it.
    dragging_ = false;
}

void ScrollRect::OnScroll(PointerEventData& e) {
    RectTransform* c = content.get();
    if (!c || !isActiveAndEnabled()) return;
    Vec2 d = e.scrollDelta;
    d.y = -d.y;  // wheel away from the user shows what is above
    // With a single axis enabled the larger delta drives it: (3, 0) becomes (3, 3) on a vertical
    // list, and Clamp then discards the x part.
    if (vertical && !horizontal && std::fabs(d.x) > std::fabs(d.y)) d.y = d.x;
    if (horizontal && !vertical && std::fabs(d.y) > std::fabs(d.x)) d.x = d.y;
    velocity_ = {0, 0};
    SetContentPosition(Clamp(c->anchoredPosition + d * scrollSensitivity));
}

void ScrollRect::LateUpdate() {
    RectTransform* c = content.get();
    if (!c) return;
    float dt = Time::unscaledDeltaTime();
    if (dt <= 0) return;
    if (dragging_) {
        if (lastKnown_) {
            Vec2 v = (c->anchoredPosition - lastPosition_) / dt;
            // Blending evens out jerky samples: a frame of 0.02 s gives the new one a weight of
            // 0.2, and from 0.1 s on it replaces the old speed.
            velocity_ = glm::mix(velocity_, v, std::min(1.f, dt * 10));
        }
    } else if (inertia && velocity_ != Vec2(0, 0)) {
        // Raising the rate to the power dt makes the decay over one second the same at any frame
        // rate.
        velocity_ *= std::pow(decelerationRate, dt);
        if (glm::length(velocity_) < 1) velocity_ = {0, 0};
        Vec2 target = c->anchoredPosition + velocity_ * dt;
        Vec2 clamped = Clamp(target);
        for (int a = 0; a < 2; ++a)
            if (clamped[a] != target[a]) velocity_[a] = 0;
        SetContentPosition(clamped);
    } else if (movementType != MovementType::Unrestricted) {
        // Keep the content inside when it or the view changed size.
        SetContentPosition(Clamp(c->anchoredPosition));
    }
    // Recorded outside drags too, so the first sample of a drag has a recent position to compare
    // with.
    lastPosition_ = c->anchoredPosition;
    lastKnown_ = true;
}

ASH_REGISTER(ScrollRect, Component) {
    t.Field("content", &ScrollRect::content);
    t.Field("viewport", &ScrollRect::viewport);
    t.Field("horizontal", &ScrollRect::horizontal);
    t.Field("vertical", &ScrollRect::vertical);
    t.Field("movementType", &ScrollRect::movementType);
    t.Field("inertia", &ScrollRect::inertia);
    t.Field("decelerationRate", &ScrollRect::decelerationRate);
    t.Field("scrollSensitivity", &ScrollRect::scrollSensitivity);
    t.Field("onValueChanged", &ScrollRect::onValueChanged);
    t.Method("verticalNormalizedPosition", &ScrollRect::verticalNormalizedPosition);
    t.Method("SetVerticalNormalizedPosition", &ScrollRect::SetVerticalNormalizedPosition);
    t.Method("horizontalNormalizedPosition", &ScrollRect::horizontalNormalizedPosition);
    t.Method("SetHorizontalNormalizedPosition", &ScrollRect::SetHorizontalNormalizedPosition);
    t.Method("StopMovement", &ScrollRect::StopMovement);
}

}  // namespace ash
