#include "flow/MenuGamepad.h"

#include "platform/core/Engine.h"
#include "platform/core/Registry.h"
#include "platform/input/Input.h"
#include "platform/ui/EventSystem.h"
#include "platform/core/FieldTraitsJson.h"

namespace ash {

namespace {
// A window's pad listener and its menu's both hear a press; the first one this frame answers it.
int64_t g_handledFrame = -1;
}  // namespace

void MenuGamepad::Update() {
    EventSystem* es = EventSystem::Current();
    if (!es) return;
    if (!Input::GetJoystickButtonDown(submitButton) && !Input::GetJoystickButtonDown(cancelButton)) return;
    if (g_handledFrame == Time::frameCount()) return;
    g_handledFrame = Time::frameCount();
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
