/*
 * Translates SDL events into calls on the engine's InputBackend. Handle takes one event at a time,
 * converts its codes and coordinates, and forwards it at once; the only state kept here is the set
 * of open controllers. The translation tables answer None or -1 for anything unmapped, and Handle
 * drops those. Some inputs are reported twice on purpose: certain keys also press gamepad buttons,
 * and the D-pad also presses the arrow keys.
 */
#include "platform/sdl/SdlInput.h"

#include "platform/core/Log.h"

namespace ash::sdl {

SdlInput::SdlInput() {
    // A failure here is only logged, so keyboard, mouse and touch go on without gamepads.
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) Log::Warn("gamepads: {}", SDL_GetError());
    for (int i = 0; i < SDL_NumJoysticks(); ++i) OpenController(i);
}

SdlInput::~SdlInput() {
    for (auto& [id, c] : controllers_) SDL_GameControllerClose(c);
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

// `index` is SDL's device index, which shifts as devices come and go. The map is keyed by instance
// id instead, because that is what removal events carry.
void SdlInput::OpenController(int index) {
    if (!SDL_IsGameController(index)) return;
    if (SDL_GameController* c = SDL_GameControllerOpen(index)) {
        controllers_[SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c))] = c;
        Log::Info("gamepad connected: {}", SDL_GameControllerName(c) ? SDL_GameControllerName(c) : "?");
    }
}

KeyCode SdlInput::TranslateKey(SDL_Keycode k) {
    // SDL's letter codes are lower-case ASCII, and the cast relies on KeyCode using the same
    // values.
    if (k >= SDLK_a && k <= SDLK_z) return static_cast<KeyCode>(k);
    // The ranges map by offset from their first key, so 3 becomes Alpha0 + 3; this needs both
    // enums to list the keys consecutively.
    if (k >= SDLK_0 && k <= SDLK_9)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (k - SDLK_0));
    if (k >= SDLK_F1 && k <= SDLK_F12)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (k - SDLK_F1));
    // SDL numbers keypad 0 after keypad 9, so it is left out of this range and has its own case
    // below.
    if (k >= SDLK_KP_1 && k <= SDLK_KP_9)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Keypad1) + (k - SDLK_KP_1));
    switch (k) {
        case SDLK_BACKSPACE:
            return KeyCode::Backspace;
        case SDLK_TAB:
            return KeyCode::Tab;
        case SDLK_RETURN:
            return KeyCode::Return;
        case SDLK_ESCAPE:
            return KeyCode::Escape;
        case SDLK_AC_BACK:
            return KeyCode::Escape;  // the phone's back button
        case SDLK_SPACE:
            return KeyCode::Space;
        case SDLK_DELETE:
            return KeyCode::Delete;
        case SDLK_KP_0:
            return KeyCode::Keypad0;
        case SDLK_KP_PERIOD:
            return KeyCode::KeypadPeriod;
        case SDLK_KP_DIVIDE:
            return KeyCode::KeypadDivide;
        case SDLK_KP_MULTIPLY:
            return KeyCode::KeypadMultiply;
        case SDLK_KP_MINUS:
            return KeyCode::KeypadMinus;
        case SDLK_KP_PLUS:
            return KeyCode::KeypadPlus;
        case SDLK_KP_ENTER:
            return KeyCode::KeypadEnter;
        case SDLK_UP:
            return KeyCode::UpArrow;
        case SDLK_DOWN:
            return KeyCode::DownArrow;
        case SDLK_RIGHT:
            return KeyCode::RightArrow;
        case SDLK_LEFT:
            return KeyCode::LeftArrow;
        case SDLK_INSERT:
            return KeyCode::Insert;
        case SDLK_HOME:
            return KeyCode::Home;
        case SDLK_END:
            return KeyCode::End;
        case SDLK_PAGEUP:
            return KeyCode::PageUp;
        case SDLK_PAGEDOWN:
            return KeyCode::PageDown;
        case SDLK_RSHIFT:
            return KeyCode::RightShift;
        case SDLK_LSHIFT:
            return KeyCode::LeftShift;
        case SDLK_RCTRL:
            return KeyCode::RightControl;
        case SDLK_LCTRL:
            return KeyCode::LeftControl;
        case SDLK_RALT:
            return KeyCode::RightAlt;
        case SDLK_LALT:
            return KeyCode::LeftAlt;
        // Handle ignores keys that end up here.
        default:
            return KeyCode::None;
    }
}

// Lets the keyboard act as a gamepad, using the same button numbers as ControllerButton: R and the
// pad's B both give 1. F and left Control share button 0, and -1 means the key has no button.
int SdlInput::GamepadButtonForKey(KeyCode k) {
    switch (k) {
        case KeyCode::F:
        case KeyCode::LeftControl:
            return 0;
        case KeyCode::R:
            return 1;
        case KeyCode::Q:
            return 2;
        case KeyCode::T:
            return 3;
        case KeyCode::Z:
            return 4;
        case KeyCode::X:
            return 5;
        case KeyCode::E:
            return 6;
        case KeyCode::M:
            return 7;
        case KeyCode::LeftShift:
            return 8;
        case KeyCode::C:
            return 9;
        default:
            return -1;
    }
}

namespace {
// SDL's game controller layout onto buttons 0..9 in the usual order of desktop pads.
int ControllerButton(Uint8 b) {
    switch (b) {
        case SDL_CONTROLLER_BUTTON_A:
            return 0;
        case SDL_CONTROLLER_BUTTON_B:
            return 1;
        case SDL_CONTROLLER_BUTTON_X:
            return 2;
        case SDL_CONTROLLER_BUTTON_Y:
            return 3;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
            return 4;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
            return 5;
        case SDL_CONTROLLER_BUTTON_BACK:
            return 6;
        case SDL_CONTROLLER_BUTTON_START:
            return 7;
        case SDL_CONTROLLER_BUTTON_LEFTSTICK:
            return 8;
        case SDL_CONTROLLER_BUTTON_RIGHTSTICK:
            return 9;
        // D-pad buttons also land here, since DpadKey deals with them.
        default:
            return -1;
    }
}
KeyCode DpadKey(Uint8 b) {
    switch (b) {
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            return KeyCode::UpArrow;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            return KeyCode::DownArrow;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            return KeyCode::LeftArrow;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            return KeyCode::RightArrow;
        default:
            return KeyCode::None;
    }
}
}  // namespace

// `scale` turns window units into drawable pixels and `height` is the drawable height, needed to
// flip y.
void SdlInput::Handle(const SDL_Event& e, InputBackend& in, float scale, int height) {
    // SDL counts y down from the top, the engine up from the bottom. With scale 2 and height 600,
    // the point (50, 100) becomes (100, 399), and the top row becomes 599.
    auto toScreen = [&](int x, int y) { return Vec2(x * scale, height - 1 - y * scale); };
    switch (e.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            // Holding a key makes the system repeat its key-down; only the first one is a press.
            if (e.key.repeat) return;
            KeyCode k = TranslateKey(e.key.keysym.sym);
            if (k == KeyCode::None) return;
            bool down = e.type == SDL_KEYDOWN;
            if (down)
                in.KeyDown(k);
            else
                in.KeyUp(k);
            // The key has already been reported as itself, so R arrives both as a key and as
            // button 1.
            if (int b = GamepadButtonForKey(k); b >= 0) in.GamepadButton(b, down);
            return;
        }
        case SDL_TEXTINPUT:
            // Typed characters come as UTF-8 in their own event, apart from the key presses, and
            // only while SDL text input is on.
            in.Text(e.text.text);
            return;
        case SDL_MOUSEMOTION:
            // SDL also turns touches into mouse events. The finger cases below already report
            // them, so the copies are dropped.
            if (e.motion.which == SDL_TOUCH_MOUSEID) return;
            in.MouseMove(toScreen(e.motion.x, e.motion.y));
            return;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (e.button.which == SDL_TOUCH_MOUSEID) return;
            // SDL numbers the middle button 2 and the right one 3; here right is 1 and middle is
            // 2. Side buttons give -1 and are dropped.
            int b = e.button.button == SDL_BUTTON_LEFT     ? 0
                    : e.button.button == SDL_BUTTON_RIGHT  ? 1
                    : e.button.button == SDL_BUTTON_MIDDLE ? 2
                                                           : -1;
            if (b < 0) return;
            // The position goes first, so the press lands where the click happened even if no
            // motion event came before it.
            in.MouseMove(toScreen(e.button.x, e.button.y));
            in.MouseButton(b, e.type == SDL_MOUSEBUTTONDOWN);
            return;
        }
        case SDL_MOUSEWHEEL: {
            float dy = e.wheel.preciseY, dx = e.wheel.preciseX;
            // With a flipped wheel direction SDL reports the opposite signs, so both axes are
            // turned back.
            if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) dx = -dx, dy = -dy;
            in.Wheel(Vec2(dx, dy));
            return;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // Mice pretending to be fingers would double every click.
            if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) return;
            int w = 0, h = 0;
            if (SDL_Window* win = SDL_GetWindowFromID(e.tfinger.windowID))
                SDL_GL_GetDrawableSize(win, &w, &h);
            // If the window cannot be found the size stays 0, and the touch has no pixel position
            // to report.
            if (w == 0) return;
            // Finger positions run from 0 to 1 with y downwards. In a 1000 by 500 drawable, (0.25,
            // 0.2) becomes (250, 400).
            Vec2 p(e.tfinger.x * w, (1 - e.tfinger.y) * h);
            // Cuts SDL's 64-bit id to a non-negative int. Down, move and up go through the same
            // mask, so one finger keeps one id.
            int id = static_cast<int>(e.tfinger.fingerId & 0x7fffffff);
            if (e.type == SDL_FINGERDOWN)
                in.TouchDown(id, p);
            else if (e.type == SDL_FINGERMOTION)
                in.TouchMove(id, p);
            else
                in.TouchUp(id, p);
            return;
        }
        case SDL_CONTROLLERDEVICEADDED:
            // For an added device `which` is a device index; for a removed one it is the instance
            // id that keys controllers_.
            OpenController(e.cdevice.which);
            return;
        case SDL_CONTROLLERDEVICEREMOVED:
            // An id that was never opened, such as a joystick without a controller mapping, is
            // simply not found.
            if (auto it = controllers_.find(e.cdevice.which); it != controllers_.end()) {
                SDL_GameControllerClose(it->second);
                controllers_.erase(it);
            }
            return;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            // A button can match this table or DpadKey but not both, so one press is reported one
            // way.
            if (int b = ControllerButton(e.cbutton.button); b >= 0)
                in.GamepadButton(b, e.type == SDL_CONTROLLERBUTTONDOWN);
            // The D-pad is the arrow keys: it walks and moves the focus in menus.
            if (KeyCode k = DpadKey(e.cbutton.button); k != KeyCode::None) {
                if (e.type == SDL_CONTROLLERBUTTONDOWN)
                    in.KeyDown(k);
                else
                    in.KeyUp(k);
            }
            return;
        case SDL_CONTROLLERAXISMOTION: {
            // Scales the signed 16-bit value to about -1..1: 16384 becomes roughly 0.5. No dead
            // zone is applied here.
            float v = e.caxis.value / 32767.f;
            switch (e.caxis.axis) {
                case SDL_CONTROLLER_AXIS_LEFTX:
                    in.GamepadAxis("LeftX", v);
                    break;
                case SDL_CONTROLLER_AXIS_LEFTY:
                    // SDL's stick y grows downwards; the sign is flipped so that pushing up is
                    // positive, as with the right stick below.
                    in.GamepadAxis("LeftY", -v);
                    break;
                case SDL_CONTROLLER_AXIS_RIGHTX:
                    in.GamepadAxis("RightX", v);
                    break;
                case SDL_CONTROLLER_AXIS_RIGHTY:
                    in.GamepadAxis("RightY", -v);
                    break;
                default:
                    break;
            }
            return;
        }
        case SDL_WINDOWEVENT:
            // Key releases that happen while another window has the focus do not arrive here, so
            // without this a held key would stay down.
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) in.ReleaseAll();
            return;
        default:
            return;
    }
}

}  // namespace ash::sdl
