/*
 * Launches one shot per scene and has a bullet component push it through KinematicMover::Move each
 * frame, fast enough in some tests to pass a thin collider within one frame. Contact logs on the
 * shot and on what it meets turn callbacks into strings, so a test can compare who was told and in
 * which order.
 */
#include "PhysicsFixture.h"

#include "platform/core/Engine.h"
#include "platform/physics/KinematicMover.h"

#include <gtest/gtest.h>

namespace ash::test {
namespace {

// Flies straight ahead every frame until it hits something.
class Bullet : public Component {
  public:
    float speed = 200;
    bool flying = true;
    void Update() override {
        // A true return ends the flight. Since flying is tested first, Move is not called again
        // after that, and the shot stays where it stopped.
        if (flying && GetComponent<KinematicMover>()->Move(transform().forward() * speed * Time::deltaTime()))
            flying = false;
    }
};

class KinematicMoverTest : public EngineTest {
  protected:
    // Leaves log and bullet pointing at the newest shot. A radius of 0 gives a shot without a
    // collider, so the mover has to sweep a bare point.
    GameObject* Shot(const Vec3& at, float radius) {
        GameObject* g =
            radius > 0 ? Ball("Shot", at, radius, Layers::PlayerProjectile) : GameObject::Create("Shot");
        g->transform().SetPosition(at);
        g->AddComponent<KinematicMover>();
        log = g->AddComponent<ContactLog>();
        bullet = g->AddComponent<Bullet>();
        return g;
    }
    ContactLog* log = nullptr;
    Bullet* bullet = nullptr;
};

TEST_F(KinematicMoverTest, FastShotHitsAThinWallOnce) {
    for (float radius : {0.05f, 0.f}) {
        SCOPED_TRACE(radius);
        RestartEngine();
        GameObject* wall = Box("Wall", {0, 0, 10}, {4, 4, 0.05f}, Layers::Wall);
        auto* wallLog = wall->AddComponent<ContactLog>();
        GameObject* shot = Shot({0, 0, 0}, radius);
        Step(30);  // 200 units/s at 60 frames/s: 3.3 units a frame, 66 times the wall's thickness
        EXPECT_EQ(log->events, (std::vector<std::string>{"hit:Wall"}));
        EXPECT_EQ(wallLog->events, (std::vector<std::string>{"hit:Shot"}));
        // The centre rests one radius short of the front face at 9.975, so at 9.925 for radius
        // 0.05.
        EXPECT_NEAR(shot->transform().position().z, 10 - 0.025f - radius, 0.01f);
        EXPECT_FALSE(bullet->flying);
        auto* mover = shot->GetComponent<KinematicMover>();
        EXPECT_EQ(mover->lastHit().gameObject(), wall);
        EXPECT_NEAR(mover->lastHit().normal.z, -1, 1e-3f);
    }
}

TEST_F(KinematicMoverTest, VolumesCrossedInOneFrameHearEnterAndExit) {
    GameObject* volume = Box("Volume", {0, 0, 5}, {2, 2, 0.5f}, Layers::Trigger, true);
    auto* volumeLog = volume->AddComponent<ContactLog>();
    Box("Wall", {0, 0, 30}, {4, 4, 0.05f}, Layers::Wall);
    Shot({0, 0, 0}, 0.05f);
    Step(1);
    bullet->speed = 600;  // 10 units in the next frame: straight through the volume
    Step(1);
    // The shot went from about 3.3 to 13.3, right past the volume's 4.75 to 5.25, yet at this
    // point the exit is still to come.
    EXPECT_EQ(volumeLog->events, (std::vector<std::string>{"enter:Shot"}));
    Step(10);
    EXPECT_EQ(volumeLog->events, (std::vector<std::string>{"enter:Shot", "exit:Shot"}));
    EXPECT_EQ(log->events, (std::vector<std::string>{"enter:Volume", "exit:Volume", "hit:Wall"}));
}

TEST_F(KinematicMoverTest, StartsInsideItsShooterWithoutHittingIt) {
    Box("Shooter", {0, 0, 0}, {1, 2, 1}, Layers::Enemy);
    GameObject* target = Box("Target", {0, 0, 8}, {1, 2, 1}, Layers::Player);
    target->tag = "Player";
    Shot({0, 0, 0.2f}, 0.1f);
    // At 0.28 units a frame the first move ends near z 0.48, still overlapping the shooter's face
    // at 0.5, so the next move starts in contact too.
    bullet->speed = 17;
    Step(60);
    EXPECT_EQ(log->events, (std::vector<std::string>{"hit:Target"}));
}

TEST_F(KinematicMoverTest, StopAtTriggersTreatsAVolumeAsTheHit) {
    Box("Volume", {0, 0, 5}, {2, 2, 0.5f}, Layers::Trigger, true);
    GameObject* shot = Shot({0, 0, 0}, 0.05f);
    shot->GetComponent<KinematicMover>()->stopAtTriggers = true;
    Step(30);
    EXPECT_EQ(log->events, (std::vector<std::string>{"enter:Volume"}));
    EXPECT_NEAR(shot->transform().position().z, 5 - 0.25f - 0.05f, 0.01f);
}

}  // namespace
}  // namespace ash::test
