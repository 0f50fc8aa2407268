#pragma once
// The save window of levels and of the hub: three buttons for the manual slots 1..3; a slot that
// already holds a save asks before it is overwritten.
//
// Every slot button of the three slot windows has the same parts: child 1 the summary block (shown
// when the slot holds a save), child 2 the empty-slot label, and in the summary block the texts
// "Info/Name", "Info/Date", "Info/HealthSegment/Count", "Info/ArmorSegment/Count" and
// "Info/EnergySegment/Count".
#include "platform/core/Component.h"
#include "state/SaveData.h"

#include <cstdint>
#include <string>
#include <vector>

namespace ash {

class Button;

namespace slots {
// A slot's title: its level title unless that is "none", then the level's display name.
std::string GetLevelTitle(const LoadSlotData& d);
// Shows a slot's summary on its button, or the empty-slot label.
void FillSlotButton(GameObject& button, const LoadSlotData& d);
// The four summaries, or four empty ones without a game state.
std::vector<LoadSlotData> ReadSummaries();
}  // namespace slots

class SaveGameWindow : public Component {
  public:
    std::vector<Ref<Button>> buttons;  // slots 1, 2, 3
    Ref<GameObject> confirmWindow;
    std::vector<LoadSlotData> datas;
    int32_t overwriteSlot = -1;

    void ShowWindow();
    void HideWindow();
    void SaveGame(int32_t slot);
    void Confirm();
    void CancelOverwrite();
    std::string GetLevelTitle(int32_t slot) const;

  private:
    void Fill();
    // Into the slot through the HUD when there is one (it also restarts the save reminder), through
    // the game state otherwise (the hub has no HUD).
    bool Write(int32_t slot, bool throughHud);
};

}  // namespace ash
