/*
 * Covers touch input and the placing of controls: turning the view by dragging, the pause menu,
 * the shift for wide screens and the layout editor. Pointer events are built by hand and passed
 * straight to the handlers, then the look axis or the rectangles are read back. In the editor,
 * changes are made on copies and reach the real controls on confirmation, which also saves them to
 * the preferences. Loading reads them back after a restart and must cope with text that is
 * damaged, too long, too short or off the screen.
 */
#include "hud/EditInterfaceScreen.h"
#include "hud/GameMenu.h"
#include "hud/HudFixture.h"
#include "hud/SafeArea.h"
#include "hud/ViewTouchPanel.h"
#include "platform/core/Prefs.h"
#include "platform/core/Screen.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/RectTransform.h"

namespace ash::test {

// Needs just the engine and a screen size, so it does without the HUD and the player.
class SafeAreaTest : public EngineTest {};

TEST_F(HudTest, LookDragTurnsUntilItEndsAndAForwardedDragLeavesNoDragBehind) {
    MakePlayer();
    Step();
    auto* look = Add<ViewTouchPanel>("ViewTouchField");
    look->fpsContoller = player->fpsContoller.get();
    hud->viewTouchField = look;
    MouseLook* mouse = player->fpsContoller->m_MouseLook.get();
    PointerEventData e;
    e.delta = {12, -3};

    look->OnPointerDown(e);
    look->OnDrag(e);
    // The look axis takes the drag's delta as it is, and keeps it until something resets it.
    // Without the reset at the end of the drag the view would go on turning.
    EXPECT_EQ(mouse->LookAxis, Vec2(12, -3));
    look->OnEndDrag(e);
    EXPECT_EQ(mouse->LookAxis, Vec2(0, 0));
    EXPECT_FALSE(look->_drag);

    // A pause in the middle of a drag stops the turn at once.
    look->OnPointerDown(e);
    look->OnDrag(e);
    look->ClearInput();
    EXPECT_EQ(mouse->LookAxis, Vec2(0, 0));
    EXPECT_FALSE(look->_drag);
    // The finger is still moving, but its drag was cancelled. Until a new press, further movement
    // must not turn the view.
    look->OnDrag(e);
    EXPECT_EQ(mouse->LookAxis, Vec2(0, 0));

    // A finger that started on a fire button turns the view without leaving the panel dragging.
    hud->ShootButtonDrag(e);
    EXPECT_EQ(mouse->LookAxis, Vec2(12, -3));
    EXPECT_FALSE(look->_drag);
}

TEST_F(HudTest, TheMenuPausesDropsTheTouchInputAndResumes) {
    MakePlayer();
    Step();
    auto* look = Add<ViewTouchPanel>("ViewTouchField");
    look->fpsContoller = player->fpsContoller.get();
    hud->viewTouchField = look;
    GameObject* menu = GameObject::Create("MenuWindow", &hud->gameObject());
    // The menu starts closed, so the first ShowGameMenu opens it.
    menu->SetActive(false);
    menu->AddComponent<GameMenu>();
    hud->menuWindow = menu;
    PointerEventData e;
    e.delta = {20, 0};
    // The drag is left open on purpose: no end event follows, so the menu itself must clear the
    // turn.
    look->OnPointerDown(e);
    look->OnDrag(e);

    hud->ShowGameMenu();
    EXPECT_TRUE(menu->activeSelf());
    EXPECT_TRUE(hud->menuOpen);
    EXPECT_EQ(Time::timeScale(), 0);
    EXPECT_EQ(player->fpsContoller->m_MouseLook->LookAxis, Vec2(0, 0));
    EXPECT_FALSE(look->_drag);
    // Closes the menu and restores the time scale; the flag, the window and the clock have to
    // change together.
    hud->ContinueGame();
    EXPECT_FALSE(menu->activeSelf());
    EXPECT_FALSE(hud->menuOpen);
    EXPECT_EQ(Time::timeScale(), 1);
    // The toggle closes it too.
    hud->ShowGameMenu();
    hud->ShowGameMenu();
    EXPECT_FALSE(menu->activeSelf());
    EXPECT_EQ(Time::timeScale(), 1);
}

TEST_F(SafeAreaTest, WidePhonesMoveControlsInFromTheirSideAndKeepEditedPlaces) {
    struct Case {
        Vec2 anchorMin, anchorMax;
        Vec2 posOnWide, sizeOnWide;
    };
    const Vec2 pos{100, 50}, size{80, 80};
    // The inset here is 64 units. A control anchored left moves from 100 to 164, one anchored
    // right from 100 to 36. A stretched one loses 64 on both sides, so its width goes from 80 to
    // 80 - 128 = -48 while its position stays. A centred one is not touched.
    for (Case c : {Case{{0, 0}, {0, 0}, {164, 50}, size}, Case{{1, 1}, {1, 1}, {36, 50}, size},
                   Case{{0, 0}, {1, 1}, pos, {-48, 80}}, Case{{0.5f, 1}, {0.5f, 1}, pos, size}}) {
        Screen::SetSize(1280, 720);
        GameObject* g = GameObject::Create("Control");
        auto* rt = g->AddComponent<RectTransform>();
        rt->anchorMin = c.anchorMin;
        rt->anchorMax = c.anchorMax;
        rt->anchoredPosition = pos;
        rt->sizeDelta = size;
        g->AddComponent<SafeArea>();
        Step();
        // At 1280 by 720 the component changes nothing, which gives the reference for the wide
        // screen.
        EXPECT_EQ(rt->anchoredPosition, pos);
        Screen::SetSize(2400, 1080);
        Step();
        EXPECT_EQ(rt->anchoredPosition, c.posOnWide);
        EXPECT_EQ(rt->sizeDelta, c.sizeOnWide);
        // A place chosen in the layout editor on the wide screen survives the return to 16:9.
        rt->anchoredPosition += Vec2(10, 0);
        Screen::SetSize(1280, 720);
        Step();
        // The way back removes the inset and does not restore a stored position. For the left
        // control 174 - 64 = 110, which keeps the edit of 10.
        EXPECT_EQ(rt->anchoredPosition, pos + Vec2(10, 0));
        EXPECT_EQ(rt->sizeDelta, size);
        Destroy(g);
        // Gives the engine a frame to carry out the destruction before the next case creates an
        // object of the same name.
        Step();
    }
}

// A canvas with three editable controls and their copies in the editor.
class LayoutTest : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        Build();
    }
    // Kept apart from SetUp because a restart of the engine destroys the objects and a test then
    // has to build them again. The pointer lists are cleared for the same reason.
    void Build() {
        Screen::SetSize(1280, 720);
        GameObject* root = GameObject::Create("UI");
        auto* rt = root->AddComponent<RectTransform>();
        rt->anchorMin = {0, 0};
        rt->anchorMax = {1, 1};
        rt->sizeDelta = {0, 0};
        root->AddComponent<Canvas>();
        GameObject* window = GameObject::Create("EDIT_INTERFACE_WINDOW", root);
        auto* wrt = window->AddComponent<RectTransform>();
        wrt->anchorMin = {0, 0};
        wrt->anchorMax = {1, 1};
        wrt->sizeDelta = {0, 0};
        editor = window->AddComponent<EditInterfaceScreen>();
        window->SetActive(false);
        origins.clear();
        copies.clear();
        for (int i = 0; i < 3; ++i) {
            RectTransform* o = Rect(root, "Control" + std::to_string(i), kDefaults[i]);
            // Copies start at zero, away from any default, so finding them in place after
            // ShowScreen proves that they were moved there.
            RectTransform* c = Rect(window, "Copy" + std::to_string(i), {0, 0});
            c->gameObject().AddComponent<UiMover>();
            editor->synchronizeElements.push_back({o, c});
            // The default belongs to the copy: a reset moves the copies, and the real controls
            // follow on confirmation.
            editor->resetPosition.push_back({c, kDefaults[i]});
            origins.push_back(o);
            copies.push_back(c);
        }
    }
    static RectTransform* Rect(GameObject* parent, const std::string& name, Vec2 at) {
        GameObject* g = GameObject::Create(name, parent);
        auto* rt = g->AddComponent<RectTransform>();
        // With both anchors in the lower left corner, the anchored position is a plain distance
        // from that corner and can be compared directly with screen coordinates.
        rt->anchorMin = rt->anchorMax = {0, 0};
        rt->sizeDelta = {100, 100};
        rt->anchoredPosition = at;
        return rt;
    }
    std::vector<Vec2> Positions() const {
        std::vector<Vec2> out;
        for (RectTransform* o : origins) out.push_back(o->anchoredPosition);
        return out;
    }

    static constexpr Vec2 kDefaults[3] = {{200, 150}, {1000, 150}, {640, 600}};
    EditInterfaceScreen* editor = nullptr;
    std::vector<RectTransform*> origins, copies;
};

TEST_F(LayoutTest, AConfirmedLayoutSurvivesARestartAndResetConfirmsTheDefaults) {
    editor->ShowScreen();
    EXPECT_EQ(copies[1]->anchoredPosition, kDefaults[1]);
    PointerEventData drag;
    drag.position = {300, 400};
    copies[1]->GetComponent<UiMover>()->OnDrag(drag);
    EXPECT_EQ(copies[1]->anchoredPosition, Vec2(300, 400));
    editor->ConfirmButton();
    EXPECT_FALSE(editor->gameObject().activeSelf());
    EXPECT_EQ(origins[1]->anchoredPosition, Vec2(300, 400));

    RestartEngine();
    Build();
    // Checked before loading, so the saved position found afterwards can only have come from the
    // preferences.
    EXPECT_EQ(origins[1]->anchoredPosition, kDefaults[1]);
    editor->LoadInterface();
    EXPECT_EQ(Positions(), (std::vector<Vec2>{kDefaults[0], {300, 400}, kDefaults[2]}));

    editor->ShowScreen();
    EXPECT_EQ(copies[1]->anchoredPosition, Vec2(300, 400));
    // Reset alone touches the copies; ConfirmButton carries the defaults over to the controls.
    editor->ResetButton();
    editor->ConfirmButton();
    EXPECT_EQ(Positions(), (std::vector<Vec2>{kDefaults[0], kDefaults[1], kDefaults[2]}));
}

TEST_F(LayoutTest, AMalformedSavedLayoutLeavesTheDefaultAndSaysSo) {
    // Wrong types, missing and unknown keys are refused as well as broken JSON, and 1e300 does not
    // fit in a float. In the last text the first entry is valid, yet it must not be applied: the
    // whole list is checked before any control moves.
    for (const char* bad :
         {"not json", "[1, 2]", "{}", R"({"positions": 3})", R"({"positions": [{"x": 1}]})",
          R"({"positions": [{"x": "1", "y": 2}]})", R"({"positions": [{"x": 1, "y": 2, "z": 3}]})",
          R"({"positions": [{"x": 1e300, "y": 2}]})", R"({"positions": [], "extra": 1})",
          R"({"positions": [{"x": 10, "y": 20}, 7]})"}) {
        // Clears the log for each text, otherwise the message from an earlier one would satisfy
        // the check.
        Log::ClearMemory();
        Prefs::SetString(EditInterfaceScreen::kPrefKey, bad);
        editor->LoadInterface();
        EXPECT_EQ(Positions(), (std::vector<Vec2>{kDefaults[0], kDefaults[1], kDefaults[2]})) << bad;
        EXPECT_TRUE(Log::Contains("saved HUD layout is unusable")) << bad;
    }
}

TEST_F(LayoutTest, ExtraPositionsAreIgnoredAndPositionsOffTheScreenAreBroughtBack) {
    Prefs::SetString(
        EditInterfaceScreen::kPrefKey,
        R"({"positions": [{"x": 60, "y": 70}, {"x": 5000, "y": -300}, {"x": 640, "y": 360}, {"x": 1, "y": 1}]})");
    // The fourth position has no control and is dropped. The second is pulled in to 1280 - 50 =
    // 1230 across and from -300 up to 50, half the control's size from the edge.
    editor->LoadInterface();
    // The second control is 100 wide with its pivot in the middle: it lands just inside the corner.
    EXPECT_EQ(Positions(), (std::vector<Vec2>{{60, 70}, {1230, 50}, {640, 360}}));
    // Fewer positions than controls: the rest keep their places.
    Prefs::SetString(EditInterfaceScreen::kPrefKey, R"({"positions": [{"x": 100, "y": 100}]})");
    editor->LoadInterface();
    // The controls without an entry keep the places from the load before, not the defaults, so the
    // second one is still at 1230, 50.
    EXPECT_EQ(Positions(), (std::vector<Vec2>{{100, 100}, {1230, 50}, {640, 360}}));
}

}  // namespace ash::test
