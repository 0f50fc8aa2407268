/*
 * Turns a press and drag on a stick's base into a direction vector and moves the knob to match. A
 * left press sets the held flag, and drags steer only while it is set; both go through Steer,
 * which measures the pointer against the base's current rectangle. Release and disabling both end
 * in PointerUp, which clears the flag and the vector. The floating stick adds only moving, showing
 * and hiding its base around these steps.
 */
#include "platform/ui/Joystick.h"

#include "platform/core/GameObject.h"
#include "platform/core/Registry.h"
#include "platform/core/FieldTraitsJson.h"

#include <cmath>

namespace ash {

void Joystick::ClearInput() {
    input_ = {0, 0};
    if (RectTransform* h = handle.get()) h->anchoredPosition = {0, 0};
}

void Joystick::PointerUp() {
    held_ = false;
    ClearInput();
}

void Joystick::OnPointerDown(PointerEventData& e) {
    if (e.button != PointerButton::Left) return;
    held_ = true;
    Steer(e.position);
}

void Joystick::OnDrag(PointerEventData& e) {
    if (!held_ || e.button != PointerButton::Left) return;
    Steer(e.position);
}

void Joystick::Steer(Vec2 screen) {
    RectTransform* bg = background.get();
    if (!bg) return;
    Vec2 local;
    if (!bg->ScreenPointToLocal(screen, local)) return;
    Rect r = bg->rect();
    Vec2 radius = r.size() * 0.5f;
    if (radius.x <= 0 || radius.y <= 0) return;
    // Offset from the centre in base radii, whatever the pivot: with a base 200 wide, a point 50
    // right of centre gives 0.5.
    Vec2 v = (local - r.center()) / radius;
    // The locked axis is dropped before the length is limited, so a drag to (1, 1) on a horizontal
    // stick reads 1 and not 0.71.
    if (axisOptions == AxisOptions::Horizontal) v.y = 0;
    if (axisOptions == AxisOptions::Vertical) v.x = 0;
    float len = glm::length(v);
    if (len > 1) v /= len;
    input_ = len < deadZone ? Vec2(0, 0) : v;
    // Uses v and not input_, so the knob still follows the finger inside the dead zone.
    if (RectTransform* h = handle.get()) h->anchoredPosition = v * radius * handleRange;
}

void FloatingJoystick::Start() {
    if (RectTransform* bg = background.get()) bg->gameObject().SetActive(false);
}

void FloatingJoystick::OnPointerDown(PointerEventData& e) {
    if (e.button != PointerButton::Left) return;
    // The base must be in place before the shared handling below measures against it; with a
    // centred pivot the first reading is then zero.
    if (RectTransform* bg = background.get()) {
        bg->SetScreenPosition(e.position);
        bg->gameObject().SetActive(true);
    }
    Joystick::OnPointerDown(e);
}

void FloatingJoystick::PointerUp() {
    if (RectTransform* bg = background.get()) bg->gameObject().SetActive(false);
    Joystick::PointerUp();
}

ASH_REGISTER(Joystick, Component) {
    t.Field("background", &Joystick::background);
    t.Field("handle", &Joystick::handle);
    t.Field("handleRange", &Joystick::handleRange);
    t.Field("deadZone", &Joystick::deadZone);
    t.Field("axisOptions", &Joystick::axisOptions);
    t.Method("ClearInput", &Joystick::ClearInput);
    t.Method("PointerUp", &Joystick::PointerUp);
    t.Method("Direction", &Joystick::Direction);
    t.Method("Horizontal", &Joystick::Horizontal);
    t.Method("Vertical", &Joystick::Vertical);
}

ASH_REGISTER(FixedJoystick, Joystick) {}
ASH_REGISTER(FloatingJoystick, Joystick) {}

}  // namespace ash
