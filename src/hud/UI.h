#pragma once
// The in-level HUD: every operation the rest of the game calls on it is declared here, so the
// player, enemies, items, triggers and windows build against one surface. Operations that the HUD
// does not draw yet do nothing (listed at the end of UI.cpp).
#include "platform/audio/AudioClip.h"
#include "platform/core/Math.h"
#include "platform/ui/Sprite.h"
#include "platform/core/SingleInstance.h"

#include <cstdint>
#include <string>

namespace ash {

class Image;
class Slider;
class ItemChest;
struct Achievement;

class UI : public SingleInstance<UI> {
  public:
    ~UI() override = default;
    static constexpr const char* kTypeName = "UI";

    // Controls of the layout in use ("Controller_AshvaleStyle" or "Controller_ClassicStyle").
    Ref<GameObject> controller;
    Ref<GameObject> mainShootButton;    // "ShootButton": clip and bag texts, clip gauge
    Ref<GameObject> secondShootButton;  // "ShootButton2"
    Ref<GameObject> psiButton;
    Ref<GameObject> runButton;
    Ref<Slider> reloadSlider;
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
    // The chest whose choice window is open; null once it closes.
    Ref<ItemChest> currChest;
    bool itemSelectorOpen = false;
    bool menuOpen = false;

    void Update() override;

    // Takes the controls of `layout`, replacing any bound before.
    virtual void BindController(GameObject* layout);

    // Fire buttons and reload.
    virtual void ShootButtonDown();
    virtual void ShootButtonUp();
    virtual void ReloadButton();
    virtual void SetShootButtonsInteractable(bool usable);
    virtual void ShowReloadingSlider(float speed, float clipLength);
    virtual void HideReloadingSlider();
    virtual void UpdateMainShootButtonInfo(int32_t currAmmo, int32_t clipAmmo);

    // Aim marker.
    virtual void AimToRed();
    virtual void AimToWhite();

    // Weapon inventory: one visible button per owned firearm.
    virtual void ChangeWeapon(std::string name);
    virtual void UpdateInventory();
    virtual void ShowWeaponSwitchButtons();
    virtual void ShowInventoryButton();

    // Vitals and offers.
    virtual void UpdateHealthBar(float hp, float maxHp);
    virtual void UpdateEnergyBar(float mp, float maxMp);
    virtual void UpdateArmorBar(float armor, float maxArmor);
    virtual void PsiButtonEnable();
    virtual void PsiButtonDisable();
    virtual void ShowHitFX();
    virtual void ShowBonusHealthButton();
    virtual void ShowBonusAmmoButton();
    virtual void HideBonusAmmoButton();
    virtual void ShowResurrectPanel();
    virtual void ShowDeathPanel();

    // Notices: one text as given (already localized), or one of six by the current language.
    virtual void ShowNotification(std::string text);
    virtual void ShowNotification(std::string ruText, std::string engText, std::string gerText,
                                  std::string fraText, std::string spaText, std::string korText);
    virtual void ShowPickupNotification(Sprite icon, Color color, std::string count);
    virtual void ShowUnblockedAchievementNotification(const Achievement& achievement);

    // Chest choice window.
    virtual void ShowItemSelector(ItemChest* chest);
    virtual void TakeBothItems();
    virtual void HideItemSelector();

    // Run button.
    virtual void EnableRun();
    virtual void DisableRun();

    // Saving and loading from inside a level; the checkpoint saves through ButtonSaveGame too.
    virtual void ButtonSaveGame(int32_t slot);
    virtual void ButtonLoadGame(int32_t slot);
    virtual void ButtonGoToMainMenu();

    // Windows opened from the HUD.
    virtual void ShowUpgradeWindow();
    virtual void ShowSuppliesWindow();
    virtual void HideHealthBonusButton();

    // The end of a level: the win panel, its Continue, and the commit of the results. The bonuses
    // are awarded and the results committed once per level, however often the controls are pressed.
    virtual void LevelComplete();
    virtual void WinPanelClickContinue();
    virtual void EndLevel();
    bool _levelBonusAwarded = false;
    bool _levelLeft = false;
    bool _levelCommitted = false;

    // Gamepad entries.
    virtual void TakeItem(int32_t index);
    virtual void ClickOnRunButton();
    virtual void UsePsi();
    virtual void OpenMenu();
    virtual void ContinueGame();
};

}  // namespace ash
