/*
 * Records at Start whether the scene is a playable level and gives derived turrets their
 * switch-off sound. A derived Start has to call this one, or `_inLevel` stays false.
 */
#include "enemies/Turel.h"

#include "enemies/Hazard.h"

#include "platform/audio/Audio.h"
#include "platform/core/FieldTraitsJson.h"
#include "platform/core/GameObject.h"
#include "platform/core/Registry.h"

namespace ash {

void Turel::Start() {
    _inLevel = InPlayableLevel();
}

// A turret without an AudioSource stays silent.
void Turel::PlayDeactivateSound() {
    if (auto* source = GetComponent<AudioSource>()) source->PlayOneShot(deactivateSound);
}

ASH_REGISTER(Turel, Component) {
    t.Field("working", &Turel::working);
    t.Field("deactivateSound", &Turel::deactivateSound);
    t.Field("_inLevel", &Turel::_inLevel, kRuntime);
    t.Method("DisableTurel", &Turel::DisableTurel);
}

}  // namespace ash
