/*
 * Checks that a StairsStep gives itself a solid box only when the level's engine object exists,
 * and that the box follows the object's scale.
 */
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "world/StairsStep.h"
#include "support/TestEngine.h"

namespace ash {
namespace {

using StairsStepTest = test::EngineTest;

TEST_F(StairsStepTest, WalkableInALevelInertInTheEditor) {
    GameObject* editorStep = GameObject::Create("Step");
    editorStep->AddComponent<StairsStep>();
    EXPECT_EQ(editorStep->GetComponent<BoxCollider>(), nullptr) << "no level engine: the editor's scene";

    // Must exist before the next component is added, since its presence is what tells a level from
    // the editor's scene.
    GameObject::Create("_ENGINE_");
    GameObject* step = GameObject::Create("Step");
    step->transform().SetPosition({0, 0.25f, 0});
    step->transform().SetLocalScale({2, 0.5f, 0.5f});
    step->AddComponent<StairsStep>();
    auto* box = step->GetComponent<BoxCollider>();
    ASSERT_NE(box, nullptr);
    Step();
    RaycastHit hit;
    // Dropped at x = 0.9, inside the half width of 1 but outside an unscaled box's 0.5. The top
    // lies at 0.25 + 0.5 / 2 = 0.5.
    ASSERT_TRUE(Physics::Raycast(Vec3(0.9f, 2, 0), Vec3(0, -1, 0), hit, 10.f));
    EXPECT_NEAR(hit.point.y, 0.5f, 1e-3) << "a unit box scaled with the step's shape";
}

}  // namespace
}  // namespace ash
