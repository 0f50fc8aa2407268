#pragma once
// The camera effects of walking: a bob that follows the step cycle, the dip of a landing, and the
// widening of the view while running. Their shapes are data on the player object.
#include "platform/core/FieldTraits.h"
#include "platform/core/Math.h"

#include <string>

namespace ash {

// Sways the camera sideways once and up and down twice per two steps (a figure of eight).
struct CurveControlledBob {
    float HorizontalBobRange = 0.1f;
    float VerticalBobRange = 0.1f;
    float VerticaltoHorizontalRatio = 2;
    // Run-time state.
    float bobBaseInterval = 1;
    Vec3 originalCameraPosition{0, 0, 0};
    float cycleX = 0, cycleY = 0;

    void Setup(const Vec3& cameraLocalPosition, float baseInterval);
    // The camera's local position after moving at `speed` for `dt`.
    Vec3 DoHeadBob(float speed, float dt);
};

// A dip that goes down by `BobAmount` in `BobDuration` and comes back in as long again.
struct LerpControlledBob {
    float BobDuration = 0.15f;
    float BobAmount = 0.1f;
    float time = -1;  // < 0: idle

    void Start() { time = 0; }
    void Advance(float dt);
    float Offset() const;
};

// Widens the field of view by `FOVIncrease` degrees over the kick-up time, narrows it back after.
struct FOVKick {
    float FOVIncrease = 3;
    float TimeToIncrease = 1;
    float TimeToDecrease = 1;
    float originalFov = 60;
    float amount = 0;  // 0..1 of the increase
    bool up = false;

    void Setup(float cameraFov) { originalFov = cameraFov; }
    void Kick(bool running) { up = running; }
    // The field of view after `dt`.
    float Advance(float dt);
};

// The designer fields of each effect; the rest is run-time state.
ASH_STRUCT_FIELDS(CurveControlledBob, HorizontalBobRange, VerticalBobRange, VerticaltoHorizontalRatio);
ASH_STRUCT_FIELDS(LerpControlledBob, BobDuration, BobAmount);
ASH_STRUCT_FIELDS(FOVKick, FOVIncrease, TimeToIncrease, TimeToDecrease);

}  // namespace ash
