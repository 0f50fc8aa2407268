/*
 * Declares controls that take pointer, selection and submit events through handler interfaces and
 * show their state through one shared base. Plain settings are public fields, while values with
 * rules, such as a toggle's state or a slider's limits, are private behind setters. A toggle and
 * its group refer to each other, and the toggle, as a friend, maintains the group's list.
 */
#pragma once
// Interactive controls: the common base (interactable flag, colour tint by state), buttons, toggles and
// sliders.
#include "platform/core/CallList.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/ValueCallList.h"

#include <vector>

namespace ash {

enum class Transition { None, ColorTint };
// The numbers tie enumerator values to names, so reordering the enum without changing this table
// would mislabel them.
ASH_ENUM_NAMES(Transition, {0, "None"}, {1, "ColorTint"});
// Whether the keyboard focus reaches a control (on-screen game controls are for fingers only).
enum class Navigation { None, Automatic };
ASH_ENUM_NAMES(Navigation, {0, "None"}, {1, "Automatic"});

class Selectable : public Component,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public ISelectHandler,
                   public IDeselectHandler,
                   public INavigable {
  public:
    bool interactable = true;
    Transition transition = Transition::ColorTint;
    Navigation navigation = Navigation::Automatic;
    Ref<Graphic> targetGraphic;  // default: the graphic on this object
    Color normalColor{1, 1, 1, 1};
    Color highlightedColor{0.96f, 0.96f, 0.96f, 1};
    Color pressedColor{0.784f, 0.784f, 0.784f, 1};
    Color selectedColor{0.96f, 0.96f, 0.96f, 1};
    Color disabledColor{0.784f, 0.784f, 0.784f, 0.502f};
    // Scales alpha as well as the colour channels, so 0.5 also halves the opacity.
    float colorMultiplier = 1;

    // Its own flag and every transparency group above it allow interaction.
    bool IsInteractable() const;
    // Both flags are needed, because leaving the control clears only pointerInside_ while the
    // button may still be held.
    bool IsPressed() const { return pointerDown_ && pointerInside_; }
    bool IsHighlighted() const { return pointerInside_; }
    // Does not touch the tint itself; the next LateUpdate picks the change up.
    void SetInteractable(bool v) { interactable = v; }
    bool IsNavigable() const override { return navigation != Navigation::None && IsInteractable(); }

    void Awake() override;
    void OnEnable() override { UpdateTint(); }
    void OnDisable() override;
    // Recomputed every frame because the colours, the flag and the groups above can change without
    // any call to this object.
    void LateUpdate() override { UpdateTint(); }

    void OnPointerEnter(PointerEventData&) override;
    void OnPointerExit(PointerEventData&) override;
    void OnPointerDown(PointerEventData&) override;
    void OnPointerUp(PointerEventData&) override;
    void OnSelect() override;
    void OnDeselect() override;

  protected:
    void UpdateTint();
    // Set by the event handlers and cleared together when the control is disabled.
    bool pointerInside_ = false, pointerDown_ = false, selected_ = false;
};

// A left click and a submit both end in Press, so the two cannot differ in what they allow.
class Button : public Selectable, public IPointerClickHandler, public ISubmitHandler {
  public:
    CallList onClick;
    void OnPointerClick(PointerEventData& e) override;
    void OnSubmit() override { Press(); }
    // A click from code: runs onClick when active and interactable.
    void Press();
};

// Marks a button as its window's way back: Escape in that window presses it.
class CancelButton : public Component, public ICancelHandler {
  public:
    void OnCancel() override;
};

// Declared ahead because the group holds references to toggles and a toggle holds one to its
// group.
class Toggle;
class ToggleGroup : public Component {
  public:
    // While false, the last toggle that is on refuses to go off, except through SetAllTogglesOff.
    bool allowSwitchOff = false;
    bool AnyTogglesOn() const;
    std::vector<Toggle*> ActiveToggles() const;
    void SetAllTogglesOff(bool sendCallback = true);

  private:
    friend class Toggle;
    // Entries can outlive their toggles, so test each one before using it.
    std::vector<Ref<Toggle>> toggles_;
};

class Toggle : public Selectable, public IPointerClickHandler, public ISubmitHandler {
  public:
    Ref<Graphic> graphic;  // the check mark: shown while on
    // May be assigned from code at any time; an active toggle joins the new group at its next
    // change of state.
    Ref<ToggleGroup> group;
    ValueCallList<bool> onValueChanged;

    bool isOn() const { return isOn_; }
    void SetIsOn(bool v) { Set(v, true); }
    // Also silences the events of the other toggles in the group that go off as a result.
    void SetIsOnWithoutNotify(bool v) { Set(v, false); }
    void OnPointerClick(PointerEventData& e) override;
    void OnSubmit() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

  private:
    void Set(bool v, bool notify);
    void UpdateGraphic();
    void Register();
    // Toggles start on, so one that joins a group with another toggle already on is switched off
    // in OnEnable.
    bool isOn_ = true;
};

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };
ASH_ENUM_NAMES(SliderDirection, {0, "LeftToRight"}, {1, "RightToLeft"}, {2, "BottomToTop"},
               {3, "TopToBottom"});

class Slider : public Selectable, public IDragHandler, public IInitializePotentialDragHandler {
  public:
    Ref<RectTransform> fillRect;    // stretched to the value (or filled, when its image is a filled one)
    Ref<RectTransform> handleRect;  // placed at the value
    SliderDirection direction = SliderDirection::LeftToRight;
    ValueCallList<float> onValueChanged;

    float minValue() const { return min_; }
    void SetMinValue(float v);
    float maxValue() const { return max_; }
    void SetMaxValue(float v);
    bool wholeNumbers() const { return whole_; }
    void SetWholeNumbers(bool v);
    float value() const { return value_; }
    void SetValue(float v) { Set(v, true); }
    void SetValueWithoutNotify(float v) { Set(v, false); }
    float normalizedValue() const;
    void SetNormalizedValue(float n);

    void Start() override { UpdateVisuals(); }
    void OnEnable() override;
    void OnPointerDown(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    // Needs no work, since OnPointerDown has already set offset_ for the drag.
    void OnInitializePotentialDrag(PointerEventData&) override {}

  private:
    float Clamp(float v) const;
    bool live() const;
    void Set(float v, bool notify);
    void UpdateVisuals();
    void UpdateDrag(const PointerEventData& e);
    // Index into Vec2 components: 0 for x, 1 for y.
    int axis() const {
        return direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft ? 0 : 1;
    }
    // Anchors grow to the right and upwards, so the directions that run against them are the
    // reversed ones.
    bool reversed() const {
        return direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
    }
    // min_ may be larger than max_; Clamp sorts them before use.
    float min_ = 0, max_ = 1, value_ = 0;
    bool whole_ = false;
    // Distance from the handle's centre to the grip point, or zero when the press missed the
    // handle.
    Vec2 offset_{0, 0};
};

}  // namespace ash
