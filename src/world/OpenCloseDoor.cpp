/*
 * Opening queues the door's clip, runs the configured calls at once and leaves the navigation
 * rebake to a coroutine that waits for the clip's length. A missing Animation or clip is only
 * logged, so the calls and the rebake still happen.
 */
#include "world/OpenCloseDoor.h"

#include "platform/animation/Animation.h"
#include "platform/core/FieldTraitsJson.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Registry.h"
#include "platform/navigation/NavigationSystem.h"

namespace ash {

void OpenCloseDoor::OpenDoor() {
    opened = true;
    // Stays zero when no clip could be queued, so the rebake then comes about 0.1 seconds after
    // the call; a clip of 1.5 seconds puts it at about 1.6.
    float length = 0;
    if (auto* anim = GetComponent<Animation>()) {
        if (!anim->PlayQueued(OpenAnimation))
            Log::Warn("[OpenCloseDoor] {}: no clip \"{}\" to open with", gameObject().Path(), OpenAnimation);
        else if (const AnimationClip* clip = anim->GetClip(OpenAnimation))
            length = clip->length;
    } else {
        Log::Warn("[OpenCloseDoor] {}: no animation to open with", gameObject().Path());
    }
    openEvent.Run(this);
    StartCoroutine(OpenTheWay(length));
}

Task OpenCloseDoor::OpenTheWay(float after) {
    // The bake sees the door where the clip leaves it.
    co_await WaitForSeconds(after + 0.1f);
    if (NavigationSystem* nav = NavigationSystem::Current()) nav->RequestRebake();
}

ASH_REGISTER(OpenCloseDoor, Component) {
    t.Field("opened", &OpenCloseDoor::opened, kRuntime);
    t.Field("OpenAnimation", &OpenCloseDoor::OpenAnimation);
    t.Field("openEvent", &OpenCloseDoor::openEvent);
    t.Method("OpenDoor", &OpenCloseDoor::OpenDoor);
}

}  // namespace ash
