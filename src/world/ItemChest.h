#pragma once
// A chest holding two items; opened by a tap, it hands itself to the HUD's choice window, which
// copies item1, item2 or both at the player's feet.
#include "platform/core/CallList.h"
#include "platform/core/Component.h"

#include <string>

namespace ash {

class ItemChest : public Component {
  public:
    static constexpr const char* kTag = "ItemsChest";

    std::string item1name, item2name;
    // The item templates; null when a name names none.
    const GameObject* item1 = nullptr;
    const GameObject* item2 = nullptr;
    Ref<GameObject> arrowIndicator;
    CallList EventAfterOpen;
    bool opened = false;
};

}  // namespace ash
