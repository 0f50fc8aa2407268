#pragma once
// The in-level HUD: every operation the rest of the game calls on it is declared here, so the
// player, enemies, items, triggers and windows build against one surface.
#include "platform/audio/AudioClip.h"
#include "platform/core/Math.h"
#include "platform/core/Signal.h"
#include "platform/core/SingleInstance.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Sprite.h"

#include <cstdint>
#include <string>

namespace ash {

class Image;
class Slider;
class Text;
class Toggle;
class ItemChest;
class MapCamera;
class FirstPersonController;
class Joystick;
class ViewTouchPanel;
struct Achievement;

class UI : public SingleInstance<UI> {
  public:
    ~UI() override = default;
    static constexpr const char* kTypeName = "UI";
    // The per-level allowances the rescue labels count down from.
    static constexpr int kResurrectAllowance = 2, kHealthAllowance = 5, kAmmoAllowance = 7;
    static constexpr float kResurrectSeconds = 3;

    // Vitals gauges (0..1 except stamina, which runs up to the controller's maximum).
    Ref<Slider> healthBar, energyBar, armorBar, staminaBar;
    // Controls of the layout in use ("Controller_AshvaleStyle" or "Controller_ClassicStyle").
    Ref<GameObject> controller;
    Ref<GameObject> mainShootButton;    // "ShootButton": clip and bag texts, clip gauge
    Ref<GameObject> secondShootButton;  // "ShootButton2"
    Ref<GameObject> psiButton;
    Ref<GameObject> runButton;
    Ref<Slider> reloadSlider;
    // Touch controls (the sticks and the look panel are shared by both layouts).
    Ref<Joystick> moveJoystick, floatingMoveJoystick;
    Ref<ViewTouchPanel> viewTouchField;
    // Windows and panels.
    Ref<GameObject> menuWindow;
    Ref<GameObject> itemSelectorWindow;
    Ref<GameObject> notificationPanel, achievementNotificationContainer, pickupNotificationPanel;
    std::string notificationFab, unblockedAchievementNotificationFab, pickupNotificationFab;
    Ref<GameObject> mapUI;
    Ref<Toggle> autoHeightMapToggle;
    Ref<Slider> mapHeightSlider;
    Ref<MapCamera> mapCameraObj;
    Ref<GameObject> player;
    Ref<FirstPersonController> playerController;
    // The aim marker shown (a child of "AIM").
    Ref<Image> activeAim;
    // Shared effects that enemies and powers take from the HUD (template names and sounds).
    std::string soulDeathFX, magicFX, bloodFx;
    AudioClipRef bloodSound;
    std::string energyShotFab;
    std::string energyShotHitFX;  // what a projectile leaves where it lands
    AudioClipRef energyShotCastSound, energyShotHitSound;
    std::string breakMindFab;
    AudioClipRef breakMindCastSound;
    std::string hellfireFab;
    AudioClipRef hellfireCastSound;
    AudioClipRef menuButtonSound, hideWindowSound;
    // Notices other components switch on and off.
    Ref<GameObject> winNotification;
    Ref<GameObject> checkpointNotification;
    Ref<GameObject> secretAlarmNotification;
    // The chest whose choice window is open; null once it closes, so a late take cannot copy twice.
    Ref<ItemChest> currChest;
    bool itemSelectorOpen = false;
    bool menuOpen = false;
    // While set the gamepad fire key is ignored.
    bool mouseOnUI = false;
    float _reloadSpeed = 1;
    bool _reloading = false;
    Color fullAmmoColor{0.22f, 0.85f, 1, 0.8f};
    Color emptyAmmoColor{1, 0, 0, 0.8f};
    bool _resurrectTimerWork = false;
    float _resurrectTimer = kResurrectSeconds;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // Takes the controls of `layout`, replacing any bound before.
    virtual void BindController(GameObject* layout);

    // Fire buttons and reload.
    virtual void ShootButtonDown();
    virtual void ShootButtonUp();
    virtual void ShootButtonDownSecond();
    virtual void ShootButtonUpSecond();
    virtual void ShootButton();
    // A finger that pressed a fire button turns the view while it drags.
    virtual void ShootButtonDrag(PointerEventData& data);
    virtual void ReloadButton();
    virtual void SetShootButtonsInteractable(bool usable);
    virtual void ShowReloadingSlider(float speed, float clipLength);
    virtual void HideReloadingSlider();
    virtual void UpdateMainShootButtonInfo(int32_t currAmmo, int32_t clipAmmo);
    // The clip gauge's colour for a fill fraction: empty red to full light blue.
    Color AmmoColor(float fraction) const;

    // Aim marker.
    virtual void AimToRed();
    virtual void AimToWhite();

    // Weapon inventory: one visible button per owned firearm.
    virtual void ChangeWeapon(std::string name);
    virtual void ChangePSI(std::string name);
    virtual void ShowInventory();
    virtual void UpdateInventory();
    virtual void ShowWeaponSwitchButtons();
    virtual void ShowInventoryButton();
    virtual void ButtonNextWeapon();
    virtual void ButtonPreviousWeapon();
    virtual void RotateButton();

    // Vitals and offers.
    virtual void UpdateHealthBar(float hp, float maxHp);
    virtual void UpdateEnergyBar(float mp, float maxMp);
    virtual void UpdateArmorBar(float armor, float maxArmor);
    virtual void PsiButtonEnable();
    virtual void PsiButtonDisable();
    virtual void PsiButton();
    virtual void ShowHitFX();
    virtual void ShowBonusHealthButton();
    virtual void HideHealthBonusButton();
    virtual void ClickBonusHealthButton();
    virtual void ShowBonusAmmoButton();
    virtual void HideBonusAmmoButton();
    virtual void ClickBonusAmmoButton();
    // Resurrection offer: the panel, the choice, the real-time 3-2-1 and the return.
    virtual void ShowResurrectPanel();
    virtual void ResurrectPanelClickContinue();
    virtual void ResurrectPanelStartTimer();
    virtual void ResurrectPanelRESURRECT();
    virtual void ResurrectPanelClickDeath();
    // Death panel and its choices.
    virtual void ShowDeathPanel();
    virtual void DeathPanelLoadFromCheckpoint();
    virtual void DeathPanelLoadFromLastSave();
    virtual void DeathPanelGoToMainMenu();
    // "<label 11>: N/D", the allowance label of the rescue buttons.
    static std::string AllowanceLabel(int32_t left, int32_t of);

    // Notices: one text as given (already localized), or one of six by the current language.
    virtual void ShowNotification(std::string text);
    virtual void ShowNotification(std::string ruText, std::string engText, std::string gerText,
                                  std::string fraText, std::string spaText, std::string korText);
    virtual void ShowPickupNotification(Sprite icon, Color color, std::string count);
    virtual void ShowUnblockedAchievementNotification(const Achievement& achievement);
    // The text of the six the current language shows (empty German/French/Korean/Spanish: English).
    static std::string ChooseText(const std::string& ruText, const std::string& engText,
                                  const std::string& gerText, const std::string& fraText,
                                  const std::string& spaText, const std::string& korText);

    // Chest choice window.
    virtual void ShowItemSelector(ItemChest* chest);
    virtual void TakeItem(int32_t index);
    virtual void TakeBothItems();
    virtual void HideItemSelector();

    // Level map view.
    virtual void StartMapTransition();
    virtual void ShowMap();
    virtual void HideMap();
    virtual void CameraMapOnPlayer();
    virtual void ToggleAutoHeightMap();
    virtual void MapHeightSliderChangeValue();

    // Run button.
    virtual void EnableRun();
    virtual void DisableRun();
    virtual void ClickOnRunButton();

    // Saving and loading from inside a level; the checkpoint saves through ButtonSaveGame too.
    virtual void ButtonSaveGame(int32_t slot);
    virtual void ButtonLoadGame(int32_t slot);
    virtual void ButtonGoToMainMenu();

    // Windows opened from the HUD.
    virtual void StartUpgradeWindowTransition();
    virtual void ShowUpgradeWindow();
    virtual void ShowSuppliesWindow();
    // The in-game menu: opens or closes it; the save shortcut opens the save window through it.
    virtual void ShowGameMenu();
    virtual void MenuButtonSave();
    virtual void ContinueGame();
    // Hides the firearms in hand and the HUD (cut-scenes).
    virtual void DisableUI();

    // Direct scene shortcuts: "Level" + the typed digits, when that names a scene of the build list.
    virtual void SelectLevel();
    virtual void SelectDemoLevel();
    // The scene "Level<digits>" of the build list, or empty for anything else.
    static std::string LevelSceneFor(const std::string& typed);

    // The end of a level: the win panel, its Continue, and the commit of the results. The bonuses
    // are awarded and the results committed once per level, however often the controls are pressed.
    virtual void LevelComplete();
    virtual void WinPanelClickContinue();
    virtual void EndLevel();
    bool _levelBonusAwarded = false;
    bool _levelLeft = false;
    bool _levelCommitted = false;

    // Gamepad entries.
    virtual void UsePsi();

  private:
    GameObject* Child(const char* path) const;
    void SetChildText(const char* path, const std::string& text) const;
    void SetChildActive(const char* path, bool active) const;
    void TickResurrection();
    void TickStamina();
    Connection noticeConnection_;
};

}  // namespace ash
