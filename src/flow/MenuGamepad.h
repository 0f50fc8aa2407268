#pragma once
// A gamepad in the menus: the D-pad moves the focus as the arrow keys do (the window back end sends
// them as arrows), A (button 0) presses the focused control (focusing the first one when nothing is
// focused), B (button 1) goes back as Escape does. It sits on a menu scene's canvas or on a window, so
// it only listens while that is shown; in a level the same buttons fire and reload.
#include "platform/core/Component.h"

namespace ash {

class MenuGamepad : public Component {
  public:
    int submitButton = 0;
    int cancelButton = 1;

    void Update() override;
};

}  // namespace ash
