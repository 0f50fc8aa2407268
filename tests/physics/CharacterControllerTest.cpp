/*
 * Walks a capsule over floors, walls, steps and ramps and checks where it ends up, whether it is
 * grounded and how often it touched something sideways. A Driver on the same object turns the
 * speed set by a test into one Move() per fixed step, and the tests read the outcome from the
 * controller and from the driver's count of side contacts. Tables of cases restart the engine for
 * each row, so old obstacles do not linger.
 */
#include "PhysicsFixture.h"

#include "platform/core/Engine.h"
#include "platform/physics/CharacterController.h"

#include <gtest/gtest.h>

#include <cmath>

namespace ash::test {
namespace {

// Walks the capsule at `speed` each fixed step, with gravity in the air and a small push into the ground.
class Driver : public Component {
  public:
    Vec3 speed{0, 0, 0};
    float vy = 0;
    int sideHits = 0;
    void FixedUpdate() override {
        auto* cc = GetComponent<CharacterController>();
        float dt = Time::deltaTime();
        // Grounded refers to the previous Move(). On the ground the constant -2 keeps the capsule
        // pressed down, so contact is found again each step. In the air gravity adds up, about
        // -0.16 per step at 60 steps a second.
        vy = cc->isGrounded() ? -2.f : vy + Physics::gravity().y * dt;
        CollisionFlags f = cc->Move(Vec3(speed.x * dt, vy * dt, speed.z * dt));
        // Adds one for each step with a side contact, however many surfaces were touched.
        sideHits += Any(f & CollisionFlags::Sides);
    }
};

class CharacterControllerTest : public EngineTest {
  protected:
    void Floor(bool mesh = false) {
        if (!mesh) {
            Box("Floor", {0, -0.5f, 0}, {40, 1, 40}, Layers::Floor);
            return;
        }
        GameObject* g = GameObject::Create("Floor");
        // Two triangles at y = 0 with the same extent as the box floor. Both are wound so that the
        // cross product of their edges points up.
        g->AddComponent<MeshCollider>()->SetMesh({{-20, 0, -20}, {20, 0, -20}, {20, 0, 20}, {-20, 0, 20}},
                                                 {0, 2, 1, 0, 3, 2});
    }
    void Player(const Vec3& at) {
        player = GameObject::Create("Player");
        player->layer = Layers::Player;
        player->transform().SetPosition(at);
        cc = player->AddComponent<CharacterController>();
        // Raises the capsule above the object's origin, so pos() is the point at its feet and
        // reads about 0 on the floor.
        cc->center = {0, 1, 0};
        driver = player->AddComponent<Driver>();
    }
    float Seconds(float s) {
        // Rounds instead of truncating, so a float error in s * 60 cannot cost a step.
        Step(static_cast<int>(std::lround(s * 60)));
        return s;
    }
    Vec3 pos() const { return player->transform().position(); }

    GameObject* player = nullptr;
    CharacterController* cc = nullptr;
    Driver* driver = nullptr;
};

TEST_F(CharacterControllerTest, WalksAFloor) {
    for (bool mesh : {false, true}) {
        SCOPED_TRACE(mesh ? "mesh floor" : "box floor");
        RestartEngine();
        Floor(mesh);
        Player({0, 0, 0});
        // Lets the capsule settle on the floor before the starting z is taken.
        Seconds(0.1f);
        EXPECT_TRUE(cc->isGrounded());
        float z0 = pos().z;
        driver->speed = {0, 0, 3};
        Seconds(1);
        EXPECT_NEAR(pos().z - z0, 3, 0.1f);
        EXPECT_GE(pos().y, 0);
        EXPECT_LT(pos().y, 0.03f);
        EXPECT_TRUE(cc->isGrounded());
        EXPECT_NEAR(cc->velocity().z, 3, 0.05f);
        EXPECT_EQ(driver->sideHits, 0);
    }
}

TEST_F(CharacterControllerTest, StopsAtAWallAndSlidesAlongIt) {
    Floor();
    Box("Wall", {0, 1.5f, 3}, {10, 3, 1}, Layers::Wall);
    Player({0, 0, 0});
    driver->speed = {0, 0, 3};
    Seconds(2);
    // The wall's near face is at z = 2.5 and the capsule's radius is 0.5, so it comes to rest just
    // short of 2.
    EXPECT_NEAR(pos().z, 2.5f - 0.5f, 0.03f);
    EXPECT_LT(pos().z, 2.f);
    EXPECT_GT(driver->sideHits, 10);
    EXPECT_TRUE(cc->isGrounded());
    float z = pos().z;
    driver->speed = {2, 0, 3};
    Seconds(1);
    // Pushing diagonally into the wall loses the z part and keeps the full x part: 2 units in one
    // second.
    EXPECT_NEAR(pos().x, 2, 0.1f);
    EXPECT_NEAR(pos().z, z, 0.005f);
    EXPECT_NEAR(pos().y, 0, 0.03f);
}

TEST_F(CharacterControllerTest, ClimbsStepsUpToItsStepOffset) {
    struct Case {
        float height;
        bool climbs;
    } cases[] = {{0.1f, true}, {0.25f, true}, {0.45f, false}, {1.0f, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.height);
        RestartEngine();
        Floor();
        // The step covers z from 2 to 5. Two seconds at speed 2 end near z = 4, still on top of
        // it, while a capsule that cannot climb is held at about 1.5, its radius away from the
        // edge.
        Box("Step", {0, c.height / 2, 3.5f}, {4, c.height, 3}, Layers::Floor);
        Player({0, 0, 0});
        cc->stepOffset = 0.3f;
        driver->speed = {0, 0, 2};
        Seconds(2);
        if (c.climbs) {
            EXPECT_GT(pos().z, 2.5f);
            EXPECT_NEAR(pos().y, c.height, 0.03f);
            EXPECT_TRUE(cc->isGrounded());
        } else {
            EXPECT_LT(pos().z, 1.5f);
            EXPECT_NEAR(pos().y, 0, 0.03f);
        }
    }
}

TEST_F(CharacterControllerTest, FallsAndLands) {
    Floor();
    Player({0, 3, 0});
    Step(2);
    EXPECT_FALSE(cc->isGrounded());
    EXPECT_LT(cc->velocity().y, 0);
    // From 3 units up a fall takes sqrt(2 * 3 / 9.81) = 0.78 s.
    Seconds(0.6f);
    EXPECT_FALSE(cc->isGrounded());
    EXPECT_GT(pos().y, 0.5f);
    // About 0.63 s have passed so far, and this brings the total past 1 s, well after the landing.
    Seconds(0.4f);
    EXPECT_TRUE(cc->isGrounded());
    EXPECT_GE(pos().y, 0);
    EXPECT_LT(pos().y, 0.03f);
}

TEST_F(CharacterControllerTest, SlopeLimitDecidesWhatCanBeWalkedUp) {
    struct Case {
        float degrees;
        bool walks;
    } cases[] = {{20, true}, {35, true}, {60, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.degrees);
        RestartEngine();
        Floor();
        // A ramp rising along +Z whose top surface meets the floor at z = 1.
        Quat tilt = math::AngleAxis(-c.degrees, {1, 0, 0});
        Vec3 along = tilt * Vec3(0, 0, 1), normal = tilt * Vec3(0, 1, 0);
        // The centre lies half the ramp's length up the slope and half its thickness below the
        // surface, which puts the lower end of the top face exactly at z = 1.
        GameObject* ramp =
            Box("Ramp", Vec3(0, 0, 1) + along * 10.f - normal * 0.5f, {6, 1, 20}, Layers::Floor);
        ramp->transform().SetRotation(tilt);
        Player({0, 0, 0});
        cc->slopeLimit = 45;
        driver->speed = {0, 0, 3};
        Seconds(2);
        if (c.walks) {
            // About 5 of the 6 units walked are on the ramp, and even at 20 degrees that gains
            // roughly 5 * sin 20 = 1.7 in height.
            EXPECT_GT(pos().y, 1.f);
            EXPECT_EQ(driver->sideHits, 0);
        } else {
            EXPECT_LT(pos().y, 0.35f);
            // Ground steeper than the limit acts as a wall and reports side contacts, which the
            // walkable ramps do not.
            EXPECT_GT(driver->sideHits, 0);
        }
    }
}

}  // namespace
}  // namespace ash::test
