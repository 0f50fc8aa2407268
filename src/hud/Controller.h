#pragma once
// On the player: copies the on-screen move stick into the movement controller every frame and hands
// the controller to the look panel. Type 0 (the game's) drives the first-person controller from the
// floating stick; type 1 drives it from the fixed stick and a look stick instead.
#include "platform/core/Component.h"

#include <cstdint>

namespace ash {

class FirstPersonController;
class Joystick;

class Controller : public Component {
  public:
    static constexpr const char* kTypeName = "Controller";
    int32_t type = 0;
    Ref<Joystick> FloatingMoveJoystick, MoveJoystick, TouchField;
    Ref<FirstPersonController> fpsContoller;

    void Start() override;
    void Update() override;

  private:
    bool stickHeld_ = false;
};

}  // namespace ash
