#pragma once
// The load window of levels (also opened from the death panel): four buttons for slots 0..3, each
// usable only when its slot holds a save; every load asks first.
#include "platform/core/Component.h"
#include "state/SaveData.h"

#include <cstdint>
#include <string>
#include <vector>

namespace ash {

class Button;

class LoadGameWindow : public Component {
  public:
    std::vector<Ref<Button>> buttons;  // slots 0..3
    Ref<GameObject> confirmWindow;
    std::vector<LoadSlotData> datas;
    int32_t _loadSlot = -1;

    void ShowWindow();
    void HideWindow();
    void ShowConfirmWindow(int32_t slot);
    void Confirm();
    void CancelOverwrite();
    std::string GetLevelTitle(int32_t slot) const;

  private:
    void Fill();
};

}  // namespace ash
