/*
 * Connects the on-screen sticks to the first-person controller. Start fills in references left
 * empty by looking under "/UI" and gives the look panel its controller; Update then copies the
 * chosen stick's direction into RunAxis. stickHeld_ remembers the previous frame, which lets
 * Update notice the moment of release.
 */
#include "hud/Controller.h"

#include "hud/ViewTouchPanel.h"
#include "platform/core/FieldTraitsJson.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Registry.h"
#include "platform/ui/Joystick.h"
#include "player/FirstPersonController.h"
#include "player/MouseLook.h"

namespace ash {

void Controller::Start() {
    if (!fpsContoller) fpsContoller = GetComponent<FirstPersonController>();
    GameObject* hud = GameObject::Find("/UI");
    if (!hud) {
        Log::Warn("[Controller] {} finds no HUD; the touch sticks do nothing", gameObject().Path());
        return;
    }
    // Gives null if the child or its Joystick is missing. The lookups below run only for empty
    // references, so sticks already assigned are kept. TouchField is not looked up here.
    auto stick = [hud](const char* name) -> Joystick* {
        GameObject* go = hud->FindChild(name);
        return go ? go->GetComponent<Joystick>() : nullptr;
    };
    if (!MoveJoystick) MoveJoystick = stick("MoveJoystick");
    if (!FloatingMoveJoystick) FloatingMoveJoystick = stick("FloatingMoveJoystick");
    if (GameObject* field = hud->FindChild("ViewTouchField"))
        if (auto* panel = field->GetComponent<ViewTouchPanel>()) panel->fpsContoller = fpsContoller.get();
}

void Controller::Update() {
    FirstPersonController* fps = fpsContoller.get();
    if (!fps) return;
    // Type 1 uses the fixed stick; any other value uses the floating one.
    Joystick* move = type == 1 ? MoveJoystick.get() : FloatingMoveJoystick.get();
    if (!move) return;
    // A finger on the stick takes the movement back from the keyboard or a pad; lifting it stops.
    // Between touches the run axis is left to whoever else sets it.
    if (move->isHeld()) {
        // Called on each frame the stick is held, together with the new axis, so touch stays the
        // active input throughout the drag.
        fps->SetMobileInput();
        fps->RunAxis = move->Direction();
    } else if (stickHeld_) {
        // Runs for one frame only, the first after release. Writing zero on later frames too would
        // cancel movement coming from a keyboard or pad.
        fps->RunAxis = {0, 0};
    }
    stickHeld_ = move->isHeld();
    if (type == 1)
        if (Joystick* look = TouchField.get(); look && look->isHeld())
            if (MouseLook* ml = fps->m_MouseLook.get()) ml->LookAxis = look->Direction();
}

ASH_REGISTER(Controller, Component) {
    t.Field("type", &Controller::type);
    t.Field("FloatingMoveJoystick", &Controller::FloatingMoveJoystick);
    t.Field("MoveJoystick", &Controller::MoveJoystick);
    t.Field("TouchField", &Controller::TouchField);
    t.Field("fpsContoller", &Controller::fpsContoller);
}

}  // namespace ash
