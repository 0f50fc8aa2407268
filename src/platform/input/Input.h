#pragma once
// Keyboard, mouse, touch and gamepad state for the current frame.
//
// Back ends (headless injection, SDL) push raw events into `InputBackend`; the input system applies
// them at the start of each frame, so a key pressed between frames reads as "down" for exactly one
// frame. Screen positions are in pixels with the origin at the bottom-left corner, y up.
#include "platform/core/Engine.h"
#include "platform/core/Math.h"

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ash {

enum class KeyCode : int {
    None = 0,
    Backspace = 8,
    Tab = 9,
    Return = 13,
    Escape = 27,
    Space = 32,
    Alpha0 = 48,
    Alpha1,
    Alpha2,
    Alpha3,
    Alpha4,
    Alpha5,
    Alpha6,
    Alpha7,
    Alpha8,
    Alpha9,
    A = 97,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    Delete = 127,
    Keypad0 = 256,
    Keypad1,
    Keypad2,
    Keypad3,
    Keypad4,
    Keypad5,
    Keypad6,
    Keypad7,
    Keypad8,
    Keypad9,
    KeypadPeriod,
    KeypadDivide,
    KeypadMultiply,
    KeypadMinus,
    KeypadPlus,
    KeypadEnter,
    UpArrow = 273,
    DownArrow,
    RightArrow,
    LeftArrow,
    Insert,
    Home,
    End,
    PageUp,
    PageDown,
    F1 = 282,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
    RightShift = 303,
    LeftShift,
    RightControl,
    LeftControl,
    RightAlt,
    LeftAlt,
    Mouse0 = 323,
    Mouse1,
    Mouse2,
    Mouse3,
    Mouse4,
    Mouse5,
    Mouse6,
    // Buttons of the first gamepad.
    JoystickButton0 = 330,
    JoystickButton1,
    JoystickButton2,
    JoystickButton3,
    JoystickButton4,
    JoystickButton5,
    JoystickButton6,
    JoystickButton7,
    JoystickButton8,
    JoystickButton9,
};

// "W", "LeftShift", "Alpha1" (also "1"), "Space", "F1", "JoystickButton6", "Mouse0"; None when unknown.
KeyCode KeyFromName(std::string_view name);
std::string KeyName(KeyCode k);

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vec2 position{0, 0};
    Vec2 deltaPosition{0, 0};
    TouchPhase phase = TouchPhase::Began;
};

// Where back ends put raw input. Events queue up and take effect at the next frame start.
class InputBackend {
  public:
    void KeyDown(KeyCode k);
    void KeyUp(KeyCode k);
    void MouseMove(Vec2 position);
    void MouseButton(int button, bool down);  // 0 left, 1 right, 2 middle
    void Wheel(Vec2 delta);                   // y > 0: away from the user
    void TouchDown(int fingerId, Vec2 position);
    void TouchMove(int fingerId, Vec2 position);
    void TouchUp(int fingerId, Vec2 position);
    // Gamepad sticks in -1..1: "LeftX", "LeftY" (y up), "RightX", "RightY".
    void GamepadAxis(std::string_view stick, float value);
    void GamepadButton(int button, bool down);
    // Typed text (UTF-8), for focused input fields.
    void Text(std::string_view utf8);
    // Forces a named axis to a value until it is set again (NaN clears the override). For scripts.
    void OverrideAxis(std::string_view axis, float value);
    // Drops every held key, button and touch (focus loss, scene tools).
    void ReleaseAll();

  private:
    friend class InputSystem;
    struct Event {
        enum class Kind {
            Key,
            MouseMove,
            MouseButton,
            Wheel,
            TouchDown,
            TouchMove,
            TouchUp,
            Axis,
            Text,
            Override,
            ReleaseAll
        };
        Event(Kind k, int c = 0, bool d = false, Vec2 p = {0, 0}) : kind(k), code(c), down(d), v(p) {}
        Kind kind;
        int code = 0;
        bool down = false;
        Vec2 v{0, 0};
        float value = 0;
        std::string text;
    };
    std::vector<Event> queue_;
};

// The frame loop's input service (runs first in FrameBegin).
class InputSystem : public EngineSystem {
  public:
    static constexpr int kOrder = -900;
    const char* name() const override { return "Input"; }
    int order() const override { return kOrder; }
    void FrameBegin() override;

    static InputSystem* Current();
    InputBackend& backend() { return backend_; }

    bool Key(KeyCode k) const { return held_.count(static_cast<int>(k)) > 0; }
    bool KeyDown(KeyCode k) const { return down_.count(static_cast<int>(k)) > 0; }
    bool KeyUp(KeyCode k) const { return up_.count(static_cast<int>(k)) > 0; }
    bool AnyKey() const { return !held_.empty(); }
    bool AnyKeyDown() const { return !down_.empty(); }
    float Axis(std::string_view name) const;
    Vec2 mousePosition() const { return mouse_; }
    Vec2 mouseDelta() const { return mouseDelta_; }
    Vec2 wheel() const { return wheel_; }
    bool mousePresent() const { return mouseSeen_; }
    const std::vector<Touch>& touches() const { return touches_; }
    const std::string& text() const { return text_; }

  private:
    void Apply(const InputBackend::Event& e);
    void SetHeld(int code, bool down);

    InputBackend backend_;
    std::map<int, bool> held_;  // used as a set; ordered for deterministic iteration
    std::map<int, bool> down_, up_;
    Vec2 mouse_{0, 0}, mouseDelta_{0, 0}, wheel_{0, 0};
    bool mouseSeen_ = false;
    std::vector<Touch> touches_;
    std::map<std::string, float, std::less<>> sticks_;
    std::map<std::string, float, std::less<>> overrides_;
    std::string text_;
};

// The game's view of input (reads the running engine's input system).
class Input {
  public:
    static bool GetKey(KeyCode k);
    static bool GetKeyDown(KeyCode k);
    static bool GetKeyUp(KeyCode k);
    static bool anyKey();
    static bool anyKeyDown();
    // "Horizontal", "Vertical" (keys A/D, W/S, arrows, left stick), "Mouse X", "Mouse Y" (mouse movement
    // this frame x 0.1 per pixel), "Joy X" (right stick vertical), "Joy Y" (right stick horizontal),
    // "Mouse ScrollWheel". Unknown names read 0 and are reported once.
    static float GetAxis(std::string_view name);
    static float GetAxisRaw(std::string_view name) { return GetAxis(name); }
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    static Vec2 mousePosition();
    static Vec2 mouseScrollDelta();
    static int touchCount();
    static Touch GetTouch(int index);
    static const std::string& inputString();
    // Gamepad button 0..9 of the first gamepad.
    static bool GetJoystickButton(int button);
    static bool GetJoystickButtonDown(int button);
    static bool GetJoystickButtonUp(int button);
    // Where back ends and scripts inject events; null without a running engine.
    static InputBackend* Backend();
};

}  // namespace ash
