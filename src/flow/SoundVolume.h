#pragma once
// Applies the player's music or sound volume: the volume group of its object's sound source follows
// the preference whenever the object is switched on and whenever the settings change it.
#include "platform/core/Component.h"
#include "platform/core/FieldTraits.h"

#include <cstdint>

namespace ash {

class SoundVolume : public Component {
  public:
    enum class Type : int32_t { Sound = 0, Music = 1 };
    Type type = Type::Sound;

    void OnEnable() override { Apply(); }
    void Apply();
    // Every SoundVolume of the running scene applies the preferences again.
    static void ApplyAll();
    // "MusicVolume" or "SoundVolume", 0..1, default 1.
    static float Preference(Type type);
};

ASH_ENUM_NAMES(SoundVolume::Type, {0, "Sound"}, {1, "Music"});

}  // namespace ash
