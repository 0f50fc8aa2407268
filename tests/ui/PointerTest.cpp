// Pointer routing: hit order, blocking, interactability, drags, listeners and world taps.
#include "ui/UiFixture.h"

#include "platform/physics/Collider.h"
#include "platform/render/Camera.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Selectable.h"

#include <gmock/gmock.h>

namespace ash::test {
namespace {

// One list shared by the recording components, so that the order of events between different
// objects, and between interface and world, can be checked. SetUp empties it for each test.
std::vector<std::string> g_events;

// Takes part in the hover, press, click and drag events and notes them as "Name.event". An object
// without such handlers leaves its events to a parent that has them.
struct Recorder : Component,
                  IPointerDownHandler,
                  IPointerUpHandler,
                  IPointerClickHandler,
                  IBeginDragHandler,
                  IDragHandler,
                  IEndDragHandler,
                  IPointerEnterHandler,
                  IPointerExitHandler {
    void Log(const char* what) { g_events.push_back(gameObject().name + "." + what); }
    void OnPointerDown(PointerEventData&) override { Log("down"); }
    void OnPointerUp(PointerEventData&) override { Log("up"); }
    void OnPointerClick(PointerEventData&) override { Log("click"); }
    void OnBeginDrag(PointerEventData&) override { Log("begin"); }
    void OnDrag(PointerEventData&) override { Log("drag"); }
    void OnEndDrag(PointerEventData&) override { Log("end"); }
    void OnPointerEnter(PointerEventData&) override { Log("enter"); }
    void OnPointerExit(PointerEventData&) override { Log("exit"); }
};

// The world's counterpart of Recorder. Its entries begin with "mouse", so "Look.down" and
// "Chest.mousedown" stay apart in one list.
struct Tappable : Component {
    void OnMouseDown() override { g_events.push_back(gameObject().name + ".mousedown"); }
    void OnMouseUp() override { g_events.push_back(gameObject().name + ".mouseup"); }
    void OnMouseEnter() override { g_events.push_back(gameObject().name + ".mouseenter"); }
    void OnMouseExit() override { g_events.push_back(gameObject().name + ".mouseexit"); }
};

class PointerTest : public UiTest {
  protected:
    void SetUp() override {
        UiTest::SetUp();
        g_events.clear();
        // The picker is shared by the whole process, and some tests replace it with a function
        // that holds one of their objects.
        savedPicker_ = EventSystem::Picker();
    }
    void TearDown() override {
        // Put back before the base class ends the engine, so no picker is left holding an object
        // that is gone.
        EventSystem::Picker() = savedPicker_;
        UiTest::TearDown();
    }
    EventSystem::WorldPicker savedPicker_;
    Button* MakeButton(GameObject* parent, const std::string& name, Vec2 c, Vec2 s, int* counter) {
        GameObject* g = MakeRect(parent, name, c, s);
        auto* b = g->AddComponent<Button>();
        // The counter's address is captured, so the variable must live until the last click of the
        // test.
        b->onClick.AddListener([counter] { ++*counter; });
        return b;
    }
};

TEST_F(PointerTest, RectanglesFollowAnchorsPivotAndScale) {
    GameObject* canvas = MakeCanvas();
    // The canvas is 800 by 600. Centre anchors put the first case at (400, 300), so its corner is
    // (400 - 50, 300 - 25). The third hangs from the top left: its top edge is at 600 - 5 = 595
    // and its bottom at 585. The fourth stretches and gives up 20, so 780 by 580. The last is
    // scaled about its pivot to 200 by 50, starting at x 400 - 100.
    struct Case {
        Vec2 anchorMin, anchorMax, pivot, pos, size, scale;
        Rect expected;
    } cases[] = {
        {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}, {1, 1}, {350, 275, 100, 50}},
        {{0, 0}, {0, 0}, {0, 0}, {10, 20}, {30, 40}, {1, 1}, {10, 20, 30, 40}},
        {{0, 1}, {0, 1}, {0, 1}, {5, -5}, {10, 10}, {1, 1}, {5, 585, 10, 10}},
        {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -20}, {1, 1}, {10, 10, 780, 580}},
        {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 100}, {2, 0.5f}, {300, 275, 200, 50}},
    };
    for (auto& c : cases) {
        GameObject* g = GameObject::Create("R", canvas);
        auto* rt = g->AddComponent<RectTransform>();
        rt->anchorMin = c.anchorMin;
        rt->anchorMax = c.anchorMax;
        rt->pivot = c.pivot;
        rt->anchoredPosition = c.pos;
        rt->sizeDelta = c.size;
        g->transform().SetLocalScale({c.scale.x, c.scale.y, 1});
        // x and y of the result are the lower left corner, with y growing upwards.
        Rect r = rt->canvasRect();
        EXPECT_NEAR(r.x, c.expected.x, 1e-3f);
        EXPECT_NEAR(r.y, c.expected.y, 1e-3f);
        EXPECT_NEAR(r.width, c.expected.width, 1e-3f);
        EXPECT_NEAR(r.height, c.expected.height, 1e-3f);
    }
}

TEST_F(PointerTest, ScalerMatchesReferenceResolution) {
    GameObject* canvas = MakeCanvas();
    auto* s = canvas->AddComponent<CanvasScaler>();
    s->uiScaleMode = ScaleMode::ScaleWithScreenSize;
    s->referenceResolution = {400, 300};
    s->matchWidthOrHeight = 0;
    // The width ratio is 800 / 400 = 2. The height ratio, 600 / 300, is 2 as well.
    EXPECT_FLOAT_EQ(canvas->GetComponent<Canvas>()->scaleFactor(), 2.f);
    Screen::SetSize(1600, 600);
    s->matchWidthOrHeight = 0.5f;  // width ratio 4, height ratio 2: geometric mean
    // sqrt(4 * 2) is about 2.83. The factor is read without a frame in between, so it must follow
    // the new screen size and match value at once.
    EXPECT_NEAR(canvas->GetComponent<Canvas>()->scaleFactor(), std::sqrt(8.f), 1e-4f);
    GameObject* b = MakeRect(canvas, "B", {50, 50}, {20, 20});
    Rect r = b->GetComponent<RectTransform>()->screenRect();
    // The rectangle is 20 wide round x 50, so its left edge is at 40 canvas units, about 113
    // pixels on the screen.
    EXPECT_NEAR(r.x, 40 * std::sqrt(8.f), 1e-2f);
}

TEST_F(PointerTest, TopMostElementTakesTheClick) {
    GameObject* canvas = MakeCanvas();
    int back = 0, front = 0, child = 0, other = 0;
    // "Back" covers x 50 to 150 and "Front" x 70 to 170, so 130 lies in both and 60 in "Back"
    // alone. The child's position counts from its parent's lower left corner: (50, 50) plus (10,
    // 10) gives the (60, 60) clicked below.
    Button* b1 = MakeButton(canvas, "Back", {100, 100}, {100, 100}, &back);
    MakeButton(canvas, "Front", {120, 100}, {100, 100}, &front);
    MakeButton(&b1->gameObject(), "Child", {10, 10}, {10, 10}, &child);
    // "Other" and "Hidden" share one place on different canvases. The sorting orders 5 and -1
    // decide between them, not the order in which the canvases were made.
    GameObject* over = MakeCanvas("Over", 5);
    MakeButton(over, "Other", {400, 400}, {50, 50}, &other);
    GameObject* under = MakeCanvas("Under", -1);
    int hidden = 0;
    MakeButton(under, "Hidden", {400, 400}, {50, 50}, &hidden);

    Click({130, 100});  // overlap: the later sibling
    Click({60, 100});   // only the back button
    Click({60, 60});    // the back button's child, drawn over it
    Click({400, 400});  // the higher sorting order
    EXPECT_EQ(front, 1);
    EXPECT_EQ(back, 1);
    // A click on the child stays with it: the parent's count is still 1, from its own click.
    EXPECT_EQ(child, 1);
    EXPECT_EQ(other, 1);
    EXPECT_EQ(hidden, 0);
}

TEST_F(PointerTest, GroupsAndGraphicsDecideWhatBlocks) {
    GameObject* canvas = MakeCanvas();
    int below = 0;
    MakeButton(canvas, "Below", {200, 200}, {100, 100}, &below);
    // The panel has an image but no handler. It stops the click all the same, because the hit is
    // decided by graphics and not by who would react.
    GameObject* panel = MakeRect(canvas, "Panel", {200, 200}, {300, 300});
    auto* group = panel->AddComponent<CanvasGroup>();

    Click({200, 200});
    EXPECT_EQ(below, 0) << "an opaque panel on top takes the click";

    group->blocksRaycasts = false;
    Click({200, 200});
    EXPECT_EQ(below, 1) << "a group that does not block lets it through";

    // Blocking is switched on again first, so the image's own flag is the one thing that lets the
    // next click through.
    group->blocksRaycasts = true;
    panel->GetComponent<Image>()->raycastTarget = false;
    Click({200, 200});
    EXPECT_EQ(below, 2) << "a graphic that is no raycast target lets it through";

    auto* raycaster = canvas->AddComponent<GraphicRaycaster>();
    Click({200, 200});
    EXPECT_EQ(below, 3) << "a canvas takes input with its raycaster as without";
    // A canvas without a raycaster takes input, but one that has a raycaster obeys its enabled
    // state. Adding one and switching it off is therefore how a canvas is made deaf.
    raycaster->SetEnabled(false);
    Click({200, 200});
    EXPECT_EQ(below, 3) << "a canvas whose raycaster is off takes no input";
}

TEST_F(PointerTest, NonInteractableButtonsBlockButDoNotFire) {
    GameObject* canvas = MakeCanvas();
    int below = 0, top = 0;
    MakeButton(canvas, "Below", {200, 200}, {100, 100}, &below);
    Button* b = MakeButton(canvas, "Top", {200, 200}, {100, 100}, &top);
    // The button still catches the press, which is why "Below" gets nothing either.
    b->interactable = false;
    Click({200, 200});
    EXPECT_EQ(top, 0);
    EXPECT_EQ(below, 0);

    b->interactable = true;
    auto* g = canvas->AddComponent<CanvasGroup>();
    g->interactable = false;
    Click({200, 200});
    EXPECT_EQ(top, 0) << "a group above that is not interactable";
    // The button's own flag is true here. IsInteractable also takes in the groups above, so the
    // two can differ.
    EXPECT_FALSE(b->IsInteractable());
    g->interactable = true;
    Click({200, 200});
    EXPECT_EQ(top, 1);
}

TEST_F(PointerTest, RemovedListenerNeverFires) {
    GameObject* canvas = MakeCanvas();
    int kept = 0, removed = 0;
    Button* b = MakeButton(canvas, "B", {100, 100}, {50, 50}, &kept);
    // The id returned by AddListener names this one listener. Removing it leaves the counter added
    // by MakeButton in place.
    int id = b->onClick.AddListener([&] { ++removed; });
    b->onClick.RemoveListener(id);
    Click({100, 100});
    EXPECT_EQ(kept, 1);
    EXPECT_EQ(removed, 0);
}

TEST_F(PointerTest, ClickNeedsPressAndReleaseOnTheSameObject) {
    GameObject* canvas = MakeCanvas();
    int a = 0, b = 0;
    MakeButton(canvas, "A", {100, 100}, {50, 50}, &a);
    MakeButton(canvas, "B", {300, 100}, {50, 50}, &b);
    // The press belongs to A and the release happens over B, so neither has both halves of a
    // click.
    Press({100, 100});
    MoveTo({300, 100});
    Release();
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 0);
}

TEST_F(PointerTest, DragsGoToTheDragHandlerAndCancelThePress) {
    GameObject* canvas = MakeCanvas();
    GameObject* area = MakeRect(canvas, "Area", {200, 200}, {300, 300});
    area->AddComponent<Recorder>();
    // The centre (150, 150) counts from the area's corner at (50, 50), which puts "Inner" at (200,
    // 200) on the screen, under the press.
    GameObject* inner = MakeRect(area, "Inner", {150, 150}, {50, 50});
    // Has press and click handlers but none for drag or hover. The drag and the enter event
    // therefore go to the parent, "Area".
    struct Presser : Component, IPointerDownHandler, IPointerUpHandler, IPointerClickHandler {
        void OnPointerDown(PointerEventData&) override { g_events.push_back("Inner.down"); }
        void OnPointerUp(PointerEventData&) override { g_events.push_back("Inner.up"); }
        void OnPointerClick(PointerEventData&) override { g_events.push_back("Inner.click"); }
    };
    inner->AddComponent<Presser>();
    Press({200, 200});
    // A move of 4 pixels does not start a drag; the next one is 40 pixels away from the press and
    // does.
    MoveTo({204, 200});  // below the drag threshold
    MoveTo({240, 200});
    MoveTo({260, 210});
    Release();
    // The drag begins and takes the press from "Inner", which gets its "up" during the move and
    // not at the release. No click follows. The two longer moves give one "drag" each, and the
    // release gives just "end".
    EXPECT_THAT(g_events, ::testing::ElementsAre("Area.enter", "Inner.down", "Area.begin", "Inner.up",
                                                 "Area.drag", "Area.drag", "Area.end"));
}

TEST_F(PointerTest, HoverEntersAndExitsEachObjectOnce) {
    GameObject* canvas = MakeCanvas();
    GameObject* outer = MakeRect(canvas, "Outer", {200, 200}, {200, 200});
    outer->AddComponent<Recorder>();
    GameObject* inner = MakeRect(outer, "Inner", {100, 100}, {50, 50});
    inner->AddComponent<Recorder>();
    // "Outer" covers 100 to 300 and "Inner" 175 to 225 in both directions. Moving onto the child
    // is no exit from the parent, so "Outer" is entered once and left once over the whole path.
    MoveTo({150, 150});
    MoveTo({200, 200});
    MoveTo({150, 150});
    MoveTo({500, 500});
    EXPECT_THAT(g_events, ::testing::ElementsAre("Outer.enter", "Inner.enter", "Inner.exit", "Outer.exit"));
    EXPECT_FALSE(EventSystem::IsPointerOverGameObject());
    MoveTo({150, 150});
    EXPECT_TRUE(EventSystem::IsPointerOverGameObject());
    // -1 stands for the mouse, as the call without an argument does. No finger 0 is down, so
    // asking for it gives false.
    EXPECT_TRUE(EventSystem::IsPointerOverGameObject(-1));
    EXPECT_FALSE(EventSystem::IsPointerOverGameObject(0));
}

TEST_F(PointerTest, TouchesRouteLikeTheMouse) {
    GameObject* canvas = MakeCanvas();
    int n = 0;
    MakeButton(canvas, "B", {100, 100}, {50, 50}, &n);
    in().TouchDown(3, {100, 100});
    Step();
    // The question is asked with the finger's own id and while it is still down.
    EXPECT_TRUE(EventSystem::IsPointerOverGameObject(3));
    in().TouchUp(3, {100, 100});
    Step();
    // Both halves arrive before the frame runs. They must be handled in turn and not cancel out,
    // or the second click is lost.
    in().TouchDown(4, {100, 100});  // a tap within one frame
    in().TouchUp(4, {100, 100});
    Step();
    EXPECT_EQ(n, 2);
}

TEST_F(PointerTest, TapsThatMissTheInterfaceReachTheWorld) {
    GameObject* canvas = MakeCanvas();
    int n = 0;
    MakeButton(canvas, "B", {100, 100}, {50, 50}, &n);
    GameObject* chest = GameObject::Create("Chest");
    chest->AddComponent<Tappable>();
    // Replaces the camera's search with a simple world: to the right of x 300 there is the chest,
    // elsewhere nothing.
    EventSystem::Picker() = [chest](Vec2 p) { return p.x > 300 ? chest : nullptr; };
    Click({400, 100});
    Click({100, 100});  // on the button: not the world
    Click({200, 100});  // nothing anywhere
    MoveTo({400, 300});
    MoveTo({200, 300});
    // The first click gives enter, down and up. Moving to the button for the second click gives
    // the first exit, and the two moves at the end give the second pair.
    EXPECT_THAT(g_events, ::testing::ElementsAre("Chest.mouseenter", "Chest.mousedown", "Chest.mouseup",
                                                 "Chest.mouseexit", "Chest.mouseenter", "Chest.mouseexit"));
    EXPECT_EQ(n, 1);
}

TEST_F(PointerTest, ABackgroundAreaTakesOnlyWhatNothingElseTakes) {
    // The look area covers the whole top canvas; a lower canvas has a button; the world has a chest.
    GameObject* lower = MakeCanvas("Lower", -1);
    int n = 0;
    MakeButton(lower, "B", {100, 100}, {50, 50}, &n);
    GameObject* top = MakeCanvas("Top", 0);
    // The area fills the 800 by 600 canvas and lies above the button's canvas. As an ordinary
    // graphic it would take the first click.
    GameObject* look = MakeRect(top, "Look", {400, 300}, {800, 600});
    look->AddComponent<BackgroundTouchArea>();
    look->AddComponent<Recorder>();
    GameObject* chest = GameObject::Create("Chest");
    chest->AddComponent<Tappable>();
    EventSystem::Picker() = [chest](Vec2 p) { return p.x > 300 ? chest : nullptr; };
    // The click goes through the area to the lower canvas and is spent there: no "Look.down" comes
    // before the events of the second click.
    Click({100, 100});  // the lower canvas's button
    Click({400, 100});  // the area and the chest under it
    Click({200, 400});  // the area alone
    EXPECT_EQ(n, 1);
    // At (400, 100) area and chest both get the press, the area first. At (200, 400) the chest is
    // left and the area works alone. It is not entered again, because the pointer did not leave it
    // in between.
    EXPECT_THAT(g_events, ::testing::ElementsAre("Look.enter", "Chest.mouseenter", "Look.down",
                                                 "Chest.mousedown", "Look.up", "Look.click", "Chest.mouseup",
                                                 "Chest.mouseexit", "Look.down", "Look.up", "Look.click"));
    MoveTo({200, 400});
    // The raycast still finds the area, while the question about the interface says no. Code that
    // uses the latter to guard world input lets taps through here.
    EXPECT_EQ(EventSystem::RaycastUI({200, 400}), look);
    EXPECT_FALSE(EventSystem::IsPointerOverGameObject()) << "a background area is not the interface";
}

TEST_F(PointerTest, TheMainCameraReachesCollidersAndWorldSpaceCanvases) {
    GameObject* cam = GameObject::Create("Camera");
    // The picker is not replaced in this test: the default one looks through the camera with this
    // tag.
    cam->tag = "MainCamera";
    cam->AddComponent<Camera>();
    cam->transform().SetPosition({0, 0, -10});
    GameObject* chest = GameObject::Create("Chest");
    chest->AddComponent<BoxCollider>()->size = {2, 2, 2};
    chest->AddComponent<Tappable>();
    // The middle of the screen, (400, 300), looks straight ahead from z -10 and meets the box,
    // whose front face is at z 4. The tap at (20, 20) passes beside it.
    chest->transform().SetPosition({0, 0, 5});
    Step();
    in().TouchDown(0, {400, 300});
    Step();
    in().TouchUp(0, {400, 300});
    Step();
    in().TouchDown(1, {20, 20});  // beside the chest
    in().TouchUp(1, {20, 20});
    Step();
    // The taps are touches, and in this list they bring no enter or exit events, unlike the mouse
    // clicks of the earlier tests.
    EXPECT_THAT(g_events, ::testing::ElementsAre("Chest.mousedown", "Chest.mouseup"));

    // A world-space screen in front of the chest takes the tap instead.
    GameObject* screen = GameObject::Create("Screen");
    // 200 by 100 units at a scale of 0.01 make a screen of 2 by 1 in the world. It stays at the
    // origin, between the camera at z -10 and the chest at z 5.
    screen->AddComponent<RectTransform>()->sizeDelta = {200, 100};
    screen->AddComponent<Canvas>()->renderMode = RenderMode::WorldSpace;
    screen->AddComponent<GraphicRaycaster>();
    screen->transform().SetLocalScale({0.01f, 0.01f, 0.01f});
    int pressed = 0;
    // (100, 50) is the middle of the canvas, so the button sits at the origin and appears in the
    // middle of the screen, where the tap goes.
    MakeButton(screen, "Open", {100, 50}, {40, 40}, &pressed);
    Step();
    in().TouchDown(0, {400, 300});
    Step();
    in().TouchUp(0, {400, 300});
    Step();
    EXPECT_EQ(pressed, 1);
    // The two entries are those of the first tap. The chest behind gets nothing from this one.
    EXPECT_EQ(g_events.size(), 2u);
    // The centre is projected through the camera and must agree with the tapped point to within
    // half a pixel.
    Vec2 c = screen->FindChild("Open")->GetComponent<RectTransform>()->screenCenter();
    EXPECT_NEAR(c.x, 400, 0.5f);
    EXPECT_NEAR(c.y, 300, 0.5f);
}

}  // namespace
}  // namespace ash::test
