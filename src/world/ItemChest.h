#pragma once
// A chest holding two items. Tapped from close by, it opens for good, plays its clip and sound and
// hands itself to the HUD's choice window, which copies item1, item2 or both at the player's feet.
// Its first child is the point the reach is measured from; its copy under "_MINI_MAP" opens with it.
#include "platform/core/CallList.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"

#include <cstdint>
#include <string>

namespace ash {

class MeshRenderer;

class ItemChest : public Component {
  public:
    static constexpr const char* kTag = "ItemsChest";
    static constexpr float kReach = 2.3f;

    std::string item1name, item2name;  // item templates under "items/"
    // The templates found at start; null when a name names none.
    const GameObject* item1 = nullptr;
    const GameObject* item2 = nullptr;
    Ref<MeshRenderer> shaderTwinkleGo1, shaderTwinkleGo2;
    Ref<GameObject> arrowIndicator;
    CallList EventAfterOpen;
    bool opened = false;
    Color color{1, 1, 1, 1};

    void Start() override;
    void Update() override;
    void OnMouseDown() override;

    // The tap: opens when in reach, closed and no choice window shows.
    void TryOpen();
    // A chest restored open from a save: the look and the after-open calls, no window, sound or items.
    void LoadProcess();
    void OpenChestOnMiniMap();
    // The choice window's take: a copy of item1 (0) or item2 (1) at the player's feet, where the
    // player's collider picks it up. Null, with nothing created, when that item has no template.
    GameObject* SpawnItem(int32_t index);

    // The template a chest item name stands for ("items/<name>"); empty for an empty name.
    static std::string TemplateName(const std::string& itemName);

  private:
    void ShowOpened();
    void SetTwinkle(const Color& c);
};

}  // namespace ash
