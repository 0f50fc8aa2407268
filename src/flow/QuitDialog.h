#pragma once
// "Back" where there is nothing to go back to: a small dialog asks whether to leave the game. The
// component sits on an always-active holder; its child "Window" is the dialog itself, shown while asking.
// Escape opens it, and closes it again while it is open; its buttons call Stay and Quit. The game
// stands still while it asks.
#include "platform/core/Component.h"
#include "platform/ui/EventSystem.h"

namespace ash {

class QuitDialog : public Component, public ICancelHandler {
  public:
    Ref<GameObject> window;  // default: the child "Window"

    void Awake() override;
    void OnDestroy() override { Resume(); }
    void OnCancel() override;

    bool IsOpen() const;
    // Shows the dialog with the keyboard focus on its first button (staying is the safe answer).
    void Ask();
    void Stay();
    void Quit();

  private:
    void Resume();
    bool paused_ = false;
    float savedTimeScale_ = 1;
};

}  // namespace ash
