/*
 * Checks a camera's mapping between world, viewport and screen, and the rule that picks the main
 * camera. The mapping tests fix the screen at 1280 by 720, because the aspect ratio and all pixel
 * positions follow from it. Points are sent to the screen and back, and the matrices are compared
 * with the same mapping so that the two cannot drift apart.
 */
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Screen.h"
#include "platform/render/Camera.h"
#include "support/TestEngine.h"

#include <gtest/gtest.h>

namespace ash::test {
namespace {

class CameraTest : public EngineTest {
  protected:
    Camera* Make(const std::string& name, const std::string& tag = "Untagged") {
        GameObject* g = GameObject::Create(name);
        g->tag = tag;
        return g->AddComponent<Camera>();
    }
};

TEST_F(CameraTest, RaysThroughTheViewAndBack) {
    Screen::SetSize(1280, 720);
    Camera* cam = Make("Cam");
    cam->transform().SetPosition({1, 2, 3});
    cam->transform().SetEulerAngles({0, 90, 0});  // looking along +X
    EXPECT_NEAR(cam->aspect(), 1280.f / 720.f, 1e-6f);

    Ray centre = cam->ViewportPointToRay({0.5f, 0.5f, 0});
    EXPECT_NEAR(centre.direction.x, 1, 1e-5f);
    // Rays begin on the near clip plane and not at the camera's own position, hence the offset
    // from x = 1.
    EXPECT_NEAR(centre.origin.x, 1 + cam->nearClipPlane, 1e-5f);
    // The top edge of the view is half the field of view above the centre.
    Ray top = cam->ScreenPointToRay({640, 720, 0});
    // Screen y grows upwards, so 720 is the top edge. The camera is level and the direction has
    // unit length, so the arcsine of its y is the angle above the horizon: 30 degrees, half of a
    // 60 degree view.
    EXPECT_NEAR(std::asin(top.direction.y) * math::kRad2Deg, 30, 1e-3f);

    for (Vec3 world : {Vec3(11, 2, 3), Vec3(8, 4, 1), Vec3(5, -1, 6)}) {
        Vec3 screen = cam->WorldToScreenPoint(world);
        Ray r = cam->ScreenPointToRay(screen);
        Vec3 back = cam->ScreenToWorldPoint(screen);
        // The cross product of two unit vectors vanishes when they are parallel, so this says that
        // the ray passes through the point. The way back needs the depth that WorldToScreenPoint
        // leaves in z.
        EXPECT_LT(glm::length(glm::cross(r.direction, glm::normalize(world - r.origin))), 1e-4f);
        EXPECT_LT(glm::length(back - world), 1e-4f);
    }
    // The matrices agree with the point mapping.
    Vec4 clip = cam->projectionMatrix() * cam->worldToCameraMatrix() * Vec4(8, 4, 1, 1);
    Vec3 v = cam->WorldToViewportPoint({8, 4, 1});
    // Dividing by w gives -1 to 1 across the view, and (n + 1) / 2 moves that to the viewport's 0
    // to 1.
    EXPECT_NEAR((clip.x / clip.w + 1) / 2, v.x, 1e-4f);
    EXPECT_NEAR((clip.y / clip.w + 1) / 2, v.y, 1e-4f);
}

TEST_F(CameraTest, AViewportInACornerMapsItsOwnPixels) {
    Screen::SetSize(1280, 720);
    Camera* cam = Make("Map");
    cam->rect = Vec4(0.75f, 0.5f, 0.25f, 0.5f);  // the top-right quarter-width strip
    // A quarter of 1280 by half of 720 is 320 by 360 pixels. That area starts at (960, 360), so
    // its centre is at (1120, 540).
    EXPECT_NEAR(cam->aspect(), 320.f / 360.f, 1e-5f);
    Ray centre = cam->ScreenPointToRay({1280 - 160, 720 - 180, 0});
    EXPECT_NEAR(centre.direction.z, 1, 1e-5f);
    Vec3 screen = cam->WorldToScreenPoint({0, 0, 10});
    EXPECT_NEAR(screen.x, 1120, 1e-2f);
    EXPECT_NEAR(screen.y, 540, 1e-2f);
    cam->targetTexture = "MapTexture";
    cam->rect = Vec4(0, 0, 1, 1);
    cam->targetTextureSize = Vec2(256, 128);
    EXPECT_NEAR(cam->aspect(), 2.f, 1e-5f) << "a camera drawing into a texture takes its shape";
}

TEST_F(CameraTest, MainIsTheFirstEnabledMainCamera) {
    EXPECT_EQ(Camera::main(), nullptr);
    // Created first but without the tag, so it is passed over even when no other camera is
    // available.
    Make("Other");
    Camera* a = Make("A", "MainCamera");
    Camera* b = Make("B", "MainCamera");
    EXPECT_EQ(Camera::main(), a);
    // Deactivating the object and disabling the component both take a camera out of the choice,
    // and reactivating A brings it back.
    a->gameObject().SetActive(false);
    EXPECT_EQ(Camera::main(), b);
    b->SetEnabled(false);
    EXPECT_EQ(Camera::main(), nullptr);
    a->gameObject().SetActive(true);
    EXPECT_EQ(Camera::main(), a);
    // B is still disabled and not counted, which leaves Other and A.
    EXPECT_EQ(Camera::allCameras().size(), 2u);
}

}  // namespace
}  // namespace ash::test
