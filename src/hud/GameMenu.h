#pragma once
// The in-game menu on the HUD's "MenuWindow": save, load, achievements, the layout editor, leaving
// for the main menu behind a confirmation, and the clock. While it is open the game is paused and
// the touch inputs are dropped, so nothing moves or turns behind it.
#include "platform/core/Component.h"

namespace ash {

class Button;
class Text;

class GameMenu : public Component {
  public:
    static constexpr const char* kTypeName = "GameMenu";
    Ref<GameObject> confirmPanel;
    Ref<Button> confirmButton;
    Ref<Text> confirmText;
    Ref<GameObject> pingText;
    Ref<Text> systemTimeText;
    Ref<Text> batteryText;

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    void CloseGameMenu();
    void ContinueGame();
    void QuitTheGame();
    void ButtonSaveGame();
    void ButtonLoadGame();
    void ButtonSettings();
    void ButtonAchievements();
    void ButtonEditInterface();
    void ButtonInMenu();
    // The menu's brightness slider: remembered, and the level's ambient light follows at once.
    void SetBrightness(float value);

    // The confirmation's question in the current language.
    static std::string ConfirmQuestion();

  private:
    void OpenWindow(const char* path, const char* component, const char* operation);
    bool paused_ = false;
};

}  // namespace ash
