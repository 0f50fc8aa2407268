#pragma once
// An enemy's footfalls: one step sound each time it has walked `stride` metres, from the enemy itself
// (so it is heard from where it walks), and none once it is dead.
#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace ash {

class EnemySteps : public Component {
  public:
    AudioClipRef clip;
    float stride = 1.4f;  // metres between steps
    float volume = 0.6f;

    void Start() override;
    void Update() override;

  private:
    Vec3 last_{0, 0, 0};
    float walked_ = 0;
};

}  // namespace ash
