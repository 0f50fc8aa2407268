#pragma once
// The main menu: the opening behind a black cover with its music, the panels (children of this
// object shown and hidden by name), and the ways into a game: new game (difficulty, camera mode,
// control layout), continue, load, the extra menu once the campaign was finished, achievements,
// settings, credits, links and quit. The scene also holds a fresh game-state record and its own
// loading screen.
#include "platform/audio/AudioClip.h"
#include "platform/core/Coroutine.h"
#include "platform/core/SingleInstance.h"

#include <cstdint>
#include <string>

namespace ash {

class AchievementsWindow;
class AudioSource;
class GameSettings;
class LoadingTips;
class Provider;

class MainMenu : public SingleInstance<MainMenu> {
  public:
    static constexpr const char* kTypeName = "MainMenu";
    static constexpr const char* kFirstLevel = "Level1New";
    // Played while the campaign's first level is not built yet.
    static constexpr const char* kFallbackFirstLevel = "DemonstrationLevel";
    // The level that shows every power, turret, trap and trigger; played on its own, outside the campaign.
    static constexpr const char* kDemonstrationLevel = "DemonstrationLevel";
    static constexpr float kOpeningSeconds = 3;

    Ref<GameObject> awakeBlackScreen;
    Ref<GameObject> music;
    Ref<AchievementsWindow> achievementsWindow;
    Ref<GameSettings> settingPanel;
    Ref<LoadingTips> loader;
    Ref<GameObject> cameraModeVideoPlayer;
    Ref<GameObject> developersCanvas;
    AudioClipRef startSound, clickSound;
    Ref<Provider> provider;
    int32_t diff = 0;
    // The maker's pages, opened in the system browser.
    std::string ourGamesUrl, facebookUrl, vkUrl;

    void Awake() override;
    void Start() override;

    // Panels.
    void ShowPanel(const std::string& name);
    void HidePanel(const std::string& name);
    bool PanelShown(const std::string& name) const;

    void ButtonNewGame();
    // The same questions as a new game, then the demonstration level instead of the campaign.
    void ButtonDemonstration();
    void ExtraMenuShowSelector();
    void ExtraMenuShowNewGame();
    void ExtraMenuClose();
    void SetDifficult(int32_t value);
    void ButtonCloseDifficult();
    void SetCameraMode(int32_t mode);
    void ButtonCloseCameraMode();
    void ButtonCloseInterfaceType();
    // The control layout chosen: starts the new game with it.
    void SetInterfaceType(const std::string& style);
    void ButtonContinueGame();
    void ButtonLoadGame();
    void ClickSingleLevels();
    void ButtonAchievements();
    void ButtonSettings();
    void ButtonDevelopers();
    void ButtonCloseDevelopers();
    void ButtonOurGames();
    void ButtonFacebook();
    void ButtonVK();
    void ButtonQuit();
    void NewGame(const std::string& interfaceStyle);
    void ToHub();
    void SendAnalyticFirstStart();
    // The scene New game loads: the campaign's first level, or the stand-in while it is missing.
    static std::string FirstLevelScene();

    bool openingDone() const { return openingDone_; }

  private:
    Task Opening();
    Task ApplyFrameRate();
    void ShowDifficultPanel();
    void Click();
    AudioSource* Source();
    bool openingDone_ = false;
    // The difficulty and camera questions lead into the demonstration level, not a new campaign.
    bool _demonstration = false;
};

}  // namespace ash
