/*
 * Sends a buzz of a given length to the device if the player's preference allows it.
 */
#include "flow/Vibration.h"

#include "platform/core/Prefs.h"
#include "platform/device/Services.h"

namespace ash::flow {

void VibrateShortly() {
    Vibrate(kShortVibrationMs);
}

void Vibrate(int milliseconds) {
    // The default is 0, so the device stays still until the preference is set to 1.
    if (Prefs::GetInt("Vibration", 0) != 1) return;
    if (Services* s = Services::Current()) s->vibration().Vibrate(milliseconds);
}

}  // namespace ash::flow
