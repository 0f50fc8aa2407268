#pragma once
// The in-level HUD: gauges, fire buttons, reload gauge, aim marker, weapon inventory, panels and
// notices. The player binds the controls of the layout in use and reports to it through these
// operations.
#include "platform/core/Math.h"
#include "platform/core/SingleInstance.h"

#include <cstdint>
#include <string>

namespace ash {

class Image;
class Slider;

class UI : public SingleInstance<UI> {
  public:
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

    // Takes the controls of `layout`, replacing any bound before.
    void BindController(GameObject* layout);

    // Fire buttons and reload.
    void ShootButtonDown();
    void ShootButtonUp();
    void ReloadButton();
    void SetShootButtonsInteractable(bool usable);
    void ShowReloadingSlider(float speed, float clipLength);
    void HideReloadingSlider();
    void UpdateMainShootButtonInfo(int32_t currAmmo, int32_t clipAmmo);

    // Aim marker.
    void AimToRed();
    void AimToWhite();

    // Weapon inventory: one visible button per owned firearm.
    void ChangeWeapon(std::string name);
    void UpdateInventory();
    void ShowWeaponSwitchButtons();

    // Vitals and offers.
    void UpdateHealthBar(float hp, float maxHp);
    void UpdateEnergyBar(float mp, float maxMp);
    void UpdateArmorBar(float armor, float maxArmor);
    void PsiButtonEnable();
    void PsiButtonDisable();
    void ShowHitFX();
    void ShowBonusHealthButton();
    void ShowBonusAmmoButton();
    void HideBonusAmmoButton();
    void ShowResurrectPanel();
    void ShowDeathPanel();

    // Gamepad entries.
    void TakeItem(int32_t index);
    void ClickOnRunButton();
    void UsePsi();
    void OpenMenu();
    void ContinueGame();
};

}  // namespace ash
