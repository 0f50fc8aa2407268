#include "flow/Vibration.h"

#include "platform/core/Prefs.h"
#include "platform/device/Services.h"

namespace ash::flow {

void VibrateShortly() {
    if (Prefs::GetInt("Vibration", 0) != 1) return;
    if (Services* s = Services::Current()) s->vibration().Vibrate(kShortVibrationMs);
}

}  // namespace ash::flow
