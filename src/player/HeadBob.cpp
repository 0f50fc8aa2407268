/*
 * Turns movement and time into the walking bob, the landing dip and the running zoom. Each effect
 * keeps its own phase, time or amount, advances it by dt and hands back a value without touching
 * the camera.
 */
#include "player/HeadBob.h"

#include <algorithm>
#include <cmath>

namespace ash {

namespace {
constexpr float kTwoPi = 6.2831853f;
}

void CurveControlledBob::Setup(const Vec3& cameraLocalPosition, float baseInterval) {
    originalCameraPosition = cameraLocalPosition;
    // DoHeadBob divides by this interval, so zero or a negative value becomes 1.
    bobBaseInterval = baseInterval > 0 ? baseInterval : 1;
    cycleX = cycleY = 0;
}

Vec3 CurveControlledBob::DoHeadBob(float speed, float dt) {
    // The offset uses the phases before they advance, so the first call after Setup returns the
    // resting position.
    Vec3 p = originalCameraPosition;
    p.x += std::sin(cycleX * kTwoPi) * HorizontalBobRange;
    p.y += std::sin(cycleY * kTwoPi) * VerticalBobRange;
    float advance = speed * dt / bobBaseInterval;
    // One sideways sway covers two steps; the vertical bob repeats every step.
    cycleX = std::fmod(cycleX + advance * 0.5f, 1.f);
    cycleY = std::fmod(cycleY + advance * 0.5f * VerticaltoHorizontalRatio, 1.f);
    return p;
}

void LerpControlledBob::Advance(float dt) {
    if (time < 0) return;
    time += dt;
    if (time >= 2 * BobDuration) time = -1;
}

float LerpControlledBob::Offset() const {
    if (time < 0 || BobDuration <= 0) return 0;
    float t = time / BobDuration;
    // With the default fields, time 0.225 gives t = 1.5 and an offset of 0.05.
    return BobAmount * (t <= 1 ? t : 2 - t);
}

float FOVKick::Advance(float dt) {
    float span = up ? TimeToIncrease : TimeToDecrease;
    float step = span > 0 ? dt / span : 1;
    amount = std::clamp(amount + (up ? step : -step), 0.f, 1.f);
    // Eased so the change starts and ends gently.
    float eased = amount * amount * (3 - 2 * amount);
    return originalFov + FOVIncrease * eased;
}

}  // namespace ash
