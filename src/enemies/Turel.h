#pragma once
// Base of the switchable turrets. Turrets have no health: only the level switches them off, through
// configured calls to DisableTurel, which every kind answers in its own way. In a scene without the
// level engine (the editor's) turrets stay inert.
#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"

namespace ash {

class Turel : public Component {
  public:
    bool working = true;
    AudioClipRef deactivateSound;
    bool _inLevel = false;

    void Start() override;
    virtual void DisableTurel() {}

  protected:
    void PlayDeactivateSound();
};

}  // namespace ash
