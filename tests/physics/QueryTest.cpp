/*
 * Checks the static Physics queries against small scenes whose answers can be worked out by hand
 * from positions and sizes. Rays, sphere casts and overlaps are mostly asked right after the
 * objects are built, without a frame in between. The last test moves, scales, switches off and
 * destroys an object, and compares query results with the number of colliders the physics world
 * holds.
 */
#include "PhysicsFixture.h"

#include "platform/core/Engine.h"
#include "platform/physics/PhysicsWorld.h"

#include <gtest/gtest.h>

namespace ash::test {
namespace {

class QueryTest : public EngineTest {};

TEST_F(QueryTest, RayMasksAndTriggerOption) {
    // Three boxes, each 1 deep, stand in line with front faces at 2.5, 4.5 and 6.5. Whatever a
    // case filters out, the next face behind it must answer, so the distance alone tells which box
    // was met.
    Box("Volume", {0, 0, 3}, {2, 2, 1}, Layers::Trigger, true);
    Box("Crate", {0, 0, 5}, {2, 2, 1}, Layers::Default);
    Box("Wall", {0, 0, 7}, {2, 2, 1}, Layers::Wall);
    struct Case {
        int mask;
        QueryTriggerInteraction triggers;
        bool globalTriggers;
        const char* expect;
        float distance;
    } cases[] = {
        {Layers::kAll, QueryTriggerInteraction::Collide, true, "Volume", 2.5f},
        {Layers::kAll, QueryTriggerInteraction::Ignore, true, "Crate", 4.5f},
        {Layers::kAll, QueryTriggerInteraction::UseGlobal, true, "Volume", 2.5f},
        {Layers::kAll, QueryTriggerInteraction::UseGlobal, false, "Crate", 4.5f},
        {Layers::kShot, QueryTriggerInteraction::Collide, true, "Crate", 4.5f},
        {Layers::AllBut({Layers::Default, Layers::Trigger}), QueryTriggerInteraction::Collide, true, "Wall",
         6.5f},
        {Layers::Mask(Layers::Player), QueryTriggerInteraction::Collide, true, "", 0},
    };
    for (const Case& c : cases) {
        // Set afresh for each case so that no earlier value carries over. The two UseGlobal rows
        // differ in nothing else, and the answer moves from the volume at 2.5 to the crate at 4.5.
        Physics::SetQueriesHitTriggers(c.globalTriggers);
        RaycastHit hit;
        bool h = Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 100, c.mask, c.triggers);
        SCOPED_TRACE(c.expect);
        if (!*c.expect) {
            EXPECT_FALSE(h);
            continue;
        }
        // A fatal check, because the fields of hit are read next.
        ASSERT_TRUE(h);
        EXPECT_EQ(hit.gameObject()->name, c.expect);
        EXPECT_NEAR(hit.distance, c.distance, 1e-4f);
        EXPECT_NEAR(hit.point.z, c.distance, 1e-4f);
        EXPECT_NEAR(hit.normal.z, -1, 1e-5f);
    }
}

TEST_F(QueryTest, RayShapesDistancesAndLimits) {
    // The shapes share z 10 but stand at x 0, 5 and -5, so each forward ray has just one of them
    // in its path.
    GameObject* ball = Ball("Ball", {0, 0, 10}, 1);
    GameObject* cap = GameObject::Create("Capsule");
    cap->transform().SetPosition({5, 0, 10});
    auto* cc = cap->AddComponent<CapsuleCollider>();
    cc->radius = 0.5f;
    // The height includes both round caps: half of 3 puts the top at y 1.5, which the downward ray
    // below confirms.
    cc->height = 3;
    GameObject* tilted = Box("Tilted", {-5, 0, 10}, {2, 2, 2});
    tilted->transform().SetEulerAngles({0, 45, 0});

    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.gameObject(), ball);
    EXPECT_NEAR(hit.distance, 9, 1e-4f);
    // Along the capsule's side, then down onto its cap.
    ASSERT_TRUE(Physics::Raycast({5, 0, 0}, {0, 0, 1}, hit));
    EXPECT_NEAR(hit.distance, 9.5f, 1e-4f);
    ASSERT_TRUE(Physics::Raycast({5, 10, 10}, {0, -1, 0}, hit));
    EXPECT_NEAR(hit.point.y, 1.5f, 1e-4f);
    EXPECT_NEAR(hit.normal.y, 1, 1e-4f);
    // A box turned by 45 degrees is met at its corner.
    ASSERT_TRUE(Physics::Raycast({-5, 0, 0}, {0, 0, 1}, hit));
    // Half the diagonal of a 2 by 2 square is about 1.414, so the corner lies at 8.586, where an
    // unturned box would be met at 9.
    EXPECT_NEAR(hit.distance, 10 - std::sqrt(2.f), 1e-4f);
    // Too short, or starting inside: no hit.
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 8.9f));
    // The ray rises from the ball's centre with the other shapes 5 units to either side, so even
    // without a length limit there is nothing else to meet.
    ASSERT_TRUE(Physics::Raycast({0, 0, 10}, {0, 1, 0}, hit, kInfinity) == false);
    // No direction at all.
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 0}, 100));
}

TEST_F(QueryTest, RayFromInsideAColliderHitsWhatLiesBeyond) {
    Box("Body", {0, 1, 0}, {1, 2, 1}, Layers::Player);
    Box("Enemy", {0, 1, 6}, {1, 2, 1}, Layers::Enemy);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 1.6f, 0}, {0, 0, 1}, hit, 4000, Layers::kShot));
    EXPECT_EQ(hit.gameObject()->name, "Enemy");
    // Measured from the ray's origin to the face at z 5.5, not from where the ray leaves the body
    // at z 0.5.
    EXPECT_NEAR(hit.distance, 5.5f, 1e-4f);
}

TEST_F(QueryTest, MeshBothFacesAndRaycastAllNearestFirst) {
    GameObject* plane = GameObject::Create("Fog");
    plane->transform().SetPosition({0, 2, 0});
    auto* mesh = plane->AddComponent<MeshCollider>();
    mesh->SetMesh({{-5, 0, -5}, {5, 0, -5}, {5, 0, 5}, {-5, 0, 5}}, {0, 1, 2, 0, 2, 3});
    Box("Floor", {0, -0.5f, 0}, {10, 1, 10});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({1, 10, 1}, {0, -1, 0}, hit));
    EXPECT_EQ(hit.gameObject(), plane);
    EXPECT_NEAR(hit.distance, 8, 1e-4f);
    EXPECT_NEAR(hit.normal.y, 1, 1e-4f);
    ASSERT_TRUE(Physics::Raycast({1, 1, 1}, {0, 1, 0}, hit));
    EXPECT_EQ(hit.gameObject(), plane);
    // The normal faces back against the ray, so the same sheet gives +1 from above and -1 from
    // below.
    EXPECT_NEAR(hit.normal.y, -1, 1e-4f);

    auto all = Physics::RaycastAll({1, 10, 1}, {0, -1, 0}, 100);
    // At x 1, z 1 the ray meets the mesh on the diagonal shared by its two triangles, and the
    // collider must still be listed once.
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].gameObject()->name, "Fog");
    EXPECT_EQ(all[1].gameObject()->name, "Floor");
    EXPECT_NEAR(all[1].distance, 10, 1e-4f);
}

TEST_F(QueryTest, SphereCastSkipsWhatItStartsInside) {
    Box("Floor", {0, -0.5f, 0}, {10, 1, 10});
    Box("Self", {0, 1, 0}, {1, 2, 1});
    RaycastHit hit;
    // From inside "Self", down onto the floor: the sphere's bottom starts 0.5 above it.
    ASSERT_TRUE(Physics::SphereCast({0, 1, 0}, 0.5f, {0, -1, 0}, hit, 0.6f));
    EXPECT_EQ(hit.gameObject()->name, "Floor");
    // The distance is how far the centre travels, from y 1 to 0.5, while the hit point lies on the
    // floor itself at y 0.
    EXPECT_NEAR(hit.distance, 0.5f, 2e-3f);
    EXPECT_NEAR(hit.normal.y, 1, 1e-3f);
    EXPECT_NEAR(hit.point.y, 0, 2e-3f);
    // The same cast, now 0.1 too short to reach the floor.
    EXPECT_FALSE(Physics::SphereCast({0, 1, 0}, 0.5f, {0, -1, 0}, hit, 0.4f));
}

TEST_F(QueryTest, OverlapSphereKeepsJoiningOrder) {
    // Joined in the order C, A, B, with positions that would sort differently.
    Box("C", {2, 0, 0}, {1, 1, 1});
    Ball("A", {-2, 0, 0}, 0.5f);
    Box("B", {0, 0, 2}, {1, 1, 1}, Layers::Trigger, true);
    Box("Far", {10, 0, 0}, {1, 1, 1});
    // The nearest corner is at (2.7, 2.7), within 3.5 on each axis but about 3.8 from the centre.
    Box("Corner", {3.2f, 3.2f, 0}, {1, 1, 1});  // its box reaches the sphere's bounds, not the sphere
    auto names = [](const std::vector<Collider*>& v) {
        std::string s;
        for (auto* c : v) s += c->gameObject().name;
        return s;
    };
    // Asked twice, since a query must not disturb the order that the next one returns.
    EXPECT_EQ(names(Physics::OverlapSphere({0, 0, 0}, 3.5f)), "CAB");
    EXPECT_EQ(names(Physics::OverlapSphere({0, 0, 0}, 3.5f)), "CAB");
    EXPECT_EQ(names(Physics::OverlapSphere({0, 0, 0}, 3.5f, Layers::kAll, QueryTriggerInteraction::Ignore)),
              "CA");
    EXPECT_EQ(names(Physics::OverlapSphere({0, 0, 0}, 3.5f, Layers::AllBut({Layers::Default}))), "B");
    // Touching counts.
    EXPECT_EQ(names(Physics::OverlapSphere({0, 0, 0}, 1.5f)), "CAB");
}

TEST_F(QueryTest, CollidersFollowTheirObjects) {
    auto* world = engine->GetSystem<PhysicsWorld>();
    ASSERT_NE(world, nullptr);
    GameObject* box = Box("Box", {0, 0, 5}, {1, 1, 1});
    GameObject* child = GameObject::Create("Child", box);
    child->AddComponent<SphereCollider>()->radius = 0.25f;
    // The child's sphere counts as a collider of its own, next to the parent's box.
    EXPECT_EQ(world->colliderCount(), 2u);
    EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 10));

    // Moved within a frame: a collider added this frame is checked on every query.
    box->transform().SetPosition({3, 0, 5});
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 10));
    Step(5);
    // After standing still for a while it is picked up by the next synchronisation.
    box->transform().SetPosition({0, 0, 5});
    Physics::SyncTransforms();
    EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 10));

    // Scale changes the shape (a sight box stretched by its local scale).
    box->transform().SetLocalScale({1, 1, 6});
    Physics::SyncTransforms();
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 10));
    // Stretched to 6 along z, the box reaches 3 to each side of its centre at 5, so its front face
    // comes forward from 4.5 to 2.
    EXPECT_NEAR(hit.distance, 2, 1e-4f);

    // Switching off the parent takes the child's collider out as well, whereas disabling the box
    // component further down leaves the child's in place.
    box->SetActive(false);
    EXPECT_EQ(world->colliderCount(), 0u);
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 10));
    box->SetActive(true);
    EXPECT_EQ(world->colliderCount(), 2u);
    box->GetComponent<BoxCollider>()->SetEnabled(false);
    EXPECT_EQ(world->colliderCount(), 1u);
    Destroy(box);
    // The count is read after a frame has run, by which time the destroyed object and its child
    // must both be gone.
    Step(1);
    EXPECT_EQ(world->colliderCount(), 0u);
    EXPECT_FALSE(Physics::Raycast({0, 0, -10}, {0, 0, 1}, 100));
}

}  // namespace
}  // namespace ash::test
