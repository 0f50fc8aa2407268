// Trigger volumes in a small level: secrets and their tally, the level end, configured calls,
// analytics, and the relays that start configured calls.
#include "world/TriggerFixture.h"

#include "flow/LevelEngine.h"
#include "platform/core/Prefs.h"
#include "platform/device/Analytics.h"
#include "platform/device/Services.h"
#include "player/MouseLook.h"
#include "platform/ui/Graphic.h"
#include "world/Display.h"
#include "world/Trigger.h"
#include "world/TriggerRelays.h"

#include <gtest/gtest.h>

namespace ash::test {
namespace {

// Adds a way to place configured triggers and to walk the player in and out of them. The player
// starts at kAway, so the first Visit begins outside the volume.
class TriggerTest : public WorldTest {
  protected:
    // Type and activation are set before the caller steps the engine, so the trigger's first frame
    // already sees them.
    Trigger* AddTrigger(const std::string& name, const Vec3& at, Trigger::TriggerType type,
                        Trigger::Activation activation = Trigger::Activation::OnlyEnter) {
        auto* t = Volume(name, at)->AddComponent<Trigger>();
        t->triggerType = type;
        t->triggerActivation = activation;
        return t;
    }
    // In and out again, `times` times.
    void Visit(const Vec3& at, int times) {
        // Each round ends at kAway, so the next one is a fresh entry and not a continued stay.
        for (int i = 0; i < times; ++i) {
            WalkTo(at);
            WalkTo(kAway);
        }
    }
};

TEST_F(TriggerTest, AFoundSecretCountsAgainOnlyWhenItRearmsAndNeverPastTheLevelsSecrets) {
    struct Case {
        Trigger::Activation activation;
        // The expected values after three visits. With EnterAndExit the notice appears 3 times,
        // but the found count goes 1, 2, 2 because the level holds two secrets, and achievement
        // progress stops with it.
        int notices, found, progress;
    } cases[] = {
        {Trigger::Activation::OnlyEnter, 1, 1, 1},
        // Counted again after leaving, up to the two secrets the level has.
        {Trigger::Activation::EnterAndExit, 3, 2, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.activation));
        // The framework has already run SetUp once. Restarting and setting up again gives the case
        // empty notices and zero tallies, so the second case does not inherit results from the
        // first.
        RestartEngine();
        SetUp();
        AddTrigger("SecretTrigger", {0, 1, 0}, Trigger::TriggerType::Secret, c.activation);
        // This secret is never visited. It raises the level's total to 2, which leaves room for
        // the first one to be counted a second time.
        AddTrigger("SecretTrigger", {20, 1, 0}, Trigger::TriggerType::Secret);
        // The triggers add themselves to maxSecret during this step, so the total can be checked
        // only after it.
        Step();
        EXPECT_EQ(level->maxSecret, 2) << "every secret of the level counts itself at start";
        Visit({0, 1, 0}, 3);
        EXPECT_EQ(ui->notices, std::vector<std::string>(c.notices, "Found a secret!"));
        EXPECT_EQ(level->currSecret, c.found);
        EXPECT_LE(level->currSecret, level->maxSecret);
        EXPECT_EQ(Progress("secret1"), c.progress);
        EXPECT_EQ(Progress("secret7"), c.progress);
    }
}

TEST_F(TriggerTest, OnlyThePlayerTriggersAndASwitchedOffTriggerNeitherFiresNorRearms) {
    Trigger* end =
        AddTrigger("End", {0, 1, 0}, Trigger::TriggerType::EndLevel, Trigger::Activation::EnterAndExit);
    GameObject* win = ui->winNotification.get();
    Step();
    // The enemy appears inside the volume on the player's layer, so only its tag can keep the
    // trigger from firing.
    GameObject* enemy = Body("Zombie", "Enemy", {0, 1, 0});
    Step(3);
    EXPECT_FALSE(win->activeSelf()) << "an enemy walking in";
    // The enemy is removed and a frame passes before the player enters, so the next result comes
    // from the player alone.
    Destroy(enemy);
    Step();

    WalkTo({0, 1, 0});
    EXPECT_TRUE(win->activeSelf());
    WalkTo(kAway);
    EXPECT_FALSE(win->activeSelf()) << "walking back out hides the end-of-level notice";

    WalkTo({0, 1, 0});
    // Switched off while the player is inside, so the exit that follows is the one that must be
    // ignored.
    end->work = false;
    WalkTo(kAway);
    EXPECT_TRUE(win->activeSelf()) << "switched off: leaving changes nothing";
    // Hidden by hand, because the notice was still showing. Only then can the next entry prove
    // that the trigger did not show it again.
    win->SetActive(false);
    end->work = true;
    WalkTo({0, 1, 0});
    EXPECT_FALSE(win->activeSelf()) << "still fired: it was not re-armed while switched off";
    EXPECT_TRUE(end->_entered);

    // The fired mark is cleared by hand here, so the work switch is the only thing left that can
    // stop the next entry.
    end->work = false;
    end->_entered = false;
    WalkTo(kAway);
    WalkTo({0, 1, 0});
    EXPECT_FALSE(win->activeSelf()) << "switched off: entering does nothing";
    EXPECT_FALSE(end->_entered);
}

TEST_F(TriggerTest, CustomEventsRunTheirCallsAndTheOtherTypesDoTheirOwnThing) {
    // The recorder is installed before any trigger exists. The cast then confirms that Services
    // hands back that recorder, since the later count is read from it.
    Services::Get().Install<RecordingAnalytics>();
    auto* analytics = dynamic_cast<RecordingAnalytics*>(&Services::Get().analytics());
    ASSERT_NE(analytics, nullptr);
    GameObject* door = GameObject::Create("Door");
    Trigger* custom =
        AddTrigger("Custom", {0, 1, 0}, Trigger::TriggerType::CustomEvent, Trigger::Activation::EnterAndExit);
    CallArgument off, on;
    // The first argument keeps its default boolValue, which is false, so it switches the door off;
    // the second is set to true and switches it on.
    off.kind = on.kind = CallArgument::Kind::Bool;
    on.boolValue = true;
    // Entering hides the door and leaving shows it, so the two checks below tell the enter list
    // from the exit list.
    custom->customEventEnter.Add(door, "GameObject", "SetActive", off);
    custom->customEventExit.Add(door, "GameObject", "SetActive", on);
    AddTrigger("Super", {10, 1, 0}, Trigger::TriggerType::SuperSecret);
    Trigger* marker = AddTrigger("Marker", {20, 1, 0}, Trigger::TriggerType::Analytic);
    marker->analyticData = "Reached_Hall";
    Trigger* ads = AddTrigger("Ads", {30, 1, 0}, Trigger::TriggerType::ADS);
    // The companion component sits on the same object as the trigger, and its once flag decides
    // whether the trigger stays fired after the player has left.
    ads->gameObject().AddComponent<TriggerActivation>()->once = true;
    Step();

    WalkTo({0, 1, 0});
    EXPECT_FALSE(door->activeSelf());
    WalkTo(kAway);
    EXPECT_TRUE(door->activeSelf());

    // Two visits give one notice, because this trigger uses the default OnlyEnter and does not
    // rearm on leaving.
    Visit({10, 1, 0}, 2);
    EXPECT_EQ(ui->notices, std::vector<std::string>{"Found a super secret!"});
    EXPECT_EQ(level->currSecret, 0) << "a super secret is not in the tally";
    EXPECT_EQ(level->maxSecret, 0);
    EXPECT_EQ(Progress("secret1"), 0);

    Visit({20, 1, 0}, 2);
    // This trigger is OnlyEnter as well, yet two visits give two reports: the limit that holds for
    // secrets does not hold for this type.
    EXPECT_EQ(analytics->Count("Reached_Hall"), 2u) << "reported on every entry";

    Visit({30, 1, 0}, 1);
    EXPECT_TRUE(ads->_entered) << "fired for good when its companion says once";
}

TEST_F(TriggerTest, StairsFreeTheVerticalViewAndTheLevelViewComesBackOnLeaving) {
    auto* look = player->GetComponent<MouseLook>();
    ASSERT_NE(look, nullptr);
    Volume("Stairs", {0, 1, 0})->AddComponent<StairsTrigger>();
    Step();
    for (int mode : {0, 1}) {
        SCOPED_TRACE(mode);
        Prefs::SetInt("CameraMode", mode);
        // Both limits are zeroed for each mode, so 28.5 can only come from entering the stairs. On
        // leaving, mode 0 goes back to 0 while mode 1 keeps the wide range.
        look->MinimumX = look->MaximumX = 0;
        WalkTo({0, 1, 0});
        EXPECT_FLOAT_EQ(look->MinimumX, -28.5f);
        EXPECT_FLOAT_EQ(look->MaximumX, 28.5f);
        WalkTo(kAway);
        EXPECT_FLOAT_EQ(look->MaximumX, mode == 0 ? 0.f : 28.5f);
    }
}

TEST_F(TriggerTest, RelaysRunTheirListsAtTheirEvents) {
    GameObject* lamp = GameObject::Create("Lamp");
    CallArgument off;
    off.kind = CallArgument::Kind::Bool;
    GameObject* relayObject = GameObject::Create("Relay");
    auto* relay = relayObject->AddComponent<TriggerEvent>();
    relay->targetEvent3.Add(lamp, "GameObject", "SetActive", off);
    // The first two lists are empty, so these calls must leave the lamp on; that shows the three
    // calls do not share a list.
    relay->CallEvent();
    relay->CallEvent2();
    EXPECT_TRUE(lamp->activeSelf()) << "only the third list switches the lamp off";
    relay->CallEvent3();
    EXPECT_FALSE(lamp->activeSelf());

    CallArgument on = off;
    on.boolValue = true;
    GameObject* watched = GameObject::Create("Watched");
    auto* behaviour = watched->AddComponent<MainBehaviorTrigger>();
    // The lists are wired the opposite way round to the watched object: disabling it lights the
    // lamp and enabling it puts the lamp out. The lamp is off at this point, so both changes are
    // visible.
    behaviour->onDisable.Add(lamp, "GameObject", "SetActive", on);
    behaviour->onEnable.Add(lamp, "GameObject", "SetActive", off);
    watched->SetActive(false);
    EXPECT_TRUE(lamp->activeSelf());
    watched->SetActive(true);
    EXPECT_FALSE(lamp->activeSelf());
}

TEST_F(TriggerTest, AnalyticsMarkerReportsItsFieldsOncePerDeviceWhenAskedTo) {
    Services::Get().Install<RecordingAnalytics>();
    auto* analytics = dynamic_cast<RecordingAnalytics*>(&Services::Get().analytics());
    ASSERT_NE(analytics, nullptr);
    GameObject* g = Volume("Analytic", {0, 1, 0});
    GameObject* editorMarker = GameObject::Create("Marker", g);
    auto* a = g->AddComponent<AnalyticTrigger>();
    a->EventName = "Tutorial_Done";
    a->ParamName = "step";
    a->ParamValue = "3";
    a->addPlayerDeathCount = true;
    // This preference is the record that the event was sent. It is written as 1 on the first
    // visit, and the second visit then reports nothing.
    a->PrefsSaveName = "tutorial_done_sent";
    Prefs::SetInt("PLAYER_DEATH_COUNT", 2);
    Step();
    EXPECT_FALSE(editorMarker->activeSelf());
    Visit({0, 1, 0}, 2);
    // An assertion that stops the test, because the next lines read the last event and an empty
    // list has none.
    ASSERT_EQ(analytics->Count("Tutorial_Done"), 1u);
    EXPECT_EQ(analytics->events.back().payload["step"], "3");
    // The death count arrives as the number 2, while the configured parameter stays the text "3".
    EXPECT_EQ(analytics->events.back().payload["player_death"], 2);
    EXPECT_EQ(Prefs::GetInt("tutorial_done_sent"), 1);
}

TEST_F(TriggerTest, TheDistanceLabelShowsWholeMetresToThePlayer) {
    GameObject* target = GameObject::Create("Target");
    const Vec3 at = player->transform().position();
    // The offset lies along one axis, so the distance is 12.9. Rounding would give 13m, so the
    // expected 12m proves the fraction is dropped.
    target->transform().SetPosition(at + Vec3(12.9f, 0, 0));
    auto* label = GameObject::Create("Label")->AddComponent<Text>();
    target->AddComponent<DistanceFromPlayerToTarget>()->distanceText = label;
    Step();
    EXPECT_EQ(label->text, "12m") << "cut, not rounded";
}

}  // namespace
}  // namespace ash::test
