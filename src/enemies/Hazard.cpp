#include "enemies/Hazard.h"

#include "platform/animation/Animation.h"

namespace ash {

void RestartClip(Animation* animation, const std::string& clip) {
    if (!animation) return;
    animation->Stop();
    // A missing clip is reported once by the animation itself.
    animation->Play(clip);
}

}  // namespace ash
