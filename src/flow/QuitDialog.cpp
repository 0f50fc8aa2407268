/*
 * Shows a leave-or-stay window and stops game time while it is open. OnCancel toggles between Ask
 * and Stay; Ask saves the time scale and sets it to 0, and Resume puts it back, whether called
 * from Stay or on destruction. The flag paused_ keeps saving and restoring in pairs.
 */
#include "flow/QuitDialog.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/FieldTraitsJson.h"
#include "platform/core/Registry.h"
#include "platform/device/Services.h"
#include "platform/device/WindowSystem.h"

namespace ash {

void QuitDialog::Awake() {
    // The child is looked up only if the reference is empty and carries no path, so a configured
    // window is not replaced by the default.
    if (!window && !window.hasPath()) window = gameObject().FindChild("Window");
    if (!window) Log::Error("[QuitDialog] {} has no window to show", gameObject().Path());
}

bool QuitDialog::IsOpen() const {
    GameObject* w = window.get();
    return w && w->activeInHierarchy();
}

void QuitDialog::OnCancel() {
    // The window's visible state decides, so the same key opens and closes the dialog.
    if (IsOpen())
        Stay();
    else
        Ask();
}

void QuitDialog::Ask() {
    GameObject* w = window.get();
    if (!w) return;
    w->SetActive(true);
    Log::Info("[QuitDialog] asks whether to leave");
    // Asking twice must not save the stopped time: a second pass would store 0 over a saved 1, and
    // Resume would then leave the game standing still.
    if (!paused_) {
        savedTimeScale_ = Time::timeScale();
        Time::SetTimeScale(0);
        paused_ = true;
    }
    // Moved after the window is active, so that its buttons can take the focus.
    if (EventSystem* es = EventSystem::Current()) es->MoveFocus(1);
}

void QuitDialog::Stay() {
    GameObject* w = window.get();
    if (!w) return;
    // The focus is released before the window goes, so it does not remain on a hidden button.
    if (EventSystem* es = EventSystem::Current()) es->SetSelectedGameObject(nullptr);
    w->SetActive(false);
    Resume();
}

// A scene that replaces this one while the dialog is open must not start stopped.
void QuitDialog::Resume() {
    // Does nothing without a pause of its own. OnDestroy also runs after Stay, and restoring again
    // would overwrite a time scale set in between.
    if (!paused_) return;
    paused_ = false;
    Time::SetTimeScale(savedTimeScale_);
}

void QuitDialog::Quit() {
    Log::Info("[QuitDialog] the player left the game");
    if (Services* s = Services::Current()) s->window().Quit();
}

ASH_REGISTER(QuitDialog, Component) {
    t.Field("window", &QuitDialog::window);
    t.Method("IsOpen", &QuitDialog::IsOpen);
    t.Method("Ask", &QuitDialog::Ask);
    t.Method("Stay", &QuitDialog::Stay);
    t.Method("Quit", &QuitDialog::Quit);
}

}  // namespace ash
