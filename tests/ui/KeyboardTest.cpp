// The keyboard on the interface: the front window, focus order and direction, submit and back.
#include "ui/UiFixture.h"

#include "platform/ui/EventSystem.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiDraw.h"

#include <gtest/gtest.h>

namespace ash::test {
namespace {

// Counts the back requests it receives, so a test can tell which of several handlers got Escape.
struct Back : Component, ICancelHandler {
    int count = 0;
    void OnCancel() override { ++count; }
};

class KeyboardTest : public UiTest {
  protected:
    // Press and release each get a frame of their own. Two calls in a row are thus two separate
    // presses of the same key.
    void Key(KeyCode k) {
        in().KeyDown(k);
        Step();
        in().KeyUp(k);
        Step();
    }
    // Shift goes down before Tab and comes up after it, so it is held in both frames of the Tab
    // press.
    void ShiftTab() {
        in().KeyDown(KeyCode::LeftShift);
        Key(KeyCode::Tab);
        in().KeyUp(KeyCode::LeftShift);
        Step();
    }
    // Anchors from 0 to 1 with no extra size stretch the window over its parent. A window made
    // later therefore covers its earlier siblings completely. It has no graphic unless the test
    // adds one.
    GameObject* Window(GameObject* canvas, const std::string& name) {
        GameObject* w = GameObject::Create(name, canvas);
        auto* rt = w->AddComponent<RectTransform>();
        rt->anchorMin = {0, 0};
        rt->anchorMax = {1, 1};
        rt->sizeDelta = {0, 0};
        return w;
    }
    Button* MakeButton(GameObject* parent, const std::string& name, Vec2 c) {
        GameObject* g = MakeRect(parent, name, c, {80, 40});
        auto* b = g->AddComponent<Button>();
        // The name is captured by value because the parameter is gone when the click comes.
        // Presses land in one list, which shows their order across buttons.
        b->onClick.AddListener([this, name] { pressed.push_back(name); });
        return b;
    }
    std::string Focused() {
        GameObject* g = EventSystem::Current()->currentSelectedGameObject();
        return g ? g->name : "";
    }
    std::vector<std::string> pressed;
};

TEST_F(KeyboardTest, TabAndArrowsWalkTheFrontWindowAndReturnPresses) {
    GameObject* canvas = MakeCanvas();
    GameObject* behind = Window(canvas, "Behind");
    MakeButton(behind, "Hidden", {100, 500});
    GameObject* front = Window(canvas, "Front");
    MakeButton(front, "A", {100, 300});
    MakeButton(front, "B", {300, 300});
    MakeButton(front, "C", {100, 150});
    MakeButton(front, "Touch", {500, 300})->navigation = Navigation::None;
    MakeButton(front, "Off", {500, 150})->interactable = false;

    // Of the five buttons in front three remain: "Touch" has no navigation and "Off" is not
    // interactable. "Hidden" lies in the window behind and does not count either.
    EXPECT_EQ(EventSystem::NavigableControls().size(), 3u);
    Key(KeyCode::Tab);
    EXPECT_EQ(Focused(), "A");
    EXPECT_TRUE(EventSystem::Current()->focusVisible());
    Key(KeyCode::Tab);
    EXPECT_EQ(Focused(), "B");
    Key(KeyCode::Tab);
    Key(KeyCode::Tab);  // wraps round
    EXPECT_EQ(Focused(), "A");
    // Going back from the first control wraps to the last, A to C.
    ShiftTab();
    EXPECT_EQ(Focused(), "C");
    // y grows upwards: C at 150 lies below A at 300, so the up arrow leads from C to A.
    Key(KeyCode::UpArrow);
    EXPECT_EQ(Focused(), "A");
    Key(KeyCode::RightArrow);
    EXPECT_EQ(Focused(), "B");
    // "Touch" does lie to the right of B, at x 500, but the arrows pass over a control without
    // navigation.
    Key(KeyCode::RightArrow);  // nothing navigable further right: the focus stays
    EXPECT_EQ(Focused(), "B");
    Key(KeyCode::Return);
    Key(KeyCode::LeftArrow);
    Key(KeyCode::Space);
    EXPECT_EQ(pressed, (std::vector<std::string>{"B", "A"}));

    // The mouse moves the focus too; a click beside every control takes it away.
    MoveTo({300, 300});
    EXPECT_EQ(Focused(), "B");
    // This click also presses B, which is the third entry of the list checked at the end.
    Click({300, 300});
    EXPECT_TRUE(EventSystem::Current()->focusVisible());
    Click({700, 550});
    EXPECT_FALSE(EventSystem::Current()->focusVisible());
    MoveTo({500, 300});  // a touch-only control takes no focus
    EXPECT_EQ(Focused(), "");

    // A screen in front without controls (a loading screen) keeps the keys from the window it covers.
    GameObject* cover = Window(canvas, "Cover");
    // The cover has a graphic but no control. Tab finds nothing to focus in it and does not fall
    // through to the buttons of "Front".
    cover->AddComponent<Image>();
    Key(KeyCode::Tab);
    EXPECT_EQ(Focused(), "");
    cover->SetActive(false);

    // Closing the front window hands the keys to the one behind.
    front->SetActive(false);
    Step();
    Key(KeyCode::Return);  // the only control there takes Return without a focus first
    Key(KeyCode::Tab);
    EXPECT_EQ(Focused(), "Hidden");
    // In order: B by Return, A by Space, B by the mouse, and "Hidden" by Return while it had no
    // focus.
    EXPECT_EQ(pressed, (std::vector<std::string>{"B", "A", "B", "Hidden"}));
}

TEST_F(KeyboardTest, TheFocusIsFramedRoundTheControlsStateGraphic) {
    GameObject* canvas = MakeCanvas();
    GameObject* w = Window(canvas, "Menu");
    Button* plain = MakeButton(w, "Plain", {100, 100});
    Button* toggle = MakeButton(w, "Labelled", {300, 100});
    GameObject* box = MakeRect(&toggle->gameObject(), "Box", {10, 10}, {20, 20});
    // The button's state is now drawn by the small box instead of its own image, so the frame has
    // to go round the box.
    toggle->targetGraphic = box->GetComponent<Image>();
    // Collects the graphic behind each outline item in the draw lists. A frame is made of four
    // such items, so one focused control gives the same pointer four times.
    auto frames = [] {
        std::vector<const Graphic*> out;
        for (auto& list : BuildUiDrawLists())
            for (auto& item : list.items)
                if (item.outline) out.push_back(item.graphic);
        return out;
    };
    EXPECT_TRUE(frames().empty());
    Key(KeyCode::Tab);
    const Graphic* own = plain->GetComponent<Image>();
    EXPECT_EQ(frames(), (std::vector<const Graphic*>(4, own)));
    Key(KeyCode::Tab);
    EXPECT_EQ(frames(), (std::vector<const Graphic*>(4, box->GetComponent<Image>())));
    Click({700, 500});
    EXPECT_TRUE(frames().empty());

    // A window that opens over the focused control takes the frame away from it.
    Key(KeyCode::Tab);
    ASSERT_FALSE(frames().empty());
    // The dialog is a later sibling with a control of its own, so it becomes the front window. The
    // focused button in "Menu" is then covered and loses its frame without a click or key.
    GameObject* cover = Window(canvas, "Dialog");
    MakeButton(cover, "Ok", {500, 300});
    Step();
    EXPECT_TRUE(frames().empty());
}

TEST_F(KeyboardTest, EscapeGoesToTheFrontWindowOrElseTheTopMostBackHandler) {
    GameObject* canvas = MakeCanvas();
    GameObject* hud = Window(canvas, "Hud");
    // Without navigation this button does not make "Hud" a window for the keyboard. "Dialog" has a
    // handler but no control, which leaves "Menu" as the front window.
    MakeButton(hud, "Run", {100, 100})->navigation = Navigation::None;
    auto* anywhere = Window(canvas, "Dialog")->AddComponent<Back>();
    GameObject* menu = Window(canvas, "Menu");
    auto* menuBack = menu->AddComponent<Back>();
    MakeButton(menu, "Resume", {300, 300});

    Key(KeyCode::Escape);
    EXPECT_EQ(menuBack->count, 1);
    EXPECT_EQ(anywhere->count, 0);

    // A window's own close button, marked as its way back, closes it.
    Button* close = MakeButton(menu, "Close", {500, 300});
    // Escape presses the marked button as a click would, so both its listeners run: the name is
    // recorded and the menu closes. The handler on the menu itself is passed over, and its count
    // stays at 1.
    close->gameObject().AddComponent<CancelButton>();
    close->onClick.AddListener([menu] { menu->SetActive(false); });
    Key(KeyCode::Escape);
    EXPECT_FALSE(menu->activeSelf());
    EXPECT_EQ(pressed, std::vector<std::string>{"Close"});
    EXPECT_EQ(menuBack->count, 1);
    // With the menu closed no window has a navigable control, so Escape looks for a handler
    // instead and finds the one on "Dialog".
    Key(KeyCode::Escape);  // no navigable window: the top-most handler anywhere
    EXPECT_EQ(anywhere->count, 1);
    EXPECT_EQ(menuBack->count, 1);
}

TEST_F(KeyboardTest, AFocusedTextFieldKeepsTheKeys) {
    GameObject* canvas = MakeCanvas();
    GameObject* w = Window(canvas, "Form");
    MakeButton(w, "Ok", {100, 100});
    auto* back = w->AddComponent<Back>();
    GameObject* field = MakeRect(w, "Name", {300, 100}, {200, 40});
    field->AddComponent<InputField>();
    // The click gives the text field the focus. Space then must not press "Ok", and Tab must not
    // move on to it.
    Click({300, 100});
    Key(KeyCode::Space);
    Key(KeyCode::Tab);
    EXPECT_TRUE(pressed.empty());
    EXPECT_EQ(Focused(), "Name");
    EXPECT_EQ(back->count, 0);
}

TEST_F(KeyboardTest, ADialogOpenedInsideAWindowTakesTheKeysUntilItCloses) {
    GameObject* canvas = MakeCanvas();
    GameObject* settings = Window(canvas, "Settings");
    settings->AddComponent<Image>();
    MakeButton(settings, "Row", {100, 500});
    // The dialog is a child of "Settings", not a sibling. Its graphic lies over the row and it has
    // controls of its own, so it holds the keys while it is open.
    GameObject* dialog = Window(settings, "Dialog");  // a dimmed backdrop over the rows
    dialog->AddComponent<Image>();
    MakeButton(dialog, "Yes", {300, 300});
    MakeButton(dialog, "No", {500, 300});
    // A stretched button is a control of its window, never a dialog of its own.
    GameObject* popup = Window(canvas, "Popup");
    popup->SetActive(false);
    // This has the same shape as the dialog above, a stretched graphic with a control inside, but
    // it is itself a button.
    GameObject* tapAway = Window(popup, "TapAway");
    tapAway->AddComponent<Image>();
    tapAway->AddComponent<Button>();
    MakeButton(tapAway, "Inner", {400, 100});
    MakeButton(popup, "Close", {600, 100});
    Step();
    // The third Tab returns to "Yes": the round has two stops and leaves out "Row".
    for (const char* expected : {"Yes", "No", "Yes"}) {
        Key(KeyCode::Tab);
        EXPECT_EQ(Focused(), expected) << "the rows behind the dialog are out of reach";
    }
    dialog->SetActive(false);
    Step();
    Key(KeyCode::Tab);
    EXPECT_EQ(Focused(), "Row");

    popup->SetActive(true);
    Step();
    std::vector<std::string> reached;
    for (int i = 0; i < 3; ++i) {
        Key(KeyCode::Tab);
        reached.push_back(Focused());
    }
    // "Close" lies outside "TapAway" and is still reached in the same round. Had the stretched
    // button been taken for a dialog, the keys would have stayed inside it.
    EXPECT_EQ(reached, (std::vector<std::string>{"TapAway", "Inner", "Close"}));
}

}  // namespace
}  // namespace ash::test
