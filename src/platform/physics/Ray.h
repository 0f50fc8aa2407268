#pragma once
#include "platform/core/Math.h"

namespace ash {

// A half-line: an origin and a unit direction.
struct Ray {
    Vec3 origin{0, 0, 0};
    Vec3 direction{0, 0, 1};

    Ray() = default;
    Ray(const Vec3& o, const Vec3& d) : origin(o), direction(Normalized(d)) {}
    Vec3 GetPoint(float distance) const { return origin + direction * distance; }

    // The zero vector stays zero: a ray without a direction hits nothing.
    static Vec3 Normalized(const Vec3& d) {
        float len = glm::length(d);
        return len > 1e-12f ? d / len : Vec3(0, 0, 0);
    }
};

}  // namespace ash
