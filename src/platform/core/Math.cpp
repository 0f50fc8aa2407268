/*
 * Builds and takes apart rotations, and provides the scalar helpers for angles, blending and
 * smoothing. The public angles are in degrees and are converted to radians at the glm calls. Euler
 * and ToEuler must keep the same axis order, since the matrix elements ToEuler reads follow from
 * the product Euler builds.
 */
#include "platform/core/Math.h"

#include <algorithm>
#include <cmath>

namespace ash::math {

Quat AngleAxis(float degrees, const Vec3& axis) {
    return glm::angleAxis(degrees * kDeg2Rad, glm::normalize(axis));
}

Quat Euler(const Vec3& d) {
    Quat qy = glm::angleAxis(d.y * kDeg2Rad, Vec3(0, 1, 0));
    Quat qx = glm::angleAxis(d.x * kDeg2Rad, Vec3(1, 0, 0));
    Quat qz = glm::angleAxis(d.z * kDeg2Rad, Vec3(0, 0, 1));
    return qy * qx * qz;
}

Vec3 ToEuler(const Quat& qIn) {
    Quat q = glm::normalize(qIn);
    glm::mat3 m = glm::mat3_cast(q);
    // m = Ry * Rx * Rz; m[col][row].
    float sx = -m[2][1];
    // Rounding can push the sine just past 1, where asin would give NaN.
    sx = std::clamp(sx, -1.f, 1.f);
    float x = std::asin(sx), y, z;
    if (std::abs(sx) < 0.9999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Gimbal lock: fold roll into yaw.
        y = std::atan2(-m[0][2], m[0][0]);
        // At pitch 90 only yaw minus roll is defined: (90, 30, 10) comes back as (90, 20, 0), the
        // same rotation.
        z = 0;
    }
    auto wrap = [](float deg) {
        float r = std::fmod(deg, 360.f);
        if (r < 0) r += 360.f;
        if (r >= 360.f - 1e-4f || r == 0.f) r = 0;  // also folds -0
        return r;
    };
    return {wrap(x * kRad2Deg), wrap(y * kRad2Deg), wrap(z * kRad2Deg)};
}

Quat LookRotation(const Vec3& forward, const Vec3& up) {
    float len = glm::length(forward);
    if (len < 1e-6f) return Quat(1, 0, 0, 0);
    Vec3 f = forward / len;
    Vec3 r = glm::cross(up, f);
    // When up is parallel to forward the cross product vanishes, so world up is tried instead, or
    // world X if forward is itself vertical.
    if (glm::length(r) < 1e-6f) r = std::abs(f.y) < 0.999f ? glm::cross(Vec3(0, 1, 0), f) : Vec3(1, 0, 0);
    r = glm::normalize(r);
    Vec3 u = glm::cross(f, r);
    glm::mat3 m(r, u, f);
    return glm::normalize(glm::quat_cast(m));
}

float Repeat(float t, float length) {
    // floor makes negatives wrap upwards: Repeat(-30, 360) is 330. The clamp catches rounding at
    // the ends; length must be positive.
    return std::clamp(t - std::floor(t / length) * length, 0.f, length);
}

float DeltaAngle(float a, float b) {
    float d = Repeat(b - a, 360.f);
    // Takes the short way round: from 350 to 10 is 20, from 10 to 350 is 340 - 360 = -20.
    if (d > 180.f) d -= 360.f;
    return d;
}

float MoveTowards(float c, float t, float maxDelta) {
    if (std::abs(t - c) <= maxDelta) return t;
    return c + (t > c ? maxDelta : -maxDelta);
}

float Clamp01(float v) {
    return std::clamp(v, 0.f, 1.f);
}
float Lerp(float a, float b, float t) {
    return a + (b - a) * Clamp01(t);
}
float InverseLerp(float a, float b, float v) {
    return a == b ? 0.f : Clamp01((v - a) / (b - a));
}

// The caller keeps velocity between calls and passes it back in; each call reads and updates it.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2.f / smoothTime;
    float x = omega * dt;
    // A cheap approximation of exp(-x), which stays between 0 and 1 for x >= 0, so a long dt does
    // not blow up.
    float e = 1.f / (1.f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * e;
    float out = target + (change + temp) * e;
    // True when the step reached or passed the target; it then stops there with zero velocity.
    if ((target - current > 0.f) == (out > target)) {
        out = target;
        velocity = dt > 0 ? (out - target) / dt : 0.f;
    }
    return out;
}

}  // namespace ash::math
