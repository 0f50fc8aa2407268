#pragma once
// The in-level HUD as the player reports to it. Fire buttons, reload gauge, aim marker and weapon
// inventory work; the vitals gauges, hit flash, bonus offers, death and resurrection panels, item
// selector, run, PSI and menu operations do nothing yet (no HUD draws them so far).
#include "platform/core/Math.h"
#include "platform/core/SingleInstance.h"

#include <cstdint>
#include <string>

namespace ash {

class Image;
class Slider;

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
    // What a projectile leaves where it lands (a template name).
    std::string energyShotHitFX;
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

    // Gamepad entries.
    virtual void TakeItem(int32_t index);
    virtual void ClickOnRunButton();
    virtual void UsePsi();
    virtual void OpenMenu();
    virtual void ContinueGame();
};

}  // namespace ash
