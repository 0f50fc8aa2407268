#pragma once
// Turns SDL events into the engine's raw input: keys, mouse and wheel, touches, gamepads and typed
// text. On a desktop some keys also press gamepad buttons, so the game plays without a pad:
//   F / Left Ctrl = 0 (fire)   R = 1 (reload)   Q = 2 (power)   T = 3 (turn round)
//   Z = 4 (previous)   X = 5 (next)   E = 6 (use)   Tab = 7 (menu)   Left Shift = 8 (run)   C = 9
#include "platform/input/Input.h"

#include <SDL2/SDL.h>

#include <map>

namespace ash::sdl {

class SdlInput {
  public:
    SdlInput();
    ~SdlInput();
    // `drawableScale`: drawable pixels per window point; `height`: drawable height (y flips to up).
    void Handle(const SDL_Event& e, InputBackend& in, float drawableScale, int height);

    static KeyCode TranslateKey(SDL_Keycode k);
    // The gamepad button a desktop key also presses, or -1.
    static int GamepadButtonForKey(KeyCode k);

  private:
    void OpenController(int deviceIndex);
    std::map<SDL_JoystickID, SDL_GameController*> controllers_;
};

}  // namespace ash::sdl
