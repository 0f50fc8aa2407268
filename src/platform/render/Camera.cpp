/*
 * Converts points between world, viewport and screen space from the object's position and
 * rotation, and builds the matching view and projection matrices. The screen functions only remove
 * or add the viewport's pixel origin and size and leave the projection to the viewport functions.
 * OnEnable and OnDisable maintain one shared list of cameras, from which main() and allCameras()
 * read.
 */
#include "platform/render/Camera.h"

#include "platform/core/GameObject.h"
#include "platform/core/Registry.h"
#include "platform/core/Screen.h"
#include "platform/core/Transform.h"
#include "platform/core/FieldTraitsJson.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>

namespace ash {

namespace {
// Created on first use, so it exists whichever static initialiser asks first. It holds plain
// pointers and owns no camera.
std::vector<Camera*>& Enabled() {
    static std::vector<Camera*> list;
    return list;
}
}  // namespace

namespace {
// The size of what the camera draws into: its texture, or the screen.
Vec2 TargetSize(const Camera& c) {
    // At least one pixel each way, so that the divisions by width and height stay finite.
    if (!c.targetTexture.empty()) return glm::max(c.targetTextureSize, Vec2(1));
    return Vec2(std::max(1, Screen::width()), std::max(1, Screen::height()));
}
}  // namespace

// The camera's own viewport in pixels: a map camera drawing into a corner has its own width.
float Camera::pixelWidth() const {
    return std::max(1.f, TargetSize(*this).x * rect.z);
}
float Camera::pixelHeight() const {
    return std::max(1.f, TargetSize(*this).y * rect.w);
}

float Camera::aspect() const {
    // Zero or less means no override; the shape then follows the viewport, not the whole target.
    return aspectOverride_ > 0 ? aspectOverride_ : pixelWidth() / pixelHeight();
}

// The ray starts on the near plane, not at the camera, and v.z is ignored.
Ray Camera::ViewportPointToRay(const Vec3& v) const {
    const Transform& t = transform();
    const Quat rot = t.rotation();
    const float x = 2 * v.x - 1, y = 2 * v.y - 1;
    if (orthographic) {
        Vec3 local(x * orthographicSize * aspect(), y * orthographicSize, nearClipPlane);
        return Ray(t.position() + rot * local, rot * Vec3(0, 0, 1));
    }
    const float tanHalf = std::tan(fieldOfView * 0.5f * math::kDeg2Rad);
    // The offsets are for depth 1, so scaling by nearClipPlane lands exactly on the near plane.
    // With a 90 degree field of view and aspect 1, the viewport's right edge gives (1, 0, 1) at
    // mid height.
    Vec3 dir(x * tanHalf * aspect(), y * tanHalf, 1);
    return Ray(t.position() + rot * (dir * nearClipPlane), rot * dir);
}

Ray Camera::ScreenPointToRay(const Vec3& p) const {
    // On a target 1920 wide with rect x = 0.5 and width 0.5, the origin is 960 and pixel 1440
    // becomes viewport x = 0.5.
    const Vec2 origin = TargetSize(*this) * Vec2(rect.x, rect.y);
    return ViewportPointToRay(Vec3((p.x - origin.x) / pixelWidth(), (p.y - origin.y) / pixelHeight(), p.z));
}

Vec3 Camera::WorldToViewportPoint(const Vec3& world) const {
    const Transform& t = transform();
    Vec3 local = glm::inverse(t.rotation()) * (world - t.position());
    if (orthographic) {
        float hw = orthographicSize * aspect(), hh = orthographicSize;
        return Vec3((local.x / hw + 1) * 0.5f, (local.y / hh + 1) * 0.5f, local.z);
    }
    const float tanHalf = std::tan(fieldOfView * 0.5f * math::kDeg2Rad);
    // Keeps the division finite for points level with the camera. The returned z is the unclamped
    // depth, so a negative z marks a point behind the camera, whose x and y come out mirrored.
    float z = std::abs(local.z) > 1e-7f ? local.z : 1e-7f;
    return Vec3((local.x / (z * tanHalf * aspect()) + 1) * 0.5f, (local.y / (z * tanHalf) + 1) * 0.5f,
                local.z);
}

Vec3 Camera::WorldToScreenPoint(const Vec3& world) const {
    Vec3 v = WorldToViewportPoint(world);
    const Vec2 origin = TargetSize(*this) * Vec2(rect.x, rect.y);
    return Vec3(origin.x + v.x * pixelWidth(), origin.y + v.y * pixelHeight(), v.z);
}

// The inverse of WorldToViewportPoint: v.z is a depth, not a distance along the ray. In
// perspective a depth of 0 gives the camera's position for every x and y.
Vec3 Camera::ViewportToWorldPoint(const Vec3& v) const {
    const Transform& t = transform();
    const float x = 2 * v.x - 1, y = 2 * v.y - 1;
    Vec3 local;
    if (orthographic) {
        local = Vec3(x * orthographicSize * aspect(), y * orthographicSize, v.z);
    } else {
        const float tanHalf = std::tan(fieldOfView * 0.5f * math::kDeg2Rad);
        local = Vec3(x * tanHalf * aspect() * v.z, y * tanHalf * v.z, v.z);
    }
    return t.position() + t.rotation() * local;
}

Vec3 Camera::ScreenToWorldPoint(const Vec3& p) const {
    const Vec2 origin = TargetSize(*this) * Vec2(rect.x, rect.y);
    return ViewportToWorldPoint(Vec3((p.x - origin.x) / pixelWidth(), (p.y - origin.y) / pixelHeight(), p.z));
}

Mat4 Camera::worldToCameraMatrix() const {
    const Transform& t = transform();
    // The object's scale is left out, so a scaled parent does not distort the view.
    Mat4 camToWorld = glm::translate(Mat4(1), t.position()) * glm::mat4_cast(t.rotation());
    // Cameras here look along +Z, GL along -Z: a point 5 ahead gets z = -5. The flip must come
    // after the inverse, in camera space.
    return glm::scale(Mat4(1), Vec3(1, 1, -1)) * glm::inverse(camToWorld);
}

Mat4 Camera::projectionMatrix() const {
    if (orthographic) {
        float hw = orthographicSize * aspect(), hh = orthographicSize;
        return glm::ortho(-hw, hw, -hh, hh, nearClipPlane, farClipPlane);
    }
    return glm::perspective(fieldOfView * math::kDeg2Rad, aspect(), nearClipPlane, farClipPlane);
}

Camera* Camera::main() {
    for (Camera* c : Enabled())
        if (c->gameObject().CompareTag("MainCamera") && c->isActiveAndEnabled()) return c;
    return nullptr;
}

const std::vector<Camera*>& Camera::allCameras() {
    // This is the live list, so enabling or disabling a camera while looping over it invalidates
    // the loop.
    return Enabled();
}

void Camera::OnEnable() {
    auto& list = Enabled();
    // Each camera is listed once. One that is enabled again after being disabled goes to the end,
    // which can change what main() returns.
    if (std::find(list.begin(), list.end(), this) == list.end()) list.push_back(this);
}

void Camera::OnDisable() {
    std::erase(Enabled(), this);
}

// The aspect override is not registered; it is set only through SetAspect and ResetAspect.
ASH_REGISTER(Camera, Component) {
    t.Field("fieldOfView", &Camera::fieldOfView);
    t.Field("nearClipPlane", &Camera::nearClipPlane);
    t.Field("farClipPlane", &Camera::farClipPlane);
    t.Field("orthographic", &Camera::orthographic);
    t.Field("orthographicSize", &Camera::orthographicSize);
    t.Field("depth", &Camera::depth);
    t.Field("rect", &Camera::rect);
    t.Field("clearFlags", &Camera::clearFlags);
    t.Field("backgroundColor", &Camera::backgroundColor);
    t.Field("cullingMask", &Camera::cullingMask);
    t.Field("targetTexture", &Camera::targetTexture);
    t.Field("targetTextureSize", &Camera::targetTextureSize);
}

}  // namespace ash
