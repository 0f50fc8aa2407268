#include "world/OpenCloseDoor.h"

#include "platform/animation/Animation.h"
#include "platform/core/FieldTraitsJson.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Registry.h"

namespace ash {

void OpenCloseDoor::OpenDoor() {
    opened = true;
    if (auto* anim = GetComponent<Animation>()) {
        if (!anim->PlayQueued(OpenAnimation))
            Log::Warn("[OpenCloseDoor] {}: no clip \"{}\" to open with", gameObject().Path(), OpenAnimation);
    } else {
        Log::Warn("[OpenCloseDoor] {}: no animation to open with", gameObject().Path());
    }
    openEvent.Run(this);
}

ASH_REGISTER(OpenCloseDoor, Component) {
    t.Field("opened", &OpenCloseDoor::opened, kRuntime);
    t.Field("OpenAnimation", &OpenCloseDoor::OpenAnimation);
    t.Field("openEvent", &OpenCloseDoor::openEvent);
    t.Method("OpenDoor", &OpenCloseDoor::OpenDoor);
}

}  // namespace ash
