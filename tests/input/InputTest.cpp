// Keys, axes and touches as the game reads them, frame by frame.
#include "support/TestEngine.h"

#include "platform/input/Input.h"

#include <cmath>

namespace ash::test {
namespace {

// The tests push device events into the object that in() returns, then call Step() before they
// read the result through the static Input calls, because a reading describes one frame.
class InputTest : public EngineTest {
  protected:
    InputBackend& in() { return *Input::Backend(); }
};

TEST_F(InputTest, KeysAreDownForOneFrameAndSidesAreDistinct) {
    in().KeyDown(KeyCode::LeftShift);
    Step();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::LeftShift));
    EXPECT_TRUE(Input::GetKey(KeyCode::LeftShift));
    EXPECT_FALSE(Input::GetKey(KeyCode::RightShift));
    // No event arrives before this frame, so the down edge is gone, while the key still reads as
    // held until KeyUp is sent.
    Step();
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::LeftShift));
    EXPECT_TRUE(Input::GetKey(KeyCode::LeftShift));
    in().KeyUp(KeyCode::LeftShift);
    Step();
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::LeftShift));
    EXPECT_FALSE(Input::GetKey(KeyCode::LeftShift));
    in().GamepadButton(6, true);
    in().GamepadButton(6, false);  // pressed and released between two frames
    in().MouseButton(1, true);
    Step();
    // Both edges are reported in the same frame although the button already reads as not held.
    // Looking at the held state alone would lose so short a press.
    EXPECT_TRUE(Input::GetJoystickButtonDown(6));
    EXPECT_TRUE(Input::GetJoystickButtonUp(6));
    EXPECT_FALSE(Input::GetJoystickButton(6));
    EXPECT_TRUE(Input::GetMouseButton(1));
    EXPECT_FALSE(Input::GetMouseButton(0));
}

// Names that belong to no key, such as "F13", come back as KeyCode::None instead of failing.
TEST_F(InputTest, KeyNamesRoundTrip) {
    struct Case {
        const char* name;
        KeyCode key;
    } cases[] = {{"W", KeyCode::W},
                 {"w", KeyCode::W},
                 {"1", KeyCode::Alpha1},
                 {"Alpha9", KeyCode::Alpha9},
                 {"LeftControl", KeyCode::LeftControl},
                 {"F1", KeyCode::F1},
                 {"F12", KeyCode::F12},
                 {"JoystickButton6", KeyCode::JoystickButton6},
                 {"Escape", KeyCode::Escape},
                 {"Mouse2", KeyCode::Mouse2},
                 {"F13", KeyCode::None},
                 {"Blah", KeyCode::None}};
    for (auto& c : cases) {
        EXPECT_EQ(KeyFromName(c.name), c.key) << c.name;
        // A key has one name to return, but "W" and "w" both lead to the same key, so
        // one-character names are not compared on the way back. None is left out too, since two
        // different names lead to it.
        if (c.key != KeyCode::None && std::string(c.name).size() > 1) {
            EXPECT_EQ(KeyName(c.key), c.name);
        }
    }
}

TEST_F(InputTest, AxesComeFromKeysSticksMouseAndOverrides) {
    in().KeyDown(KeyCode::D);
    in().KeyDown(KeyCode::S);
    in().MouseMove({100, 100});
    Step();
    EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 1);
    EXPECT_FLOAT_EQ(Input::GetAxis("Vertical"), -1);
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 0) << "the first position is no movement";
    in().KeyDown(KeyCode::A);  // both directions cancel
    in().MouseMove({130, 90});
    in().GamepadAxis("RightX", 0.1f);  // inside the dead zone
    in().GamepadAxis("RightY", -1);
    Step();
    EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 0);
    // The mouse went from (100, 100) to (130, 90), a change of (30, -10), and the axes give a
    // tenth of it: 3 and -1.
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 3);
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse Y"), -1);
    EXPECT_FLOAT_EQ(Input::GetAxis("Joy Y"), 0);
    // The -1 sent to RightY is read back as Joy X, while Joy Y stays at 0.
    EXPECT_FLOAT_EQ(Input::GetAxis("Joy X"), -1);
    Step();
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 0) << "movement lasts one frame";
    in().OverrideAxis("Vertical", 0.25f);
    Step();
    EXPECT_FLOAT_EQ(Input::GetAxis("Vertical"), 0.25f);
    // NaN ends the override. S has been held since the first frame, so Vertical returns to -1
    // instead of 0.
    in().OverrideAxis("Vertical", std::nanf(""));
    Step();
    EXPECT_FLOAT_EQ(Input::GetAxis("Vertical"), -1);
    // An axis name that is not known reads as 0.
    EXPECT_FLOAT_EQ(Input::GetAxis("Nonsense"), 0);
}

TEST_F(InputTest, TouchesGoThroughTheirPhases) {
    in().TouchDown(7, {10, 10});
    Step();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    Step();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    in().TouchMove(7, {15, 12});
    Step();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    // The delta is the new position minus the last one: (15 - 10, 12 - 10) = (5, 2).
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vec2(5, 2));
    in().TouchUp(7, {15, 12});
    Step();
    // A lifted finger stays in the list for one more frame so that the game can see Ended; the
    // frame after that drops it.
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    Step();
    EXPECT_EQ(Input::touchCount(), 0);
    // Pieces of text that arrive before the same frame are joined in order, and the next frame
    // starts empty again.
    in().Text("ab");
    in().Text("c");
    Step();
    EXPECT_EQ(Input::inputString(), "abc");
    Step();
    EXPECT_EQ(Input::inputString(), "");
}

}  // namespace
}  // namespace ash::test
