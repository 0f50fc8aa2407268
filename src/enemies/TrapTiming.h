#pragma once
// The shortest rhythm a periodic trap keeps: level files may carry a delay of 0 or less, which would
// restart the trap every frame.
namespace ash {

inline constexpr float kMinTrapInterval = 0.5f;

}  // namespace ash
