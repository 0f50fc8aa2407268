#include "flow/MenuGamepad.h"

#include "platform/core/Registry.h"
#include "platform/input/Input.h"
#include "platform/ui/EventSystem.h"
#include "platform/core/FieldTraitsJson.h"

namespace ash {

void MenuGamepad::Update() {
    EventSystem* es = EventSystem::Current();
    if (!es) return;
    if (Input::GetJoystickButtonDown(submitButton)) {
        // The first press shows where the focus is; the next one presses it.
        if (es->focusVisible())
            es->Submit();
        else if (!es->Submit())
            es->MoveFocus(1);
    }
    if (Input::GetJoystickButtonDown(cancelButton)) es->Cancel();
}

ASH_REGISTER(MenuGamepad, Component) {
    t.Field("submitButton", &MenuGamepad::submitButton);
    t.Field("cancelButton", &MenuGamepad::cancelButton);
}

}  // namespace ash
