/*
 * Places a trigger volume at the origin and moves, spawns, switches off or destroys a small walker
 * around it, then compares what each side's contact log heard. Contacts are found in the fixed
 * step, so a test runs frames between changing the scene and reading the logs. Each change of
 * contact should give one event per side, however many frames the overlap lasts.
 */
#include "PhysicsFixture.h"

#include "platform/core/Engine.h"
#include "platform/physics/PhysicsWorld.h"

#include <gtest/gtest.h>

namespace ash::test {
namespace {

class TriggerTest : public EngineTest {
  protected:
    void SetUp() override {
        // The base set-up has to come first, as the objects below are created in the engine it
        // prepares.
        EngineTest::SetUp();
        volume = Box("Volume", {0, 0, 0}, {2, 2, 2}, Layers::Trigger, true);
        volumeLog = volume->AddComponent<ContactLog>();
    }
    GameObject* Walker(const Vec3& at) {
        GameObject* g = Ball("Walker", at, 0.25f, Layers::Player);
        walkerLog = g->AddComponent<ContactLog>();
        return g;
    }
    GameObject* volume = nullptr;
    ContactLog* volumeLog = nullptr;
    ContactLog* walkerLog = nullptr;
};

TEST_F(TriggerTest, WalkingThroughEntersAndLeavesOnce) {
    GameObject* w = Walker({-3, 0, 0});
    for (int i = 0; i < 120; ++i) {
        // The sphere touches the volume from x -1.25 to 1.25, about 50 frames of overlap, and
        // still only one enter and one exit may be logged.
        w->transform().SetPosition({-3 + i * 0.05f, 0, 0});
        Step(1);
    }
    EXPECT_EQ(volumeLog->events, (std::vector<std::string>{"enter:Walker", "exit:Walker"}));
    EXPECT_EQ(walkerLog->events, (std::vector<std::string>{"enter:Volume", "exit:Volume"}));
}

TEST_F(TriggerTest, SpawningInsideEntersOnceAtTheNextFixedStep) {
    Walker({0.5f, 0, 0});
    // Creating the walker inside reports nothing by itself; the enter comes once frames run.
    EXPECT_TRUE(volumeLog->events.empty());
    Step(30);
    EXPECT_EQ(volumeLog->events, (std::vector<std::string>{"enter:Walker"}));
    EXPECT_EQ(walkerLog->events, (std::vector<std::string>{"enter:Volume"}));
}

TEST_F(TriggerTest, DeactivatingInsideLeavesOnceAndReactivatingEntersAgain) {
    GameObject* w = Walker({0, 0, 0});
    Step(2);
    w->SetActive(false);
    Step(5);
    EXPECT_EQ(volumeLog->events, (std::vector<std::string>{"enter:Walker", "exit:Walker"}));
    w->SetActive(true);
    Step(5);
    EXPECT_EQ(volumeLog->Count("enter:Walker"), 2);
    EXPECT_EQ(volumeLog->Count("exit:Walker"), 1);
    // The walker itself heard nothing while it was switched off.
    EXPECT_EQ(walkerLog->events, (std::vector<std::string>{"enter:Volume", "enter:Volume"}));

    // Destroyed inside: the volume is told at once.
    Destroy(w);
    Step(1);
    EXPECT_EQ(volumeLog->Count("exit:Walker"), 2);
    auto* world = engine->GetSystem<PhysicsWorld>();
    // No pair may outlive the walker, or the world would go on tracking a contact with a destroyed
    // object.
    EXPECT_EQ(world->triggerPairCount(), 0u);
}

TEST_F(TriggerTest, SwitchedOffThenDestroyedStillLeaves) {
    GameObject* w = Walker({0, 0, 0});
    Step(2);
    w->SetActive(false);
    // No frame runs between switching off and destroying, so the exit has to survive both and
    // still arrive just once.
    Destroy(w);
    Step(2);
    EXPECT_EQ(volumeLog->events, (std::vector<std::string>{"enter:Walker", "exit:Walker"}));
}

TEST_F(TriggerTest, ContactIsExactNotBoundingBoxes) {
    // Near the volume's corner: the bounding boxes overlap, the shapes do not.
    volume->transform().SetEulerAngles({0, 45, 0});
    // Turned by 45 degrees, the volume has a face 1 unit out along this diagonal, while its
    // bounding box reaches 1.41 on x and z. The walker's centre is 1.84 out, which leaves a gap of
    // about 0.59 after its radius.
    GameObject* w = Walker({1.3f, 0, 1.3f});
    Step(3);
    EXPECT_TRUE(volumeLog->events.empty());
    // Now 0.85 out along the diagonal, so the centre itself is inside.
    w->transform().SetPosition({0.6f, 0, 0.6f});
    Step(2);
    EXPECT_EQ(volumeLog->events, (std::vector<std::string>{"enter:Walker"}));
}

TEST_F(TriggerTest, IgnoredLayerPairsStaySilent) {
    Physics::IgnoreLayerCollision(Layers::Trigger, Layers::Player);
    Walker({0, 0, 0});
    Step(3);
    EXPECT_TRUE(volumeLog->events.empty());
    // Asked with the layers swapped: ignoring a pair holds in both orders.
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(Layers::Player, Layers::Trigger));
}

TEST_F(TriggerTest, TwoVolumesHearEachOtherAndSolidsDoNot) {
    GameObject* other = Box("Other", {1.5f, 0, 0}, {2, 2, 2}, Layers::Trigger, true);
    auto* otherLog = other->AddComponent<ContactLog>();
    GameObject* rockA = Box("RockA", {0, 5, 0}, {1, 1, 1});
    rockA->AddComponent<ContactLog>();
    // The rocks overlap by half a unit but sit at y 5, well clear of both volumes, so any event in
    // this log could only come from two solids touching.
    GameObject* rockB = Box("RockB", {0.5f, 5, 0}, {1, 1, 1});
    auto* rockLog = rockB->AddComponent<ContactLog>();
    Step(3);
    EXPECT_EQ(volumeLog->events, (std::vector<std::string>{"enter:Other"}));
    EXPECT_EQ(otherLog->events, (std::vector<std::string>{"enter:Volume"}));
    EXPECT_TRUE(rockLog->events.empty());
}

TEST_F(TriggerTest, EventsWaitForTheFixedStep) {
    GameObject* w = Walker({5, 0, 0});
    Step(1);
    Time::SetTimeScale(0);
    w->transform().SetPosition({0, 0, 0});
    // With the time scale at 0 frames still pass but no fixed step is due, so the overlap goes
    // unnoticed.
    Step(10);
    EXPECT_TRUE(volumeLog->events.empty());
    Time::SetTimeScale(1);
    // Two frames of 1/60 s add up to more than one fixed step of 0.02 s; a single frame might not
    // reach one.
    Step(2);
    EXPECT_EQ(volumeLog->events, (std::vector<std::string>{"enter:Walker"}));
}

}  // namespace
}  // namespace ash::test
