#pragma once
// A door that a monitor opens: it queues its opening clip and stays open; nothing closes it.
// Monitors find it by the identifier on the same object.
#include "platform/core/CallList.h"
#include "platform/core/Component.h"
#include "platform/core/Coroutine.h"

#include <string>

namespace ash {

class OpenCloseDoor : public Component {
  public:
    bool opened = false;
    std::string OpenAnimation = "Open";
    CallList openEvent;

    void OpenDoor();

  private:
    // Once the door stands open the way through it is walkable: the navigation mesh is rebuilt.
    Task OpenTheWay(float after);
};

}  // namespace ash
