#pragma once
// A view into the scene: perspective (or orthographic) projection from the object's transform, looking
// along its +Z. Screen points are pixels with (0, 0) at the bottom left of the screen; viewport points
// run from (0, 0) to (1, 1). The z of a screen or viewport point is the distance along the view direction.
#include "platform/core/Component.h"
#include "platform/core/FieldTraits.h"
#include "platform/core/Math.h"
#include "platform/physics/Ray.h"

#include <string>
#include <vector>

namespace ash {

// Skybox clears to the sky (the fog colour when fog is on), SolidColor to `backgroundColor`, Depth keeps
// the colour of cameras drawn before, Nothing keeps both colour and depth.
enum class CameraClearFlags { Skybox, SolidColor, Depth, Nothing };
ASH_ENUM_NAMES(CameraClearFlags, {0, "Skybox"}, {1, "SolidColor"}, {2, "Depth"}, {3, "Nothing"});

class Camera : public Component {
  public:
    float fieldOfView = 60.f;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.f;
    bool orthographic = false;
    float orthographicSize = 5.f;  // half the view height, for orthographic cameras
    float depth = 0;               // drawing order: higher draws later
    // What the camera draws into and over.
    Vec4 rect{0, 0, 1, 1};  // viewport: x, y, width, height in 0..1 of the target
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;
    Color backgroundColor{0.19f, 0.3f, 0.47f, 1};  // SolidColor clears to it
    int cullingMask = -1;                          // bit per object layer
    std::string targetTexture;  // "" draws the screen; a name draws a texture pictures can show
    Vec2 targetTextureSize{256, 256};

    // Width over height: the screen's unless set.
    float aspect() const;
    void SetAspect(float a) { aspectOverride_ = a; }
    void ResetAspect() { aspectOverride_ = 0; }
    float pixelWidth() const;
    float pixelHeight() const;

    Ray ScreenPointToRay(const Vec3& screenPoint) const;
    Ray ViewportPointToRay(const Vec3& viewportPoint) const;
    Vec3 WorldToScreenPoint(const Vec3& world) const;
    Vec3 WorldToViewportPoint(const Vec3& world) const;
    Vec3 ViewportToWorldPoint(const Vec3& viewportPoint) const;
    Vec3 ScreenToWorldPoint(const Vec3& screenPoint) const;

    // World to view space in the usual GL convention (the view looks down -Z), and the projection to clip
    // space.
    Mat4 worldToCameraMatrix() const;
    Mat4 projectionMatrix() const;

    // The first enabled camera on an active object tagged "MainCamera", in the order they were enabled.
    static Camera* main();
    // Every enabled camera on an active object, in the order they were enabled.
    static const std::vector<Camera*>& allCameras();

    void OnEnable() override;
    void OnDisable() override;

  private:
    float aspectOverride_ = 0;
};

}  // namespace ash
