/*
 * Flips a two-picture switch and reports the change on request. Clicks and submits pass the active
 * and interactable checks in Click, whereas Switch, SetOn and SetOff act without them. All of them
 * end in Set, the one place that changes the pictures and the flag together.
 */
#include "online/Switcher.h"

#include "platform/core/GameObject.h"
#include "platform/core/Registry.h"
#include "platform/core/FieldTraitsJson.h"

namespace ash {

void Switcher::Start() {
    // The pictures follow the configured state from the first frame.
    Set(isOn, false);
}

void Switcher::OnPointerClick(PointerEventData& e) {
    if (e.button != PointerButton::Left) return;
    Click();
}

void Switcher::Click() {
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    Switch();
}

void Switcher::Switch() {
    if (isOn)
        SetOff(true);
    else
        SetOn(true);
}

void Switcher::SetOn(bool raise) {
    Set(true, raise);
}

void Switcher::SetOff(bool raise) {
    Set(false, raise);
}

// Setting the state it already has still refreshes the pictures and, with `raise`, runs OnSwitch
// again. A missing child is skipped.
void Switcher::Set(bool on, bool raise) {
    if (GameObject* off = gameObject().GetChild(0)) off->SetActive(!on);
    if (GameObject* onPicture = gameObject().GetChild(1)) onPicture->SetActive(on);
    // Stored before OnSwitch runs, so listeners read the new state.
    isOn = on;
    if (raise) OnSwitch.Run(this);
}

ASH_REGISTER(Switcher, Selectable) {
    t.Field("isOn", &Switcher::isOn);
    t.Field("switchSound", &Switcher::switchSound);
    t.Field("OnSwitch", &Switcher::OnSwitch);
    t.Method("Switch", &Switcher::Switch);
    t.Method("SetOn", &Switcher::SetOn);
    t.Method("SetOff", &Switcher::SetOff);
    t.Method("Click", &Switcher::Click);
}

}  // namespace ash
