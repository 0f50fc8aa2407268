/*
 * Feeds hand-built SDL events to the input translator and reads the outcome through the engine's
 * static Input queries. No window or SDL event queue takes part: Send passes each event straight
 * to Handle together with the engine's input backend. A test sends its events, steps the engine,
 * and only then asks Input what happened.
 */
#include "platform/input/Input.h"
#include "platform/sdl/SdlInput.h"
#include "support/TestEngine.h"

namespace ash::sdl {
namespace {

class SdlInputTest : public test::EngineTest {
  protected:
    // The 720 is the window height that mouse positions are flipped against.
    void Send(const SDL_Event& e) { translator.Handle(e, *Input::Backend(), 1, 720); }
    void Key(SDL_Keycode k, bool down) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.keysym.sym = k;
        Send(e);
    }
    SdlInput translator;
};

TEST_F(SdlInputTest, KeysTranslateAndDesktopKeysPressGamepadButtons) {
    struct Case {
        SDL_Keycode sdl;
        KeyCode key;
        // The gamepad button the key also presses, or -1 for a key that presses none.
        int button;
    } cases[] = {{SDLK_w, KeyCode::W, -1},
                 {SDLK_f, KeyCode::F, 0},
                 {SDLK_r, KeyCode::R, 1},
                 {SDLK_q, KeyCode::Q, 2},
                 {SDLK_t, KeyCode::T, 3},
                 {SDLK_z, KeyCode::Z, 4},
                 {SDLK_x, KeyCode::X, 5},
                 {SDLK_e, KeyCode::E, 6},
                 {SDLK_m, KeyCode::M, 7},
                 {SDLK_LSHIFT, KeyCode::LeftShift, 8},
                 {SDLK_TAB, KeyCode::Tab, -1},
                 {SDLK_3, KeyCode::Alpha3, -1},
                 {SDLK_F5, KeyCode::F5, -1},
                 {SDLK_UP, KeyCode::UpArrow, -1},
                 {SDLK_ESCAPE, KeyCode::Escape, -1},
                 {SDLK_KP_0, KeyCode::Keypad0, -1}};
    for (auto& c : cases) {
        EXPECT_EQ(SdlInput::TranslateKey(c.sdl), c.key) << SDL_GetKeyName(c.sdl);
        Key(c.sdl, true);
        Step();
        EXPECT_TRUE(Input::GetKey(c.key)) << SDL_GetKeyName(c.sdl);
        if (c.button >= 0) {
            EXPECT_TRUE(Input::GetJoystickButtonDown(c.button)) << SDL_GetKeyName(c.sdl);
        }
        // Released before the next case, so no key or button stays held while another is checked.
        Key(c.sdl, false);
        Step();
        EXPECT_FALSE(Input::GetKey(c.key));
        if (c.button >= 0) {
            EXPECT_FALSE(Input::GetJoystickButton(c.button));
        }
    }
    // A key outside the table translates to None.
    EXPECT_EQ(SdlInput::TranslateKey(SDLK_VOLUMEUP), KeyCode::None);
}

TEST_F(SdlInputTest, MouseFlipsToBottomLeftAndTouchesFromTheMouseAreIgnored) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = 100;
    e.motion.y = 20;
    Send(e);
    // SDL_Event is a union, so it is cleared between uses; fields of the previous event type would
    // otherwise show through in the next.
    e = {};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = 100;
    e.button.y = 20;
    Send(e);
    Step();
    // SDL counts y down from the top row, Input up from the bottom row: 720 - 1 - 20 = 699.
    EXPECT_EQ(Input::mousePosition(), Vec2(100, 699));
    EXPECT_TRUE(Input::GetMouseButton(0));

    // A click SDL made up from a finger, and a finger SDL made up from the mouse, are both dropped.
    e = {};
    e.type = SDL_MOUSEBUTTONUP;
    e.button.which = SDL_TOUCH_MOUSEID;
    Send(e);
    e = {};
    e.type = SDL_FINGERDOWN;
    e.tfinger.touchId = SDL_MOUSE_TOUCHID;
    Send(e);
    Step();
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_EQ(Input::touchCount(), 0);

    e = {};
    e.type = SDL_MOUSEWHEEL;
    // Only the precise field is set and the whole-step y stays 0, so the scroll amount must come
    // from preciseY.
    e.wheel.preciseY = 2;
    Send(e);
    Step();
    EXPECT_FLOAT_EQ(Input::mouseScrollDelta().y, 2);
}

}  // namespace
}  // namespace ash::sdl
