/*
 * Keeps the state of interactive controls and turns it into tints, graphics and events. Pointer
 * and selection handlers flip flags and recompute the tint; buttons, toggles and sliders add their
 * own action and check IsInteractable before acting on a pointer. Callers change a toggle or
 * slider through its Set, which drops unchanged values and notifies only after that control's
 * visuals are updated. Toggles of one group share the group's list, joining it in Register and
 * leaving it in OnDisable. Overrides of OnEnable, OnDisable and OnPointerDown must call the
 * Selectable version, or the flags and tint go stale.
 */
#include "platform/ui/Selectable.h"

#include "platform/core/Log.h"
#include "platform/core/Registry.h"
#include "platform/ui/Canvas.h"
#include "platform/core/FieldTraitsJson.h"

#include <algorithm>
#include <cmath>

namespace ash {

// --- Selectable ---

bool Selectable::IsInteractable() const {
    return interactable && GroupStateOf(gameObjectPtr()).interactable;
}

void Selectable::Awake() {
    // An empty reference that still carries a path counts as set, so the default does not replace
    // it.
    if (!targetGraphic && !targetGraphic.hasPath()) targetGraphic = GetComponent<Graphic>();
}

void Selectable::OnDisable() {
    // Without this reset, a control disabled under the pointer could come back looking highlighted
    // or pressed.
    pointerInside_ = pointerDown_ = selected_ = false;
    UpdateTint();
}

void Selectable::UpdateTint() {
    Graphic* g = targetGraphic.get();
    if (!g) return;
    if (transition != Transition::ColorTint) {
        // White clears whatever colour an earlier ColorTint setting left on the graphic.
        g->SetTint(Color::White());
        return;
    }
    // The order of the tests is the priority: disabled wins over pressed, then highlighted, then
    // selected. A control held down with the pointer moved off it shows the selected or normal
    // colour.
    Color c = normalColor;
    if (!IsInteractable())
        c = disabledColor;
    else if (IsPressed())
        c = pressedColor;
    else if (pointerInside_)
        c = highlightedColor;
    else if (selected_)
        c = selectedColor;
    g->SetTint({c.r * colorMultiplier, c.g * colorMultiplier, c.b * colorMultiplier, c.a * colorMultiplier});
}

void Selectable::OnPointerEnter(PointerEventData&) {
    pointerInside_ = true;
    UpdateTint();
}
void Selectable::OnPointerExit(PointerEventData&) {
    // pointerDown_ stays set, so moving back in with the button still held shows the pressed
    // colour again.
    pointerInside_ = false;
    UpdateTint();
}
void Selectable::OnPointerDown(PointerEventData& e) {
    if (e.button != PointerButton::Left) return;
    pointerDown_ = true;
    UpdateTint();
}
void Selectable::OnPointerUp(PointerEventData& e) {
    if (e.button != PointerButton::Left) return;
    pointerDown_ = false;
    UpdateTint();
}
void Selectable::OnSelect() {
    selected_ = true;
    UpdateTint();
}
void Selectable::OnDeselect() {
    selected_ = false;
    UpdateTint();
}

// --- Button ---

void Button::OnPointerClick(PointerEventData& e) {
    if (e.button != PointerButton::Left) return;
    Press();
}

void Button::Press() {
    // The test sits here so that clicks, submits and calls from code all obey it.
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    onClick.Run(this);
}

// --- Toggle ---

bool ToggleGroup::AnyTogglesOn() const {
    return std::any_of(toggles_.begin(), toggles_.end(), [](const Ref<Toggle>& t) { return t && t->isOn(); });
}

// The pointers do not own the toggles, so they should not be kept beyond the toggles' lifetime.
std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
    std::vector<Toggle*> out;
    for (auto& t : toggles_)
        if (t && t->isOn()) out.push_back(t.get());
    return out;
}

void ToggleGroup::SetAllTogglesOff(bool sendCallback) {
    bool old = allowSwitchOff;
    // With switching off disallowed, Set would refuse to turn off the last toggle that is on.
    allowSwitchOff = true;
    // Iterates over a copy, because Set calls Register, which may edit the group's list, and
    // listeners may do so as well.
    for (auto& t : std::vector<Ref<Toggle>>(toggles_))
        if (Toggle* x = t.get()) sendCallback ? x->SetIsOn(false) : x->SetIsOnWithoutNotify(false);
    allowSwitchOff = old;
}

// A toggle joins its group when it becomes active, or when its group was set later from code.
void Toggle::Register() {
    ToggleGroup* g = group.get();
    if (!g || !isActiveAndEnabled()) return;
    // Entries whose toggle is gone are dropped first. The membership test below makes repeated
    // calls harmless, which matters because Start, OnEnable and Set all call this.
    std::erase_if(g->toggles_, [](const Ref<Toggle>& t) { return !t; });
    if (std::none_of(g->toggles_.begin(), g->toggles_.end(),
                     [this](const Ref<Toggle>& t) { return t.get() == this; }))
        g->toggles_.emplace_back(this);
}

void Toggle::Start() {
    Register();
    UpdateGraphic();
}

void Toggle::OnEnable() {
    Selectable::OnEnable();
    Register();
    // One switched on at a time: a toggle joining an occupied group gives way.
    if (ToggleGroup* g = group.get(); g && isOn_)
        for (auto& t : g->toggles_)
            if (t.get() != this && t->isOn()) {
                // Written directly instead of through Set, so no onValueChanged is raised for
                // giving way.
                isOn_ = false;
                break;
            }
    UpdateGraphic();
}

void Toggle::OnDisable() {
    // Once out of the list, the toggle no longer counts as the one that is on, though it keeps its
    // own isOn_ value.
    if (ToggleGroup* g = group.get())
        std::erase_if(g->toggles_, [this](const Ref<Toggle>& t) { return !t || t.get() == this; });
    Selectable::OnDisable();
}

void Toggle::Set(bool v, bool notify) {
    if (v == isOn_) return;
    // The group may have been assigned since the toggle was enabled, so it joins before the
    // group's rules are applied.
    Register();
    ToggleGroup* g = group.get();
    if (!v && g && !g->allowSwitchOff && isActiveAndEnabled()) {
        // If A is the only toggle on, switching A off finds no other and returns, so clicking it
        // again changes nothing.
        bool other = std::any_of(g->toggles_.begin(), g->toggles_.end(),
                                 [this](const Ref<Toggle>& t) { return t && t.get() != this && t->isOn(); });
        if (!other) return;  // the group keeps one toggle on
    }
    isOn_ = v;
    // An object that is not live only stores the value; the other toggles, the graphic and the
    // event are left alone.
    if (!gameObjectPtr() || !gameObject().isLive()) return;
    // This toggle is already marked on when the others report going off, and its own event comes
    // last. The list is copied and each entry tested again because a listener may change the
    // group.
    if (v && g)
        for (auto& t : std::vector<Ref<Toggle>>(g->toggles_))
            if (Toggle* x = t.get(); x && x != this && x->isOn()) {
                x->isOn_ = false;
                x->UpdateGraphic();
                if (notify) x->onValueChanged.Invoke(false, x);
            }
    UpdateGraphic();
    if (notify) onValueChanged.Invoke(v, this);
}

void Toggle::UpdateGraphic() {
    if (Graphic* gr = graphic.get()) gr->SetFade(isOn_ ? 1.f : 0.f);
}

void Toggle::OnPointerClick(PointerEventData& e) {
    if (e.button != PointerButton::Left || !isActiveAndEnabled() || !IsInteractable()) return;
    SetIsOn(!isOn_);
}

// --- Slider ---

float Slider::Clamp(float v) const {
    // The limits may be given in either order: a minimum of 10 and a maximum of 0 still clamp to
    // 0..10.
    float lo = std::min(min_, max_), hi = std::max(min_, max_);
    v = std::clamp(v, lo, hi);
    if (whole_) v = std::round(v);
    return v;
}

// Data and copies set these on objects that are not running yet (references may still point at the
// original): visuals follow once the slider is live.
bool Slider::live() const {
    return gameObjectPtr() && gameObject().isLive();
}

void Slider::SetMinValue(float v) {
    min_ = v;
    Set(value_, true);
    if (live()) UpdateVisuals();
}
void Slider::SetMaxValue(float v) {
    max_ = v;
    Set(value_, true);
    // Needed even when Set changed nothing: a value of 5 sits at 0.5 with a maximum of 10 but at
    // 0.25 with a maximum of 20.
    if (live()) UpdateVisuals();
}
void Slider::SetWholeNumbers(bool v) {
    whole_ = v;
    Set(value_, true);
    if (live()) UpdateVisuals();
}

float Slider::normalizedValue() const {
    // Equal limits would otherwise divide by zero.
    if (std::fabs(max_ - min_) < 1e-12f) return 0;
    return math::InverseLerp(min_, max_, value_);
}

void Slider::SetNormalizedValue(float n) {
    // Going through SetValue applies rounding and the event: with limits 0 and 10 and whole
    // numbers, 0.26 becomes 2.6 and is stored as 3.
    SetValue(math::Lerp(min_, max_, math::Clamp01(n)));
}

void Slider::Set(float v, bool notify) {
    float c = Clamp(v);
    // Comparing after clamping means a drag within the same whole step raises no event.
    if (c == value_) return;
    value_ = c;
    if (!live()) return;
    UpdateVisuals();
    if (notify) onValueChanged.Invoke(value_, this);
}

void Slider::OnEnable() {
    Selectable::OnEnable();
    UpdateVisuals();
}

void Slider::UpdateVisuals() {
    float n = normalizedValue();
    int a = axis();
    if (RectTransform* f = fillRect.get()) {
        auto* img = f->GetComponent<Image>();
        if (img && img->type == ImageType::Filled) {
            img->SetFillAmount(n);
        } else {
            // The fill spans from its starting edge to the value through its anchors, and the
            // other axis is untouched. At 0.25 it covers 0 to 0.25, or 0.75 to 1 when reversed.
            Vec2 mn = f->anchorMin, mx = f->anchorMax;
            if (reversed()) {
                mn[a] = 1 - n;
                mx[a] = 1;
            } else {
                mn[a] = 0;
                mx[a] = n;
            }
            f->anchorMin = mn;
            f->anchorMax = mx;
        }
    }
    if (RectTransform* h = handleRect.get()) {
        float p = reversed() ? 1 - n : n;
        h->anchorMin[a] = p;
        h->anchorMax[a] = p;
    }
}

void Slider::OnPointerDown(PointerEventData& e) {
    Selectable::OnPointerDown(e);
    if (e.button != PointerButton::Left || !isActiveAndEnabled() || !IsInteractable()) return;
    offset_ = {0, 0};
    RectTransform* h = handleRect.get();
    Vec2 local;
    if (h && h->ScreenPointToLocal(e.position, local) && h->rect().Contains(local)) {
        // Remembers where the handle was gripped so it does not jump to the pointer; the value
        // stays as it is until a drag. A press elsewhere keeps a zero offset and moves the value
        // at once.
        offset_ = local - h->rect().center();
        return;
    }
    UpdateDrag(e);
}

void Slider::OnDrag(PointerEventData& e) {
    if (e.button != PointerButton::Left || !isActiveAndEnabled() || !IsInteractable()) return;
    UpdateDrag(e);
}

void Slider::UpdateDrag(const PointerEventData& e) {
    RectTransform* ref = handleRect ? handleRect.get() : fillRect.get();
    if (!ref) return;
    // Anchors are relative to the parent, so the parent's rectangle is the track the pointer is
    // measured against.
    GameObject* area = ref->gameObject().parent();
    auto* art = area ? area->GetComponent<RectTransform>() : nullptr;
    if (!art) return;
    Vec2 local;
    if (!art->ScreenPointToLocal(e.position, local)) return;
    Rect r = art->rect();
    int a = axis();
    if (r.size()[a] <= 0) return;
    // On a track from -100 to 100, a pointer at 60 with an offset of 10 gives (60 - 10 + 100) /
    // 200 = 0.75, or 0.25 when reversed.
    float n = math::Clamp01((local[a] - offset_[a] - r.min()[a]) / r.size()[a]);
    SetNormalizedValue(reversed() ? 1 - n : n);
}

// --- registrations ---

ASH_REGISTER(Selectable, Component) {
    t.Field("interactable", &Selectable::interactable);
    t.Field("transition", &Selectable::transition);
    t.Field("targetGraphic", &Selectable::targetGraphic);
    t.Field("normalColor", &Selectable::normalColor);
    t.Field("highlightedColor", &Selectable::highlightedColor);
    t.Field("pressedColor", &Selectable::pressedColor);
    t.Field("selectedColor", &Selectable::selectedColor);
    t.Field("disabledColor", &Selectable::disabledColor);
    t.Field("colorMultiplier", &Selectable::colorMultiplier);
    t.Method("IsInteractable", &Selectable::IsInteractable);
    t.Method("SetInteractable", &Selectable::SetInteractable);
}

ASH_REGISTER(Button, Selectable) {
    t.Field("onClick", &Button::onClick);
    t.Method("Press", &Button::Press);
}

ASH_REGISTER(ToggleGroup, Component) {
    t.Field("allowSwitchOff", &ToggleGroup::allowSwitchOff);
    t.Method("AnyTogglesOn", &ToggleGroup::AnyTogglesOn);
    t.Method("SetAllTogglesOff", &ToggleGroup::SetAllTogglesOff);
}

ASH_REGISTER(Toggle, Selectable) {
    t.Field("graphic", &Toggle::graphic);
    t.Field("group", &Toggle::group);
    t.Field("onValueChanged", &Toggle::onValueChanged);
    // Registered with its setter, so assigning it by name follows the group's rules and raises the
    // event like a call from code.
    t.Property("isOn", &Toggle::isOn, &Toggle::SetIsOn);
    t.Method("SetIsOnWithoutNotify", &Toggle::SetIsOnWithoutNotify);
}

ASH_REGISTER(Slider, Selectable) {
    t.Field("fillRect", &Slider::fillRect);
    t.Field("handleRect", &Slider::handleRect);
    t.Field("direction", &Slider::direction);
    t.Field("onValueChanged", &Slider::onValueChanged);
    // Each assignment clamps against the limits in force at that moment: a value of 50 set while
    // the maximum is still 1 is stored as 1.
    t.Property("minValue", &Slider::minValue, &Slider::SetMinValue);
    t.Property("maxValue", &Slider::maxValue, &Slider::SetMaxValue);
    t.Property("wholeNumbers", &Slider::wholeNumbers, &Slider::SetWholeNumbers);
    t.Property("value", &Slider::value, &Slider::SetValue);
    t.Property("normalizedValue", &Slider::normalizedValue, &Slider::SetNormalizedValue);
    t.Method("SetValueWithoutNotify", &Slider::SetValueWithoutNotify);
}

}  // namespace ash
