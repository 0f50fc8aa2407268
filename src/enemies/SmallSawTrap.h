#pragma once
// A saw that runs every `Timer` seconds, counted from the start of the previous run. The run is the
// trap's default clip, which switches the running sound on and off; the blade carries the "SawTrap"
// volume.
#include "platform/core/Component.h"

namespace ash {

class AudioSource;

class SmallSawTrap : public Component {
  public:
    float Timer = 4;
    Ref<AudioSource> activeSawSound;
    float _time = 0;
    bool _inLevel = false;

    void Start() override;
    void Update() override;

    void SetTimer();
    void Refresh();
    void PlayActiveSound();
    void PlayPassiveSound();

  private:
    float Interval();
    bool reported_ = false;
};

}  // namespace ash
