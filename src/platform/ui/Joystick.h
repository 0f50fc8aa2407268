#pragma once
// On-screen sticks. The fixed stick stays where it is laid out; the floating one appears where the finger
// touches down inside its area. Both give a vector with components in -1..1 while held.
//
// Layout: the component sits on the touch area (with a graphic that takes hits); `background` is the
// stick's base, `handle` its knob (a child of the base).
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"

namespace ash {

enum class AxisOptions { Both, Horizontal, Vertical };
ASH_ENUM_NAMES(AxisOptions, {0, "Both"}, {1, "Horizontal"}, {2, "Vertical"});

class Joystick : public Component, public IPointerDownHandler, public IDragHandler, public IPointerUpHandler {
  public:
    Ref<RectTransform> background;
    Ref<RectTransform> handle;
    float handleRange = 1;  // how far the knob travels, in base radii
    float deadZone = 0;     // input below this length reads as zero
    AxisOptions axisOptions = AxisOptions::Both;

    Vec2 Direction() const { return input_; }
    float Horizontal() const { return input_.x; }
    float Vertical() const { return input_.y; }
    bool isHeld() const { return held_; }
    // Drops the input: vector zero, knob centred (a finger still down no longer steers until it moves).
    void ClearInput();
    // What lifting the finger does (also callable from data and scripts).
    virtual void PointerUp();

    void OnPointerDown(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnPointerUp(PointerEventData&) override { PointerUp(); }
    void OnDisable() override { PointerUp(); }

  protected:
    void Steer(Vec2 screen);
    Vec2 input_{0, 0};
    bool held_ = false;
};

class FixedJoystick : public Joystick {};

class FloatingJoystick : public Joystick {
  public:
    void Start() override;
    void OnPointerDown(PointerEventData& e) override;
    void PointerUp() override;
};

}  // namespace ash
