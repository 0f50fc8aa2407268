#include "enemies/Hazard.h"

#include "platform/animation/Animation.h"
#include "platform/core/GameObject.h"

namespace ash {

bool InPlayableLevel() {
    return GameObject::Find("_ENGINE_") != nullptr;
}

void RestartClip(Animation* animation, const std::string& clip) {
    if (!animation) return;
    animation->Stop();
    // A missing clip is reported once by the animation itself.
    animation->Play(clip);
}

}  // namespace ash
