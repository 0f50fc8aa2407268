#pragma once
// The main menu's load panel "LoadGame": four buttons for slots 0..3; a press loads at once.
#include "platform/core/Component.h"
#include "state/SaveData.h"

#include <cstdint>
#include <string>
#include <vector>

namespace ash {

class Button;

class MainMenuLoadGame : public Component {
  public:
    std::vector<Ref<Button>> loadButtons;  // slots 0..3
    std::vector<LoadSlotData> datas;

    void OnEnable() override { Fill(); }
    void Fill();
    void LoadGame(int32_t slot);
    // Back to the menu's main panel.
    void HideWindow();
    std::string GetLevelTitle(int32_t slot) const;
};

}  // namespace ash
