// Connects pointer routing to the main camera and physics: world-space canvases are reached through the
// camera, and taps that miss the interface pick the collider under the pointer.
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"

namespace ash {

namespace {
[[maybe_unused]] const bool g_installed = [] {
    UiCamera::ScreenRay() = [](Vec2 screen, Vec3& origin, Vec3& direction) {
        Camera* cam = Camera::main();
        if (!cam) return false;
        Ray r = cam->ScreenPointToRay({screen.x, screen.y, 0});
        origin = r.origin;
        direction = r.direction;
        return true;
    };
    UiCamera::WorldToScreen() = [](const Vec3& world, Vec2& screen) {
        Camera* cam = Camera::main();
        if (!cam) return false;
        Vec3 p = cam->WorldToScreenPoint(world);
        if (p.z <= 0) return false;
        screen = {p.x, p.y};
        return true;
    };
    EventSystem::Picker() = [](Vec2 screen) -> GameObject* {
        Camera* cam = Camera::main();
        if (!cam) return nullptr;
        RaycastHit hit;
        if (!Physics::Raycast(cam->ScreenPointToRay({screen.x, screen.y, 0}), hit)) return nullptr;
        return hit.gameObject();
    };
    return true;
}();
}  // namespace

}  // namespace ash
