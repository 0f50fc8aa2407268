// Controls: rich text, sliders, toggles, drop-downs, input fields, scroll views, layout and sticks.
#include "ui/UiFixture.h"

#include "platform/ui/Dropdown.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/Layout.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Selectable.h"

#include <gmock/gmock.h>

namespace ash::test {
namespace {

using ::testing::ElementsAre;

TEST(RichText, TagsBecomeRunsAndBrokenTagsStayText) {
    // A tag takes effect only when it is closed and its value is understood; otherwise its
    // characters stay in the text. In "<b>x<i>y</b>z" the italic tag is still open when the bold
    // one closes, so it remains as text inside the bold run "x<i>y", and "z" follows as a plain
    // run.
    struct Case {
        const char* in;
        std::vector<std::string> texts;
        std::vector<bool> bold;
    } cases[] = {
        {"Frame Rate: <b>30</b>", {"Frame Rate: ", "30"}, {false, true}},
        {"plain", {"plain"}, {false}},
        {"<b>open", {"<b>open"}, {false}},
        {"a</b>c", {"a</b>c"}, {false}},
        {"<b>x<i>y</b>z", {"x<i>y", "z"}, {true, false}},
        {"<color=red>r</color> <color=#00FF0080>g</color>", {"r", " ", "g"}, {false, false, false}},
        {"<color=nope>x</color>", {"<color=nope>x</color>"}, {false}},
        {"1 < 2 > 0", {"1 < 2 > 0"}, {false}},
        {"<size=20>big</size>", {"big"}, {false}},
    };
    for (auto& c : cases) {
        auto runs = Text::ParseRichText(c.in);
        // Collected into whole lists, so a wrong number of runs fails the comparison instead of
        // reading past the end.
        std::vector<std::string> texts;
        std::vector<bool> bold;
        for (auto& r : runs) {
            texts.push_back(r.text);
            bold.push_back(r.bold);
        }
        EXPECT_EQ(texts, c.texts) << c.in;
        EXPECT_EQ(bold, c.bold) << c.in;
    }
    // The table compares text and boldness only, so colour and size are checked here. The alpha
    // byte 80 is hexadecimal: 128 of 255.
    auto colored = Text::ParseRichText("<color=#00FF0080>g</color>");
    ASSERT_EQ(colored.size(), 1u);
    EXPECT_TRUE(colored[0].hasColor);
    EXPECT_NEAR(colored[0].color.g, 1.f, 1e-6f);
    EXPECT_NEAR(colored[0].color.a, 128.f / 255.f, 1e-6f);
    EXPECT_EQ(Text::ParseRichText("<size=20>big</size>")[0].size, 20);
}

class WidgetTest : public UiTest {
  protected:
    GameObject* canvas = nullptr;
    void SetUp() override {
        // The base goes first: it sets the screen to 800 by 600 before the canvas is made.
        UiTest::SetUp();
        canvas = MakeCanvas();
    }
};

TEST_F(WidgetTest, SliderClampsRoundsAndFollowsThePointer) {
    // Centred at 200 and 200 wide, so it runs from x 100 to 300. The fill area inside has the same
    // size, which makes a pointer position easy to turn into a value.
    GameObject* root = MakeRect(canvas, "Slider", {200, 100}, {200, 20});
    GameObject* area = MakeRect<Image>(root, "Fill Area", {100, 10}, {200, 20});
    GameObject* fill = MakeRect(area, "Fill", {0, 0}, {0, 0});
    auto* s = root->AddComponent<Slider>();
    // The slider shows its value by moving the anchors of this rectangle, which is why the fill
    // can start with no size.
    s->fillRect = fill->GetComponent<RectTransform>();
    std::vector<float> seen;
    s->onValueChanged.AddListener([&](float v) { seen.push_back(v); });
    // Range and rounding are set before the values they act on: 3.4 becomes 3 and 42 becomes 10.
    // Neither of these two calls reports a change, as the list at the end shows.
    s->SetMaxValue(10);
    s->SetWholeNumbers(true);
    s->SetValue(3.4f);
    s->SetValue(42);
    // Changes the value and the fill but is not reported, so 5 is absent from the list below.
    s->SetValueWithoutNotify(5);
    EXPECT_FLOAT_EQ(s->value(), 5);
    EXPECT_FLOAT_EQ(fill->GetComponent<RectTransform>()->anchorMax.x, 0.5f);
    // x 250 is 150 of 200 along, which gives 7.5 of 10 and rounds to 8.
    Press({100 + 150, 100});  // three quarters along
    Release();
    EXPECT_FLOAT_EQ(s->value(), 8);
    EXPECT_THAT(seen, ElementsAre(3, 10, 8));
}

TEST_F(WidgetTest, ToggleGroupKeepsOneOn) {
    auto* group = canvas->AddComponent<ToggleGroup>();
    std::vector<Toggle*> t;
    for (int i = 0; i < 3; ++i) {
        GameObject* g = MakeRect(canvas, "T" + std::to_string(i), {50.f + 100 * i, 50}, {40, 40});
        auto* tg = g->AddComponent<Toggle>();
        // The starting state is set without notice and before the toggle joins the group, so
        // exactly one is on when the group starts to act.
        tg->SetIsOnWithoutNotify(i == 0);
        tg->group = group;
        t.push_back(tg);
    }
    Step();
    int changes = 0;
    t[1]->onValueChanged.AddListener([&](bool) { ++changes; });
    // The toggles are centred at 50, 150 and 250 and are 40 wide, so this hits the second one
    // alone. Turning it on turns the first one off.
    Click({150, 50});
    EXPECT_FALSE(t[0]->isOn());
    EXPECT_TRUE(t[1]->isOn());
    Click({150, 50});  // switching the only one off is refused
    EXPECT_TRUE(t[1]->isOn());
    // The refused click is not reported either.
    EXPECT_EQ(changes, 1);
}

TEST_F(WidgetTest, DropdownPicksAnOptionFromItsList) {
    GameObject* dd = MakeRect(canvas, "Dropdown", {400, 400}, {160, 30});
    GameObject* label = MakeRect<Text>(dd, "Label", {80, 15}, {160, 30});
    // The label covers the whole control; as a pointer target it would lie in front of the
    // drop-down.
    label->GetComponent<Text>()->raycastTarget = false;
    auto* d = dd->AddComponent<Dropdown>();
    d->captionText = label->GetComponent<Text>();
    d->options = {{"Low", {}}, {"Medium", {}}, {"High", {}}};
    std::vector<int> seen;
    d->onValueChanged.AddListener([&](int v) { seen.push_back(v); });
    Step();
    // A step is enough to put the first option in the caption; nothing was chosen, so no change is
    // reported.
    EXPECT_EQ(label->GetComponent<Text>()->text, "Low");
    Click({400, 400});
    // Stops here if the list is not open, since the next click is aimed at one of its rows.
    ASSERT_TRUE(d->IsExpanded());
    // The lower edge of the control is at 385. The first row goes down to 355 and the second to
    // 325, so its middle is 340.
    Click({400, 400 - 15 - 30 - 15});  // the second row below the drop-down
    EXPECT_FALSE(d->IsExpanded());
    EXPECT_EQ(d->value(), 1);
    EXPECT_EQ(label->GetComponent<Text>()->text, "Medium");
    Click({400, 400});
    Click({100, 100});  // outside: closes, no change
    Step();
    EXPECT_FALSE(d->IsExpanded());
    EXPECT_THAT(seen, ElementsAre(1));
}

TEST_F(WidgetTest, InputFieldFiltersByContentTypeAndReportsEdits) {
    GameObject* g = MakeRect(canvas, "Field", {200, 200}, {200, 30});
    GameObject* shown = MakeRect<Text>(g, "Text", {100, 15}, {200, 30});
    auto* f = g->AddComponent<InputField>();
    f->textComponent = shown->GetComponent<Text>();
    f->contentType = ContentType::IntegerNumber;
    std::vector<std::string> changed, ended;
    f->onValueChanged.AddListener([&](std::string s) { changed.push_back(s); });
    f->onEndEdit.AddListener([&](std::string s) { ended.push_back(s); });
    Step();
    // Sent before any click, so the field has no focus and drops it.
    in().Text("12");
    Step();
    EXPECT_EQ(f->text(), "") << "typing needs focus";
    Click({200, 200});
    EXPECT_TRUE(f->isFocused());
    // Characters are taken one at a time: "-", "4" and "2" are each accepted and reported, while
    // "a" is refused without a report.
    in().Text("-4a2");
    Step();
    // A minus is refused once the text has begun, so only the Backspace has an effect in this
    // step: "-42" becomes "-4", with a single report.
    in().Text("-");
    in().KeyDown(KeyCode::Backspace);
    Step();
    in().KeyUp(KeyCode::Backspace);
    // Return ends the editing, which reports the final text once and gives up the focus.
    in().KeyDown(KeyCode::Return);
    Step();
    EXPECT_FALSE(f->isFocused());
    EXPECT_EQ(f->text(), "-4");
    EXPECT_EQ(shown->GetComponent<Text>()->text, "-4");
    EXPECT_THAT(changed, ElementsAre("-", "-4", "-42", "-4"));
    EXPECT_THAT(ended, ElementsAre("-4"));

    struct Case {
        ContentType type;
        const char* typed;
        const char* kept;
    } cases[] = {
        {ContentType::DecimalNumber, "-1.5,2x", "-1.52"},
        {ContentType::Pin, "12a3", "123"},
        {ContentType::Alphanumeric, "a-b_1", "ab1"},
        {ContentType::Standard, "<b>hi</b>", "<b>hi</b>"},
    };
    for (auto& c : cases) {
        // The type is set before the text because SetText filters by the type in force when it is
        // called. The filter thus applies to text set by code as well as to typed text: "-1.5,2x"
        // loses the comma and the "x" and leaves "-1.52".
        f->contentType = c.type;
        f->SetText(c.typed);
        EXPECT_EQ(f->text(), c.kept) << c.typed;
    }
    // The text component is brought up to date during a step, so its flag is read after one.
    Step();
    EXPECT_FALSE(shown->GetComponent<Text>()->richText) << "typed markup is shown as typed";
}

TEST_F(WidgetTest, EscapeRestoresTheTextBeforeEditing) {
    GameObject* g = MakeRect(canvas, "Field", {200, 200}, {200, 30});
    auto* f = g->AddComponent<InputField>();
    // Set before the field gets focus, so this is the text that Escape goes back to. No text
    // component is attached; the field keeps its text without one.
    f->SetText("keep");
    Click({200, 200});
    in().Text("xx");
    Step();
    EXPECT_EQ(f->text(), "keepxx");
    in().KeyDown(KeyCode::Escape);
    Step();
    EXPECT_EQ(f->text(), "keep");
    EXPECT_FALSE(f->isFocused());
}

TEST_F(WidgetTest, ScrollViewMovesWithinItsBounds) {
    GameObject* view = MakeRect(canvas, "View", {200, 200}, {100, 100});
    // The mask limits the pointer as well as the drawing, which the click below the view relies
    // on.
    view->AddComponent<RectMask2D>();
    GameObject* content = GameObject::Create("Content", view);
    auto* crt = content->AddComponent<RectTransform>();
    // Anchored to the top edge of the view with the pivot at its own top, so anchoredPosition.y is
    // how far the content has moved up: 0 at the start and 300 at the end, for 400 of content in a
    // view of 100.
    crt->anchorMin = {0, 1};
    crt->anchorMax = {1, 1};
    crt->pivot = {0.5f, 1};
    crt->sizeDelta = {0, 0};
    auto* lg = content->AddComponent<VerticalLayoutGroup>();
    lg->childControlWidth = lg->childForceExpandWidth = true;
    // Ten rows of 40 without spacing make the content 400 high; the zero height set above is
    // replaced.
    content->AddComponent<ContentSizeFitter>()->verticalFit = FitMode::PreferredSize;
    int clicked = -1;
    for (int i = 0; i < 10; ++i) {
        GameObject* row = MakeRect(content, "Row" + std::to_string(i), {0, 0}, {10, 40});
        // The row number is captured by value, since the loop variable is gone by the time a click
        // arrives.
        row->AddComponent<Button>()->onClick.AddListener([&clicked, i] { clicked = i; });
    }
    auto* sr = view->AddComponent<ScrollRect>();
    sr->content = crt;
    sr->horizontal = false;
    // With inertia the content would move on after the release, and the exact positions below
    // would not hold.
    sr->inertia = false;
    Step();
    EXPECT_FLOAT_EQ(crt->rect().height, 400);
    EXPECT_NEAR(sr->verticalNormalizedPosition(), 1, 1e-4f);
    Click({200, 240});  // the first row, at the top of the view
    EXPECT_EQ(clicked, 0);

    // Pressed at 160 and dragged to 240 in two moves. The content follows the whole 80, so no part
    // of the way is lost before it counts as a drag.
    in().MouseMove({200, 160});
    in().MouseButton(0, true);
    Step();
    MoveTo({200, 200});
    MoveTo({200, 240});
    Release();
    EXPECT_NEAR(crt->anchoredPosition.y, 80, 1e-3f);
    EXPECT_EQ(clicked, 0) << "a drag is not a click";
    // The content is now two rows higher, so the point that hit row 0 before hits row 2.
    Click({200, 240});
    EXPECT_EQ(clicked, 2);
    // The view ends at 150. Without clipping, this point would lie 190 down the content, in row 4.
    Click({200, 140});  // below the view: clipped rows take nothing
    EXPECT_EQ(clicked, 2);

    // The last click left the pointer below the view, so it is put back over it before the wheel
    // turns.
    in().MouseMove({200, 200});
    in().Wheel({0, -100});  // far down: stops at the end
    Step();
    EXPECT_NEAR(crt->anchoredPosition.y, 300, 1e-3f);
    EXPECT_NEAR(sr->verticalNormalizedPosition(), 0, 1e-4f);
}

TEST_F(WidgetTest, LayoutGroupStacksChildrenWithPaddingAndSpacing) {
    GameObject* col = MakeRect(canvas, "Column", {100, 300}, {100, 300});
    auto* lg = col->AddComponent<VerticalLayoutGroup>();
    lg->padding = {5, 5, 10, 10};
    lg->spacing = 4;
    lg->childAlignment = TextAnchor::UpperCenter;
    GameObject* a = MakeRect(col, "A", {0, 0}, {50, 20});
    GameObject* hidden = MakeRect(col, "Hidden", {0, 0}, {50, 20});
    // An inactive child takes neither room nor spacing; if it did, B would lie 24 lower.
    hidden->SetActive(false);
    GameObject* b = MakeRect(col, "B", {0, 0}, {30, 40});
    EventSystem::RunLayout();
    Rect ra = a->GetComponent<RectTransform>()->canvasRect();
    Rect rb = b->GetComponent<RectTransform>()->canvasRect();
    // The column spans x 50 to 150 and its top is at 450. Less the padding of 10 and A's height of
    // 20, A's bottom is at 420, and centring puts its left side at 75.
    EXPECT_THAT(std::vector<float>({ra.x, ra.y, ra.width, ra.height}), ElementsAre(75, 420, 50, 20));
    // From 420, the spacing of 4 and B's height of 40 lead to 376.
    EXPECT_THAT(std::vector<float>({rb.x, rb.y, rb.width, rb.height}), ElementsAre(85, 376, 30, 40));
}

TEST_F(WidgetTest, SticksGiveAClampedVectorAndClear) {
    GameObject* area = MakeRect(canvas, "FloatingMoveJoystick", {200, 150}, {400, 300});
    GameObject* bg = MakeRect(area, "Background", {100, 100}, {100, 100});
    // The base lies inside the area and must not take the press from it.
    bg->GetComponent<Image>()->raycastTarget = false;
    GameObject* knob = MakeRect(bg, "Handle", {50, 50}, {40, 40});
    // MakeRect anchors to the parent's corner. Anchored to the middle instead, the knob's position
    // is its offset from the centre of the base.
    knob->GetComponent<RectTransform>()->anchorMin =
        knob->GetComponent<RectTransform>()->anchorMax = {0.5f, 0.5f};
    knob->GetComponent<RectTransform>()->anchoredPosition = {0, 0};
    auto* stick = area->AddComponent<FloatingJoystick>();
    stick->background = bg->GetComponent<RectTransform>();
    stick->handle = knob->GetComponent<RectTransform>();
    Step();
    EXPECT_FALSE(bg->activeSelf());

    Press({300, 100});  // the base appears under the finger
    EXPECT_TRUE(bg->activeSelf());
    EXPECT_NEAR(bg->GetComponent<RectTransform>()->canvasRect().center().x, 300, 1e-3f);
    // The base is 100 wide, so its radius is 50, and 25 to the right gives 0.5.
    MoveTo({325, 100});
    EXPECT_NEAR(stick->Horizontal(), 0.5f, 1e-4f);
    EXPECT_NEAR(stick->Vertical(), 0, 1e-4f);
    // 300 above the base and outside the area: the stick still follows the pointer, while the
    // vector is held to length 1 and the knob to the radius of 50.
    MoveTo({300, 400});
    EXPECT_NEAR(stick->Vertical(), 1, 1e-4f);
    EXPECT_NEAR(knob->GetComponent<RectTransform>()->anchoredPosition.y, 50, 1e-3f);
    // Clears the vector while the button is still down. The next move counts again, and from the
    // same base: x 250 is 50 left of 300, which gives -1.
    stick->ClearInput();
    EXPECT_EQ(stick->Direction(), Vec2(0, 0));
    MoveTo({250, 100});
    EXPECT_NEAR(stick->Horizontal(), -1, 1e-4f);
    Release();
    EXPECT_EQ(stick->Direction(), Vec2(0, 0));
    EXPECT_FALSE(bg->activeSelf());

    GameObject* fixedArea = MakeRect(canvas, "MoveJoystick", {600, 150}, {100, 100});
    auto* fixed = fixedArea->AddComponent<FixedJoystick>();
    fixed->background = fixedArea->GetComponent<RectTransform>();
    fixed->deadZone = 0.2f;
    // 5 of a radius of 50 is 0.1, under the dead zone of 0.2.
    Press({605, 150});
    EXPECT_EQ(fixed->Direction(), Vec2(0, 0)) << "inside the dead zone";
    // 25 of 50 gives the full 0.5: past the dead zone the value is not rescaled, which would have
    // given 0.375.
    MoveTo({600, 125});
    EXPECT_NEAR(fixed->Vertical(), -0.5f, 1e-4f);
    // Called directly, with the mouse button still down, so the stick clears without a release
    // from the input.
    fixed->PointerUp();
    EXPECT_EQ(fixed->Direction(), Vec2(0, 0));
}

}  // namespace
}  // namespace ash::test
