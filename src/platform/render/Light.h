#pragma once
// A light in the scene. Directional lights shine along the object's forward axis; point and spot
// lights fade to nothing at `range`.
#include "platform/core/Component.h"
#include "platform/core/FieldTraits.h"
#include "platform/core/Math.h"
#include "platform/render/RenderList.h"

namespace ash {

enum class LightType { Directional, Point, Spot };
ASH_ENUM_NAMES(LightType, {0, "Directional"}, {1, "Point"}, {2, "Spot"});

class Light : public Component {
  public:
    LightType type = LightType::Point;
    Color color = Color::White();
    float intensity = 1;
    float range = 10;
    float spotAngle = 30;  // full cone angle in degrees
    bool shadows = false;  // directional and spot lights: renderers that cast shadows block this light

    void OnEnable() override { RenderList<Light>::Add(this); }
    void OnDisable() override { RenderList<Light>::Remove(this); }
    ~Light() override { RenderList<Light>::Remove(this); }

    // How strongly the light reaches `worldPoint` (0..1 before intensity), the same falloff the GPU uses.
    float Attenuation(const Vec3& worldPoint) const;

  private:
    friend class RenderList<Light>;
    size_t renderListIndex_ = RenderList<Light>::kNone;
};

}  // namespace ash
