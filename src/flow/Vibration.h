#pragma once
// The short buzz that confirms a choice: 65 ms on the device's motor, only while the player's
// "Vibration" preference is 1.
namespace ash::flow {

constexpr int kShortVibrationMs = 65;

void VibrateShortly();
// A longer buzz (a fatal hit), under the same preference.
void Vibrate(int milliseconds);

}  // namespace ash::flow
