/*
 * Registers the light's fields and computes its falloff at a point from distance and, for spot
 * lights, the angle to the forward axis.
 */
#include "platform/render/Light.h"

#include "platform/core/GameObject.h"
#include "platform/core/Registry.h"
#include "platform/core/FieldTraitsJson.h"

#include <cmath>

namespace ash {

ASH_REGISTER(Light, Component) {
    t.Field("type", &Light::type);
    t.Field("color", &Light::color);
    t.Field("intensity", &Light::intensity);
    t.Field("range", &Light::range);
    t.Field("spotAngle", &Light::spotAngle);
    t.Field("shadows", &Light::shadows);
}

float Light::Attenuation(const Vec3& p) const {
    if (type == LightType::Directional) return 1;
    Vec3 d = p - transform().position();
    float dist = glm::length(d);
    if (range <= 0 || dist >= range) return 0;
    float x = dist / range;
    // Reaches exactly 0 at the range; at half range it is 0.5625 / 7.25, about 0.08.
    float a = (1 - x * x) * (1 - x * x) / (1 + 25 * x * x);
    if (type == LightType::Spot && dist > 1e-5f) {
        float cosAngle = glm::dot(d / dist, transform().forward());
        float outer = std::cos(spotAngle * 0.5f * math::kDeg2Rad);
        // A 30 degree spot is full within 12 degrees of its axis and gone at 15.
        float inner = std::cos(spotAngle * 0.4f * math::kDeg2Rad);
        a *= glm::clamp((cosAngle - outer) / std::max(inner - outer, 1e-4f), 0.f, 1.f);
    }
    return a;
}

}  // namespace ash
