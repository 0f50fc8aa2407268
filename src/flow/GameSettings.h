#pragma once
// The settings window, in the main menu and (ThisIsLevelScene) in the in-game menu. Every row shows
// and changes one preference; inside a level a change also reaches the running player, camera and HUD
// at once. The window also repairs a broken save slot from its reserve copy (main menu only) and holds
// the choice of helper notifications.
//
// Layout contract (ui/SettingsWindow): each row button has a child "Text" for its caption; the aim
// row's first children are the markers 0..4; each slider's parent has a child "Label"; sub-windows
// "LanguageSelect", "QualityRenderWindow" (Button60..Button100, child 0 the check mark),
// "InterfaceStyle", "WarningFPS", "NoProccessorsCount" (child "Text"), "FixSaveWindow" (NoInGameMode,
// ConfirmWindow, SuccesfullWindow, FailedWindow with child "Text"), and the helper notifications panel
// (Content/SaveReminder ... each a two-item selector: off, on).
#include "platform/core/Component.h"

#include <cstdint>
#include <string>
#include <vector>

namespace ash {

class Slider;
class Button;

class GameSettings : public Component {
  public:
    static constexpr int kAimMarkers = 5;  // markers 0..4

    bool ThisIsLevelScene = false;
    Ref<GameObject> ButtonLanguage, ButtonVibration, ButtonViewField, ButtonRenderQuality, ButtonFPS,
        ButtonAutoFire, ButtonCamerMode, ButtonInterfaceStyle, ButtonAIM, ButtonFixSave, ButtonSmoothCamera,
        ButtonMobileNotifications;
    Ref<Slider> sensSlider, distanceSlider, musicSlider, soundSlider, brightnessSlider;
    Ref<GameObject> helperNotificationsPanel;
    std::vector<Ref<Button>> fixLoadButtons;  // slots 0..3

    void Awake() override;

    // The window itself.
    void ShowWindow();
    void HideWindow();
    bool IsOpen() const;

    void UpdateGameSettings();
    void ShowSelectLanguageWindow();
    void SetLanguage(const std::string& name);
    void SetVibration();
    void SetFPS();
    void Confirm60fps();
    void ButtonClickRenderQuaility();
    void RenderQualityWindowChangeQUALITY(int32_t value);
    void SetViewField();
    void SetAIM();
    void SwitchAutoFire();
    void SetCameraMode();
    void ShowInterfaceWindow();
    void SetInterfaceType(const std::string& style);
    void SetSmooth();
    void SetSensetivity();
    void SetDistanceView();
    void SetMusicVolume();
    void SetSoundVolume();
    void SetGameBrightness();
    void SetMobileNotifications();
    void ShowHelperNotificationsPanel();
    void HelperNotificationsSwitchSaveReminder();
    void HelperNotificationsSwitchWeaponsUpgrade();
    void HelperNotificationsSwitchHpIncrease();
    void HelperNotificationsSwitchMpIncrease();
    void HelperNotificationsSwitchArmorIncrease();
    void ShowFixSaveWindow();
    void ConfirmFixSaveFile(int32_t slot);
    // Closes a sub-window by name ("LanguageSelect", "FixSaveWindow", ...).
    void HideChild(const std::string& name);

  private:
    GameObject* Child(const std::string& path) const;
    void SetRowText(GameObject* row, const std::string& text);
    void SetSliderLabel(Slider* slider, int textId, float value);
    void ShowAimRow(int index);
    void ShowQualityMark();
    void SwitchHelper(const char* key, const char* selectorPath);
    void Buzz();
};

}  // namespace ash
