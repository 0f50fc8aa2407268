/*
 * Collects raw device events and presents them to the game as a state that stays steady for a
 * frame. InputBackend methods only queue events; InputSystem::FrameBegin clears the per-frame data
 * and then applies the queue in arrival order. Keys, mouse buttons and gamepad buttons share one
 * set of held, pressed and released codes. The static Input functions read that state through the
 * current engine's InputSystem and return neutral values when there is none. FrameBegin must
 * therefore run before the game reads a frame's input.
 */
#include "platform/input/Input.h"

#include "platform/core/Log.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace ash {

namespace {
// Registers the factory during static initialisation, so an engine can create the system without
// naming it.
[[maybe_unused]] const bool g_registered =
    (Engine::RegisterSystemFactory([](Engine&) { return std::make_unique<InputSystem>(); }), true);

// Read in both directions, by KeyFromName and KeyName, so a name printed from here parses back to
// the same key.
const std::pair<KeyCode, const char*> kNamed[] = {
    {KeyCode::Backspace, "Backspace"},
    {KeyCode::Tab, "Tab"},
    {KeyCode::Return, "Return"},
    {KeyCode::Escape, "Escape"},
    {KeyCode::Space, "Space"},
    {KeyCode::Delete, "Delete"},
    {KeyCode::KeypadPeriod, "KeypadPeriod"},
    {KeyCode::KeypadDivide, "KeypadDivide"},
    {KeyCode::KeypadMultiply, "KeypadMultiply"},
    {KeyCode::KeypadMinus, "KeypadMinus"},
    {KeyCode::KeypadPlus, "KeypadPlus"},
    {KeyCode::KeypadEnter, "KeypadEnter"},
    {KeyCode::UpArrow, "UpArrow"},
    {KeyCode::DownArrow, "DownArrow"},
    {KeyCode::RightArrow, "RightArrow"},
    {KeyCode::LeftArrow, "LeftArrow"},
    {KeyCode::Insert, "Insert"},
    {KeyCode::Home, "Home"},
    {KeyCode::End, "End"},
    {KeyCode::PageUp, "PageUp"},
    {KeyCode::PageDown, "PageDown"},
    {KeyCode::RightShift, "RightShift"},
    {KeyCode::LeftShift, "LeftShift"},
    {KeyCode::RightControl, "RightControl"},
    {KeyCode::LeftControl, "LeftControl"},
    {KeyCode::RightAlt, "RightAlt"},
    {KeyCode::LeftAlt, "LeftAlt"},
};

// Values up to 0.19 count as rest. The remaining range is stretched back to 0..1 so output grows
// from 0 at the edge instead of jumping: 0.595 gives (0.595 - 0.19) / 0.81 = 0.5, and -0.595 gives
// -0.5.
float DeadZone(float v) {
    constexpr float dz = 0.19f;
    float a = std::fabs(v);
    if (a <= dz) return 0;
    return std::copysign(std::min(1.f, (a - dz) / (1 - dz)), v);
}

InputSystem* Sys() {
    return InputSystem::Current();
}
}  // namespace

// Tries a single letter or digit first, then the exact names in kNamed, then the numbered
// families. Only single letters ignore case; anything unmatched gives None.
KeyCode KeyFromName(std::string_view n) {
    if (n.size() == 1) {
        char c = n[0];
        // Letter key codes equal the lower-case ASCII codes, so both cases of a letter land on the
        // same key.
        if (c >= 'a' && c <= 'z') return static_cast<KeyCode>(c);
        if (c >= 'A' && c <= 'Z') return static_cast<KeyCode>(c - 'A' + 'a');
        if (c >= '0' && c <= '9') return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (c - '0'));
    }
    for (auto& [k, name] : kNamed)
        if (n == name) return k;
    // Parses a prefix followed by digits only, and relies on each family having consecutive codes.
    // "F5" reads 5, becomes 4, and gives F1 + 4; "F0" becomes -1 and "F13" becomes 12, both
    // outside the range.
    auto numbered = [&](std::string_view prefix, KeyCode first, int count) -> KeyCode {
        if (n.size() <= prefix.size() || n.substr(0, prefix.size()) != prefix) return KeyCode::None;
        int v = 0;
        for (char c : n.substr(prefix.size())) {
            if (c < '0' || c > '9') return KeyCode::None;
            v = v * 10 + (c - '0');
        }
        if (prefix == "F") --v;  // F1 is the first
        if (v < 0 || v >= count) return KeyCode::None;
        return static_cast<KeyCode>(static_cast<int>(first) + v);
    };
    // Naming std::tuple makes the literals decay to const char*, so entries of different lengths
    // share one type. None from one family just moves on to the next.
    for (auto [prefix, first, count] : {std::tuple{"Alpha", KeyCode::Alpha0, 10},
                                        {"Keypad", KeyCode::Keypad0, 10},
                                        {"JoystickButton", KeyCode::JoystickButton0, 10},
                                        {"Mouse", KeyCode::Mouse0, 7},
                                        {"F", KeyCode::F1, 12}})
        if (KeyCode k = numbered(prefix, first, count); k != KeyCode::None) return k;
    return KeyCode::None;
}

std::string KeyName(KeyCode k) {
    // Letters come out upper-case and top-row digits as "Alpha3"; KeyFromName accepts both forms.
    int c = static_cast<int>(k);
    if (c >= 'a' && c <= 'z') return std::string(1, static_cast<char>(c - 'a' + 'A'));
    auto in = [c](KeyCode first, int count) {
        return c >= static_cast<int>(first) && c < static_cast<int>(first) + count;
    };
    if (in(KeyCode::Alpha0, 10)) return "Alpha" + std::to_string(c - static_cast<int>(KeyCode::Alpha0));
    if (in(KeyCode::Keypad0, 10)) return "Keypad" + std::to_string(c - static_cast<int>(KeyCode::Keypad0));
    // The + 1 mirrors the decrement in KeyFromName, since function keys count from 1.
    if (in(KeyCode::F1, 12)) return "F" + std::to_string(c - static_cast<int>(KeyCode::F1) + 1);
    if (in(KeyCode::Mouse0, 7)) return "Mouse" + std::to_string(c - static_cast<int>(KeyCode::Mouse0));
    if (in(KeyCode::JoystickButton0, 10))
        return "JoystickButton" + std::to_string(c - static_cast<int>(KeyCode::JoystickButton0));
    // Reached by keys outside the letters and numbered families, such as KeypadPeriod.
    for (auto& [key, name] : kNamed)
        if (key == k) return name;
    return "None";
}

// --- back end queue ---

void InputBackend::KeyDown(KeyCode k) {
    // Like the other back end methods, this only queues; the game sees nothing until the next
    // FrameBegin.
    queue_.push_back({Event::Kind::Key, static_cast<int>(k), true});
}
void InputBackend::KeyUp(KeyCode k) {
    queue_.push_back({Event::Kind::Key, static_cast<int>(k), false});
}
void InputBackend::MouseMove(Vec2 p) {
    queue_.push_back({Event::Kind::MouseMove, 0, false, p});
}
void InputBackend::MouseButton(int b, bool down) {
    // The raw button index is queued; Apply discards one outside 0..6.
    queue_.push_back({Event::Kind::MouseButton, b, down});
}
void InputBackend::Wheel(Vec2 d) {
    queue_.push_back({Event::Kind::Wheel, 0, false, d});
}
void InputBackend::TouchDown(int id, Vec2 p) {
    queue_.push_back({Event::Kind::TouchDown, id, true, p});
}
void InputBackend::TouchMove(int id, Vec2 p) {
    queue_.push_back({Event::Kind::TouchMove, id, true, p});
}
void InputBackend::TouchUp(int id, Vec2 p) {
    queue_.push_back({Event::Kind::TouchUp, id, false, p});
}
void InputBackend::GamepadButton(int b, bool down) {
    // Out-of-range buttons are dropped here because the event is queued as a plain key code, which
    // Apply does not check.
    if (b < 0 || b > 9) return;
    queue_.push_back({Event::Kind::Key, static_cast<int>(KeyCode::JoystickButton0) + b, down});
}
// The value is queued as given; Apply clamps it and the dead zone is taken off when the axis is
// read.
void InputBackend::GamepadAxis(std::string_view stick, float v) {
    Event e{Event::Kind::Axis};
    e.text = stick;
    e.value = v;
    queue_.push_back(std::move(e));
}
void InputBackend::Text(std::string_view s) {
    Event e{Event::Kind::Text};
    e.text = s;
    queue_.push_back(std::move(e));
}
// Forces an axis to a value until it is overridden again; NaN removes the override.
void InputBackend::OverrideAxis(std::string_view axis, float v) {
    Event e{Event::Kind::Override};
    e.text = axis;
    e.value = v;
    queue_.push_back(std::move(e));
}
void InputBackend::ReleaseAll() {
    // Queued like the rest, so events sent before it still apply first and those sent after it
    // take effect again.
    queue_.push_back({Event::Kind::ReleaseAll});
}

// --- system ---

InputSystem* InputSystem::Current() {
    // Null when no engine runs, so callers check the result.
    Engine* e = Engine::Current();
    return e ? e->GetSystem<InputSystem>() : nullptr;
}

// Records an edge only when the state really changes, so a repeated key-down event causes no
// second press. A press and release within one frame leave the code in both down_ and up_, but not
// in held_.
void InputSystem::SetHeld(int code, bool down) {
    bool was = held_.count(code) > 0;
    if (down && !was) {
        held_[code] = true;
        down_[code] = true;
    } else if (!down && was) {
        held_.erase(code);
        up_[code] = true;
    }
}

void InputSystem::Apply(const InputBackend::Event& e) {
    using K = InputBackend::Event::Kind;
    switch (e.kind) {
        case K::Key:
            SetHeld(e.code, e.down);
            break;
        case K::MouseButton:
            // The bound keeps a stray index from turning into the code of some other key.
            if (e.code >= 0 && e.code < 7) SetHeld(static_cast<int>(KeyCode::Mouse0) + e.code, e.down);
            break;
        case K::MouseMove:
            // The first position has nothing to be compared with, so it adds no movement. Later
            // moves in a frame add up: 10 to 15 to 22 gives 12.
            if (mouseSeen_) mouseDelta_ += e.v - mouse_;
            mouse_ = e.v;
            mouseSeen_ = true;
            break;
        case K::Wheel:
            wheel_ += e.v;
            break;
        case K::TouchDown: {
            auto it = std::find_if(touches_.begin(), touches_.end(),
                                   [&](const Touch& t) { return t.fingerId == e.code; });
            // A second down for a finger still on the screen is ignored. A finger lifted earlier
            // in the same batch has its old entry replaced by a new touch.
            if (it != touches_.end() && it->phase != TouchPhase::Ended && it->phase != TouchPhase::Canceled)
                break;
            if (it != touches_.end()) touches_.erase(it);
            touches_.push_back({e.code, e.v, {0, 0}, TouchPhase::Began});
            break;
        }
        case K::TouchMove:
        case K::TouchUp: {
            auto it = std::find_if(touches_.begin(), touches_.end(),
                                   [&](const Touch& t) { return t.fingerId == e.code; });
            // Moves and lifts count only for a finger that is currently down.
            if (it == touches_.end() || it->phase == TouchPhase::Ended || it->phase == TouchPhase::Canceled)
                break;
            // Several moves in a frame add up, while position keeps the latest point.
            it->deltaPosition += e.v - it->position;
            it->position = e.v;
            // A touch that began this frame stays Began even if it moved, so the game does not
            // miss its start. A lift wins over that, so a tap within one frame shows up as Ended.
            if (e.kind == K::TouchUp)
                it->phase = TouchPhase::Ended;
            else if (it->phase != TouchPhase::Began)
                it->phase = TouchPhase::Moved;
            break;
        }
        case K::Axis:
            sticks_[e.text] = std::clamp(e.value, -1.f, 1.f);
            break;
        case K::Text:
            text_ += e.text;
            break;
        case K::Override:
            // NaN compares unequal even to itself, so isnan is needed to recognise the removal
            // request.
            if (std::isnan(e.value))
                overrides_.erase(e.text);
            else
                overrides_[e.text] = e.value;
            break;
        case K::ReleaseAll: {
            // SetHeld erases from held_, so the loop runs over a copy to keep its iterators valid.
            auto held = held_;
            for (auto& [code, _] : held) SetHeld(code, false);
            // Cancelled touches stay listed until the next FrameBegin, which lets the game see the
            // phase. Axis overrides are not touched by a release.
            for (auto& t : touches_)
                if (t.phase != TouchPhase::Ended) t.phase = TouchPhase::Canceled;
            sticks_.clear();
            break;
        }
    }
}

// Held keys, stick values, overrides and the mouse position carry over between frames; edges,
// deltas, wheel and text start empty. The clearing must come before the queue is applied, or the
// new events would be lost.
void InputSystem::FrameBegin() {
    down_.clear();
    up_.clear();
    mouseDelta_ = {0, 0};
    wheel_ = {0, 0};
    text_.clear();
    // Finished touches were visible for the previous frame and go now, before a new touch can
    // reuse the finger id.
    std::erase_if(touches_, [](const Touch& t) {
        return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
    });
    for (auto& t : touches_) {
        // Each surviving touch counts as still until an event in this batch says otherwise.
        t.deltaPosition = {0, 0};
        t.phase = TouchPhase::Stationary;
    }
    auto events = std::move(backend_.queue_);
    // A moved-from vector has an unspecified content, so it is cleared before it collects the next
    // frame's events.
    backend_.queue_.clear();
    for (auto& e : events) Apply(e);
}

float InputSystem::Axis(std::string_view n) const {
    // An override wins for any name, even one unknown below, and is returned without clamping.
    if (auto it = overrides_.find(n); it != overrides_.end()) return it->second;
    auto stick = [this](std::string_view s) {
        auto it = sticks_.find(s);
        return it == sticks_.end() ? 0.f : DeadZone(it->second);
    };
    // Each direction counts once, however many of its keys are held, and opposite directions
    // cancel. D held with LeftX at -0.595 gives 1 - 0.5 = 0.5 for "Horizontal".
    auto keys = [this](std::initializer_list<KeyCode> pos, std::initializer_list<KeyCode> neg) {
        float v = 0;
        for (KeyCode k : pos)
            if (Key(k)) {
                v += 1;
                break;
            }
        for (KeyCode k : neg)
            if (Key(k)) {
                v -= 1;
                break;
            }
        return v;
    };
    if (n == "Horizontal")
        return std::clamp(
            keys({KeyCode::D, KeyCode::RightArrow}, {KeyCode::A, KeyCode::LeftArrow}) + stick("LeftX"), -1.f,
            1.f);
    if (n == "Vertical")
        return std::clamp(
            keys({KeyCode::W, KeyCode::UpArrow}, {KeyCode::S, KeyCode::DownArrow}) + stick("LeftY"), -1.f,
            1.f);
    // Mouse axes are scaled movement, not a position, and are not clamped: 30 units in a frame
    // give 3.
    if (n == "Mouse X") return mouseDelta_.x * 0.1f;
    if (n == "Mouse Y") return mouseDelta_.y * 0.1f;
    if (n == "Mouse ScrollWheel") return wheel_.y * 0.1f;
    // The look code reads yaw from "Joy Y" and pitch from "Joy X".
    if (n == "Joy X") return stick("RightY");
    if (n == "Joy Y") return stick("RightX");
    // The set outlives the call, so an unknown axis polled every frame is logged once per name.
    static std::set<std::string, std::less<>> reported;
    if (reported.insert(std::string(n)).second) Log::Error("[Input] Input axis '{}' is not set up", n);
    return 0;
}

// --- game-facing view ---

bool Input::GetKey(KeyCode k) {
    // Without an InputSystem the queries answer false, zero or empty, so game code can call them
    // with no engine running.
    return Sys() && Sys()->Key(k);
}
bool Input::GetKeyDown(KeyCode k) {
    return Sys() && Sys()->KeyDown(k);
}
bool Input::GetKeyUp(KeyCode k) {
    return Sys() && Sys()->KeyUp(k);
}
bool Input::anyKey() {
    return Sys() && Sys()->AnyKey();
}
bool Input::anyKeyDown() {
    return Sys() && Sys()->AnyKeyDown();
}
float Input::GetAxis(std::string_view name) {
    return Sys() ? Sys()->Axis(name) : 0.f;
}
// Does no range check itself; the callers test 0..6 first.
static KeyCode MouseKey(int b) {
    return static_cast<KeyCode>(static_cast<int>(KeyCode::Mouse0) + b);
}
bool Input::GetMouseButton(int b) {
    return b >= 0 && b < 7 && GetKey(MouseKey(b));
}
bool Input::GetMouseButtonDown(int b) {
    return b >= 0 && b < 7 && GetKeyDown(MouseKey(b));
}
bool Input::GetMouseButtonUp(int b) {
    return b >= 0 && b < 7 && GetKeyUp(MouseKey(b));
}
Vec2 Input::mousePosition() {
    return Sys() ? Sys()->mousePosition() : Vec2(0, 0);
}
Vec2 Input::mouseScrollDelta() {
    return Sys() ? Sys()->wheel() : Vec2(0, 0);
}
int Input::touchCount() {
    return Sys() ? static_cast<int>(Sys()->touches().size()) : 0;
}
Touch Input::GetTouch(int i) {
    // The index is a place in this frame's touch list, not a finger id. Out of range gives a
    // default Touch.
    if (!Sys() || i < 0 || i >= touchCount()) return {};
    return Sys()->touches()[static_cast<size_t>(i)];
}
const std::string& Input::inputString() {
    // Returning a reference needs an object that outlives the call, hence the static empty string.
    // The system's own text is cleared by the next FrameBegin, so copy it to keep it.
    static const std::string empty;
    return Sys() ? Sys()->text() : empty;
}
// As with MouseKey, the callers check the range first, here 0..9.
static KeyCode PadKey(int b) {
    return static_cast<KeyCode>(static_cast<int>(KeyCode::JoystickButton0) + b);
}
bool Input::GetJoystickButton(int b) {
    return b >= 0 && b < 10 && GetKey(PadKey(b));
}
bool Input::GetJoystickButtonDown(int b) {
    return b >= 0 && b < 10 && GetKeyDown(PadKey(b));
}
bool Input::GetJoystickButtonUp(int b) {
    return b >= 0 && b < 10 && GetKeyUp(PadKey(b));
}
InputBackend* Input::Backend() {
    // Null when there is no system, so a back end must test the pointer before queueing events.
    return Sys() ? &Sys()->backend() : nullptr;
}

}  // namespace ash
