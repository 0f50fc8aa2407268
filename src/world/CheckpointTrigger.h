#pragma once
// A volume that saves the game into the checkpoint slot the first time the player walks in. It stays
// used for the rest of the level, and a save keeps that.
#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"

namespace ash {

class CheckpointTrigger : public Component {
  public:
    AudioClipRef useSound;
    bool _used = false;

    void OnTriggerEnter(Collider& other) override;
};

}  // namespace ash
