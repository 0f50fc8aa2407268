// The one-of-many selector and the on/off switch, clicked through the real pointer path.
#include "ui/UiFixture.h"

#include "online/ContentSelector.h"
#include "online/Switcher.h"

#include <gtest/gtest.h>

namespace ash::test {
namespace {

// Builds a selector with three items under a canvas and records what it raises: `selected` holds
// the indexes from the selector's own event and `clicks` those from the items. Tests press items
// through At() and read the visible state through Marks().
class SelectorTest : public UiTest {
  protected:
    void SetUp() override {
        UiTest::SetUp();
        GameObject* canvas = MakeCanvas();
        GameObject* holder = MakeRect<Image>(canvas, "Selector", {400, 300}, {300, 60});
        holder->AddComponent<CanvasGroup>();
        selector = holder->AddComponent<ContentSelector>();
        for (int i = 0; i < 3; ++i) {
            // Item centres are at 50, 150 and 250 inside a holder 300 wide, which At() turns into
            // screen x of 300, 400 and 500.
            GameObject* item =
                MakeRect<Image>(holder, "Item" + std::to_string(i), {50.f + 100.f * i, 30}, {90, 50});
            // This child is the item's selection mark. Marks() looks it up by name, and it starts
            // hidden because nothing is selected yet.
            GameObject::Create("_active", item)->SetActive(false);
            items.push_back(item->AddComponent<ContentSelectorItem>());
            // `i` is captured by value, since the handler runs long after the loop variable is
            // gone.
            items.back()->OnClickEvent.AddListener([this, i] { clicks.push_back(i); });
        }
        selector->OnSelectElement.AddListener([this](int i) { selected.push_back(i); });
        Step();
    }
    // Screen point of item i (the selector's left edge is at 250).
    Vec2 At(int i) { return {300.f + 100.f * i, 300}; }
    std::vector<bool> Marks() {
        std::vector<bool> out;
        for (auto* it : items) out.push_back(it->gameObject().FindChild("_active")->activeSelf());
        return out;
    }
    ContentSelector* selector = nullptr;
    std::vector<ContentSelectorItem*> items;
    std::vector<int> selected, clicks;
};

TEST_F(SelectorTest, ReclickingTheSelectedItemRaisesOnlyItsClick) {
    Click(At(1));
    EXPECT_EQ(selected, std::vector<int>{1});
    EXPECT_EQ(clicks, std::vector<int>{1});
    EXPECT_EQ(Marks(), (std::vector<bool>{false, true, false}));
    // An item reports each press, whereas the selector reports a change of index, so the second
    // press adds to `clicks` alone.
    Click(At(1));
    EXPECT_EQ(selected, std::vector<int>{1}) << "the selection did not change";
    EXPECT_EQ(clicks, (std::vector<int>{1, 1}));
    Click(At(2));
    EXPECT_EQ(selected, (std::vector<int>{1, 2}));
    EXPECT_EQ(Marks(), (std::vector<bool>{false, false, true}));
}

TEST_F(SelectorTest, AStoredValueIsShownWithoutAnEventAndOneOutOfRangeSelectsNothing) {
    selector->SetActiveElement(2);
    EXPECT_EQ(selector->currSelectedElementIndex, 2);
    EXPECT_EQ(Marks(), (std::vector<bool>{false, false, true}));
    // One past the end, a negative index and a far larger one all lead to -1 and clear the mark
    // that index 2 had set.
    for (int bad : {3, -4, 99}) {
        selector->SetActiveElement(bad);
        EXPECT_EQ(selector->currSelectedElementIndex, -1) << bad;
        EXPECT_EQ(Marks(), (std::vector<bool>{false, false, false})) << bad;
    }
    selector->SelectElement(7);
    // Covers all the calls above: neither the stored values nor the out-of-range SelectElement
    // raised an event.
    EXPECT_TRUE(selected.empty());
}

TEST_F(SelectorTest, ASelectorThatIsNotInteractableIsFadedAndIgnoresClicks) {
    selector->interactable = false;
    // `interactable` is a plain field, so the selector needs a frame to carry its new value over
    // to the group's alpha.
    Step();
    EXPECT_FLOAT_EQ(selector->GetComponent<CanvasGroup>()->alpha, 0.4f);
    Click(At(0));
    EXPECT_TRUE(selected.empty());
    EXPECT_TRUE(clicks.empty());
    selector->interactable = true;
    Step();
    EXPECT_FLOAT_EQ(selector->GetComponent<CanvasGroup>()->alpha, 1.f);
    Click(At(0));
    // Holding just this one entry also shows that the press made while disabled was dropped and
    // not kept for later.
    EXPECT_EQ(selected, std::vector<int>{0});
}

TEST_F(UiTest, SwitcherShowsItsStateAndRaisesOnlyWhenAsked) {
    GameObject* canvas = MakeCanvas();
    GameObject* g = MakeRect<Image>(canvas, "Switch", {400, 300}, {120, 50});
    // The two children are the switch's two looks. Exactly one of them is active at a time, and a
    // new switch starts on.
    GameObject* off = GameObject::Create("Off", g);
    GameObject* on = GameObject::Create("On", g);
    auto* sw = g->AddComponent<Switcher>();
    int raised = 0;
    sw->OnSwitch.AddListener([&] { ++raised; });
    Step();
    EXPECT_TRUE(sw->isOn);
    EXPECT_TRUE(on->activeSelf());
    EXPECT_FALSE(off->activeSelf());

    // The argument says whether listeners are told. With false, the state and the visible child
    // change silently.
    sw->SetOff(false);
    EXPECT_FALSE(sw->isOn);
    EXPECT_TRUE(off->activeSelf());
    EXPECT_FALSE(on->activeSelf());
    sw->SetOn(false);
    EXPECT_EQ(raised, 0) << "showing a stored value raises nothing";

    // The switch was left on by SetOn, so this press turns it off. A press and a direct Switch()
    // both flip the state and raise the event once.
    Click({400, 300});
    EXPECT_FALSE(sw->isOn);
    EXPECT_EQ(raised, 1);
    sw->Switch();
    EXPECT_TRUE(sw->isOn);
    EXPECT_EQ(raised, 2);
    sw->interactable = false;
    // A disabled switch ignores the press entirely: state and event count stay as Switch() left
    // them.
    Click({400, 300});
    EXPECT_TRUE(sw->isOn);
    EXPECT_EQ(raised, 2);
}

}  // namespace
}  // namespace ash::test
