// The secret button, its hidden wall and alarm zone; the portal and its destination.
#include "world/TriggerFixture.h"

#include "platform/animation/Animation.h"
#include "platform/core/Log.h"
#include "platform/physics/Collider.h"
#include "world/IdentComponent.h"
#include "world/Portal.h"
#include "world/SecretButton.h"

#include <gtest/gtest.h>

namespace ash::test {
namespace {

// Places a button at a chosen distance from the player, with the wall it opens, a second wall-like
// object it must leave alone, and an alarm zone six units away.
class SecretButtonTest : public WorldTest {
  protected:
    void Build(float distance) {
        Vec3 at = player->transform().position();
        wall = GameObject::Create("HiddenWall");
        wall->AddComponent<IdentComponent>()->ident = "W1";
        // Carries another identifier, so a button that took the first IdentComponent it met could
        // be caught.
        GameObject* decoy = GameObject::Create("Decoy");
        decoy->AddComponent<IdentComponent>()->ident = "W2";
        zone = Volume("AlarmZone", at + Vec3(0, 0, 6));
        zone->AddComponent<SecretButtonAlarmZone>();
        GameObject* g = GameObject::Create("SecretButton");
        g->transform().SetPosition(at + Vec3(distance, 0, 0));
        button = g->AddComponent<SecretButton>();
        button->targetDoorIdent = "W1";
        button->alarmZone = zone;
        clicks = GameObject::Create("Clicks");
        // Starts switched off, and the click's configured call switches it on. Its active state
        // therefore tells whether the calls have run.
        clicks->SetActive(false);
        CallArgument on;
        on.kind = CallArgument::Kind::Bool;
        on.boolValue = true;
        button->clickEvent.Add(clicks, "GameObject", "SetActive", on);
        // The button looks up its wall when it starts, so the identifiers must all be set before
        // this Step.
        Step();
    }
    GameObject* wall = nullptr;
    GameObject* zone = nullptr;
    GameObject* clicks = nullptr;
    SecretButton* button = nullptr;
};

TEST_F(SecretButtonTest, ATapOpensTheWallOnlyFromCloserThanItsReach) {
    struct Case {
        // The limit itself is outside: 2.29 opens, 2.3 does not.
        float distance;
        bool opens;
    } cases[] = {{2.29f, true}, {2.3f, false}, {0.5f, true}, {6.f, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.distance);
        // An opened wall and a shown notice would carry over, so each case gets a new engine, and
        // SetUp has to build the world in it again.
        RestartEngine();
        SetUp();
        Build(c.distance);
        ASSERT_EQ(button->door.get(), wall) << "found by its identifier when the level starts";
        button->OnMouseDown();
        EXPECT_EQ(button->clicked, c.opens);
        EXPECT_EQ(wall->activeSelf(), !c.opens);
        EXPECT_EQ(clicks->activeSelf(), c.opens) << "the click's calls run only for a tap within reach";
        // Only a press that opens the wall gives the player a notice.
        EXPECT_EQ(ui->notices.size(), c.opens ? 1u : 0u);
    }
}

TEST_F(SecretButtonTest, TheOpenedMessageShowsOnlyOnThePressThatOpens) {
    Build(1);
    GameObject* alarm = ui->secretAlarmNotification.get();
    // The step of six units leads into the zone, and taking six away again leads back to where the
    // player began.
    WalkTo(player->transform().position() + Vec3(0, 0, 6));
    EXPECT_TRUE(alarm->activeSelf()) << "near the hidden wall the alarm shows";
    WalkTo(player->transform().position() - Vec3(0, 0, 6));
    EXPECT_FALSE(alarm->activeSelf());

    button->OnMouseDown();
    // The second press finds the secret opened already and must not show the notice again.
    button->OnMouseDown();
    EXPECT_EQ(ui->notices.size(), 1u);
    EXPECT_FALSE(zone->activeSelf()) << "an opened secret switches its alarm zone off for good";
    WalkTo(player->transform().position() + Vec3(0, 0, 6));
    EXPECT_FALSE(alarm->activeSelf());
}

// A button whose wall is already off does nothing at all: no calls, and the alarm zone stays on.
TEST_F(SecretButtonTest, AWallGoneSomeOtherWayLeavesAnUnpressedButtonDead) {
    Build(1);
    wall->SetActive(false);
    button->OnMouseDown();
    EXPECT_FALSE(button->clicked);
    EXPECT_FALSE(clicks->activeSelf());
    EXPECT_TRUE(zone->activeSelf());
}

TEST_F(SecretButtonTest, OutsideAPlayableLevelTheButtonFindsNothingAndIgnoresTaps) {
    // Must come before Build: the button looks for the level's engine object when it starts.
    Destroy(GameObject::Find("_ENGINE_"));
    Step();
    Build(1);
    EXPECT_EQ(button->door.get(), nullptr);
    button->OnMouseDown();
    EXPECT_FALSE(button->clicked);
    EXPECT_TRUE(wall->activeSelf());
}

// Sets up portals and the places they lead to. The two are joined only by the identifier text,
// which a portal looks up when it starts.
class PortalTest : public WorldTest {
  protected:
    GameObject* Destination(const std::string& ident, const Vec3& at, bool marked = true) {
        GameObject* g = GameObject::Create("Exit");
        g->transform().SetPosition(at);
        // A quarter turn, so that a player who arrives without taking over the direction is
        // noticed.
        g->transform().SetEulerAngles({0, 90, 0});
        g->AddComponent<IdentComponent>()->ident = ident;
        // The PositionTrigger is what makes an object with an identifier a destination.
        if (marked) g->AddComponent<PositionTrigger>();
        return g;
    }
    Portal* AddPortal(const std::string& ident) {
        auto* p = Volume("Portal", {0, 1, 0})->AddComponent<Portal>();
        p->targetPositionIdent = ident;
        return p;
    }
};

TEST_F(PortalTest, ThePlayersClipCarriesThePlayerToTheLastMatchingDestination) {
    // Three objects share the identifier. The third lacks the trigger, so the second is the last
    // valid one and must win over the first.
    Destination("P", {5, 1, 5});
    GameObject* exit = Destination("P", {10, 1, -4});
    Destination("P", {-10, 1, -4}, false);  // an identifier alone is no destination
    Portal* portal = AddPortal("P");
    Step();
    ASSERT_EQ(portal->targetPosition.get(), exit);
    // Walking into the volume starts the clip, and the player's mover is handed the target.
    WalkTo({0, 1, 0});
    auto* mover = player->GetComponent<MovePlayerToTriggerPosition>();
    ASSERT_NE(mover, nullptr);
    EXPECT_EQ(mover->targetTrigger.get(), exit);
    EXPECT_TRUE(player->GetComponent<Animation>()->IsPlaying(Portal::kClip));
    // One second lets the clip run far enough to carry the player across.
    Step(60);
    EXPECT_NEAR(glm::distance(player->transform().position(), Vec3(10, 1, -4)), 0, 0.1f);
    EXPECT_NEAR(player->transform().eulerAngles().y, 90, 0.5f) << "facing as the destination faces";
}

TEST_F(PortalTest, APortalWithoutDestinationIgnoresThePlayerAndSaysSoOnce) {
    Portal* portal = AddPortal("Nowhere");
    Step();
    // Cleared after the start, so the count below covers only the two visits.
    Log::ClearMemory();
    // Two entries with a leave between them: a warning given at each entry would be counted twice.
    for (int i = 0; i < 2; ++i) {
        WalkTo({0, 1, 0});
        WalkTo(kAway);
    }
    EXPECT_EQ(portal->targetPosition.get(), nullptr);
    EXPECT_FALSE(player->GetComponent<Animation>()->IsPlaying(Portal::kClip));
    EXPECT_EQ(player->GetComponent<MovePlayerToTriggerPosition>()->targetTrigger.get(), nullptr);
    EXPECT_EQ(Log::Count("no destination named 'Nowhere'"), 1u);
    // Waits as long as a real passage takes, in case something moves the player late.
    Step(60);
    const Vec3 at = player->transform().position();
    // Height is left out, since only a move across the ground would mean a passage.
    EXPECT_NEAR(glm::distance(Vec2(at.x, at.z), Vec2(kAway.x, kAway.z)), 0, 0.01f) << "the player stayed";
}

}  // namespace
}  // namespace ash::test
