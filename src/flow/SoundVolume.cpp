/*
 * Turns a stored volume preference into the volume of a whole audio group. Apply puts the object's
 * source into the group chosen by type and then sets that group's level, and ApplyAll repeats this
 * across the scene.
 */
#include "flow/SoundVolume.h"

#include "platform/audio/Audio.h"
#include "platform/core/Engine.h"
#include "platform/core/Prefs.h"
#include "platform/core/Registry.h"
#include "platform/core/FieldTraitsJson.h"

#include <algorithm>

namespace ash {

float SoundVolume::Preference(Type t) {
    // A missing preference counts as full volume, and stored values outside the range are clamped:
    // 1.5 gives 1 and -0.2 gives 0.
    float v = Prefs::GetFloat(t == Type::Music ? "MusicVolume" : "SoundVolume", 1);
    return std::clamp(v, 0.f, 1.f);
}

void SoundVolume::Apply() {
    AudioGroup group = type == Type::Music ? AudioGroup::Music : AudioGroup::Sound;
    // The group carries the volume, so music handed between scenes by the music player follows too.
    if (auto* source = GetComponent<AudioSource>()) source->group = group;
    // The group level is set even if this object has no source of its own.
    if (AudioSystem* audio = AudioSystem::Current()) audio->SetGroupVolume(group, Preference(type));
}

void SoundVolume::ApplyAll() {
    for (SoundVolume* v : FindObjectsOfType<SoundVolume>()) v->Apply();
}

ASH_REGISTER(SoundVolume, Component) {
    t.Field("type", &SoundVolume::type);
    t.Method("Apply", &SoundVolume::Apply);
}

}  // namespace ash
