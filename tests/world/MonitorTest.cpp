/*
 * Checks how door monitors answer presses: the reach, the card they ask for, the insertion time,
 * the text on the screen and the gamepad key. The fixture supplies a world door and a minimap door
 * that share one name, and a monitor given that name drives both. A test places a monitor, lets a
 * Step start it, presses it and then reads the door, the screen objects and the event counters.
 * The last test does the same with the simpler InteractMonitor, which has no screen.
 */
#include "WorldFixture.h"

#include "localization/QARNLocalizator.h"
#include "platform/input/Input.h"
#include "world/InteractMonitor.h"
#include "world/MonitorButton.h"

#include <gtest/gtest.h>

namespace ash::test {
namespace {

class MonitorTest : public WorldTest {
  protected:
    // Doors are created and started before any test adds a monitor, so a monitor can find them by
    // name when it starts.
    void SetUp() override {
        WorldTest::SetUp();
        localizator = GameObject::Create(QARNLocalizator::kObjectName)->AddComponent<QARNLocalizator>();
        door = MakeDoor("CardDoor");
        mapDoor = GameObject::Create("CardDoor", minimap)->AddComponent<Animation>();
        // With automatic play off, a playing Open clip can only mean that a monitor started it.
        mapDoor->playAutomatically = false;
        mapDoor->AddClip(Clip("Open", 1));
        Step();
    }
    std::string OpenText(InteractMonitorNew* m) { return Screen(m, "OpenText")->GetComponent<Text>()->text; }

    QARNLocalizator* localizator = nullptr;
    OpenCloseDoor* door = nullptr;
    Animation* mapDoor = nullptr;
};

TEST_F(MonitorTest, APressWorksWithinReachOnly) {
    Vec3 at = player->transform().position();
    // The two distances enclose the limit: a press at 2.7 still works, one at 2.71 is ignored.
    InteractMonitorNew* nearOne = MakeMonitor(at + Vec3(2.7f, 0, 0), CardLock::none, "CardDoor");
    InteractMonitorNew* farOne = MakeMonitor(at + Vec3(0, 0, 2.71f), CardLock::none, "");
    int farRuns = 0;
    farOne->openEvent.AddListener([&] { ++farRuns; });
    // The monitor links its door and switches its collider off when it starts, so nothing can be
    // checked before this Step.
    Step();
    EXPECT_FALSE(nearOne->GetComponent<BoxCollider>()->enabled()) << "the collider goes off at start";
    EXPECT_EQ(nearOne->door.get(), &door->gameObject());

    farOne->ButtonOpen();
    EXPECT_EQ(farRuns, 0);
    // Without a card lock there is no insertion: door, minimap and screen change within the call
    // itself.
    nearOne->ButtonOpen();
    EXPECT_TRUE(nearOne->opened);
    EXPECT_TRUE(door->opened);
    EXPECT_TRUE(door->GetComponent<Animation>()->IsPlaying("Open"));
    EXPECT_TRUE(mapDoor->IsPlaying("Open"));
    EXPECT_EQ(OpenText(nearOne), QARNLocalizator::Text(109));
    EXPECT_TRUE(Screen(nearOne, "DoorIcon")->activeSelf());
    EXPECT_FALSE(nearOne->canvas->GetComponent<GraphicRaycaster>()->enabled()) << "the screen stops reacting";
}

TEST_F(MonitorTest, ACardGoesInForASecondAndFurtherPressesDoNotOpenAgain) {
    InteractMonitorNew* m = MakeMonitor(player->transform().position(), CardLock::green, "CardDoor");
    int opens = 0, doorOpens = 0;
    m->openEvent.AddListener([&] { ++opens; });
    door->openEvent.AddListener([&] { ++doorOpens; });
    // The card is held by the level, not by the player or the monitor.
    level->greenCard = true;
    Step();
    m->ButtonOpen();
    GameObject* card = m->gameObject().FindChild("Model/CARDS/green");
    EXPECT_TRUE(card->activeSelf());
    EXPECT_FALSE(m->gameObject().FindChild("Model/CARDS/blue")->activeSelf());
    EXPECT_TRUE(Screen(m, "WaitText")->activeSelf());
    EXPECT_TRUE(mapDoor->IsPlaying("Open")) << "the minimap door opens at the press";
    EXPECT_FALSE(door->opened);
    EXPECT_TRUE(m->opening());

    // Pressed again during the insertion, from the screen and from a 3D button.
    m->ButtonOpen();
    auto* button = GameObject::Create("Pad")->AddComponent<MonitorButton>();
    button->monitor = m;
    int clicks = 0;
    button->ClickEvent.AddListener([&] { ++clicks; });
    button->Click();
    // The button's own calls run on each click, even while the monitor behind it ignores the
    // press.
    EXPECT_EQ(clicks, 1);

    Step(50);  // 0.83 s
    EXPECT_FALSE(door->opened);
    // 62 frames make 1.03 s, just past the insertion's one second.
    Step(12);
    EXPECT_TRUE(door->opened);
    EXPECT_TRUE(m->opened);
    EXPECT_FALSE(Screen(m, "WaitText")->activeSelf());
    EXPECT_EQ(Screen(m, "switcher/open")->GetComponent<Image>()->color, m->openColor);
    button->Click();
    m->ButtonOpen();
    // Long enough for a second insertion to finish, had one of the two late presses started it.
    Step(70);
    EXPECT_EQ(opens, 1);
    EXPECT_EQ(doorOpens, 1);
}

TEST_F(MonitorTest, WithoutTheCardTheMonitorOnlyBlinks) {
    InteractMonitorNew* m = MakeMonitor(player->transform().position(), CardLock::red, "CardDoor");
    int needs = 0, opens = 0;
    m->needCardEvent.AddListener([&] { ++needs; });
    m->openEvent.AddListener([&] { ++opens; });
    // The player holds both other cards, so accepting just any card would fail here.
    level->greenCard = level->blueCard = true;
    Step();
    EXPECT_EQ(m->cardIcon->color, Color(1, 0.16f, 0, 0.7f));
    std::string before = OpenText(m);
    m->ButtonOpen();
    EXPECT_TRUE(m->canvas->GetComponent<Animation>()->IsPlaying("MonitorUI_RedBlink"));
    EXPECT_TRUE(Screen(m, "CardIcon")->GetComponent<Animation>()->isPlaying());
    EXPECT_EQ(needs, 1);
    // 1.5 s is longer than an insertion, so an opening that was merely delayed would show up.
    Step(90);
    EXPECT_EQ(opens, 0);
    EXPECT_FALSE(door->opened);
    EXPECT_FALSE(mapDoor->isPlaying());
    // The blink leaves the screen's text as it was before the press.
    EXPECT_EQ(OpenText(m), before);
    m->ButtonOpen();
    EXPECT_EQ(needs, 2) << "the player may try again";
}

// German has no text of its own here and falls back to English.
TEST_F(MonitorTest, TheCardTextFollowsTheLanguageWithEnglishForTheRest) {
    struct Case {
        QARNLanguage language;
        CardLock lock;
        const char* text;
    };
    for (Case c :
         {Case{QARNLanguage::Korean, CardLock::blue, "블루카드 사용... \n 문이 열렸다"},
          Case{QARNLanguage::Russian, CardLock::red, "Использована красная карта доступа... \n Открыто"},
          Case{QARNLanguage::German, CardLock::green, "Green card used... \n The door was opened"},
          Case{QARNLanguage::English, CardLock::blue, "Blue card used... \n The door was opened"}}) {
        SCOPED_TRACE(static_cast<int>(c.language));
        localizator->currLanguage = c.language;
        // The empty door name leaves the monitor without a door, so only its text can change.
        InteractMonitorNew* m = MakeMonitor(player->transform().position(), c.lock, "");
        Step();
        // Called directly, past the check for the card, since the level has been given none. The
        // text is set at once, without waiting for an insertion.
        m->OpenProcess(false);
        EXPECT_EQ(OpenText(m), c.text);
        EXPECT_FALSE(m->opened) << "a monitor without a door never becomes opened";
    }
}

// The key reaches 2.2, less than the 2.7 of a press on the screen.
TEST_F(MonitorTest, TheGamepadKeyPressesOnlyWithinItsShorterReach) {
    Vec3 at = player->transform().position();
    InteractMonitorNew* farOne = MakeMonitor(at + Vec3(2.3f, 0, 0), CardLock::none, "CardDoor");
    Step();
    Input::Backend()->GamepadButton(InteractMonitorNew::kGamepadButton, true);
    Step();
    // The key is released and a frame passes, so that the second press counts as a new one and not
    // as the first still held.
    Input::Backend()->GamepadButton(InteractMonitorNew::kGamepadButton, false);
    Step();
    EXPECT_FALSE(farOne->opened);
    // Only the first child moves while the root stays at 2.3, so the key's reach is measured to
    // the child.
    farOne->gameObject().GetChild(0)->transform().SetPosition(at + Vec3(2.2f, 0, 0));
    Input::Backend()->GamepadButton(InteractMonitorNew::kGamepadButton, true);
    Step();
    Input::Backend()->GamepadButton(InteractMonitorNew::kGamepadButton, false);
    EXPECT_TRUE(farOne->opened);
}

TEST_F(MonitorTest, TheSimpleMonitorRunsItsCallsByCard) {
    GameObject* go = GameObject::Create("Simple");
    // Exactly at the simple monitor's reach, which still counts. At 2.21 below, the press is
    // ignored.
    go->transform().SetPosition(player->transform().position() + Vec3(2.2f, 0, 0));
    auto* m = go->AddComponent<InteractMonitor>();
    m->cardLock = CardLock::blue;
    int opens = 0, needs = 0;
    m->openEvent.AddListener([&] { ++opens; });
    m->needCardEvent.AddListener([&] { ++needs; });
    Step();
    m->ButtonOpen();
    EXPECT_EQ(needs, 1);
    level->blueCard = true;
    m->ButtonOpen();
    // This monitor keeps no opened state: each press with the card runs the calls again, at once.
    m->ButtonOpen();
    EXPECT_EQ(opens, 2);
    go->transform().SetPosition(player->transform().position() + Vec3(2.21f, 0, 0));
    m->ButtonOpen();
    EXPECT_EQ(opens, 2);
}

}  // namespace
}  // namespace ash::test
