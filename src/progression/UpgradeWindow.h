#pragma once
// The upgrade window of a level: Z points buy vitals, stamina and PSI steps, credits buy firearm steps
// along fixed ladders; it also restores vitals and gives bonus ammunition within the level's
// allowances, lends one firearm more damage for the level, and activates the weapons pack and infinite
// ammunition for the save. Every change goes into the game state and the live objects at once. Game
// time stops while the window is open.
#include "platform/audio/AudioClip.h"
#include "platform/core/Math.h"
#include "platform/core/SingleInstance.h"

#include <cstdint>
#include <optional>
#include <string>

namespace ash {

class AudioSource;
class Slider;
class Text;
class Provider;

class UpgradeWindow : public SingleInstance<UpgradeWindow> {
  public:
    static constexpr const char* kTypeName = "UpgradeWindow";
    static constexpr const char* kFreeStepPref = "show_free_upgrade_window_step";

    Ref<Slider> hpSlider, mpSlider, armorSlider;
    Ref<Text> creditText, ZPointsText;
    Color categoryButtonColorActive{0.95f, 0.62f, 0.2f, 1};
    Color categoryButtonColorNoActive{0.16f, 0.18f, 0.24f, 1};
    Color categoryButtonColorActiveFill{1, 0.8f, 0.4f, 1};
    Color categoryButtonColorNoActiveFill{0.3f, 0.32f, 0.4f, 1};
    Ref<GameObject> noNeedInformer;
    Ref<GameObject> window;  // the part shown and hidden; empty: this object
    Ref<GameObject> statusPanel, statusRecoveryPanel, weaponsPanel, weaponsMenu, weaponFreeUpgradePanel,
        weaponPowerIncreasePanel, psiPanel, extrasPanel;
    AudioClipRef switchCategorySound, switchWeaponSound, creditBuySound, zPointBuySound;
    Ref<AudioSource> audioSource;
    std::string currWeapon = "Pistol";
    std::string methodForUpgrade, paramForWeaponUpgrade;
    std::string currCategory = "Status";

    // Opening and closing.
    void ShowWindow();
    void CompleteShowWindow();
    void CloseWindow();
    void SwitchCategory(std::string categoryName);

    // Status.
    void UpdateStatus();
    void UpdateCurrency();
    void UpdateStatusCategory();
    void UpdateStatusParam(GameObject* panel, std::string param);
    void UpdateStatusExtra();
    void UpgradeButtonStatus(std::string param);
    void StatusExtraButton(std::string param);
    void StatusRecoveryPanelClickRestore(std::string param);
    void ShowStatusRecoveryPanel();
    void UpdateStatusRecoveryPanel();
    void HideStatusRecoveryPanel();

    // Weapons.
    void UpdateWeaponsCategory();
    void UpdateWeaponMenu(std::string weapon);
    void UpdateWeaponPanel(std::string weapon);
    void SwitchWeapon(std::string weapon);
    void ButtonUpgradePistol(std::string param);
    void ButtonUpgradeShotgun(std::string param);
    void ButtonUpgradeAutomat(std::string param);
    void ButtonUpgradePlasmer(std::string param);
    void ButtonUpgradeQuasar(std::string param);
    void ApplyUpgradePistol(std::string param, bool freeUpgrade);
    void ApplyUpgradeShotgun(std::string param, bool freeUpgrade);
    void ApplyUpgradeAutomat(std::string param, bool freeUpgrade);
    void ApplyUpgradePlasmer(std::string param, bool freeUpgrade);
    void ApplyUpgradeQuasar(std::string param, bool freeUpgrade);
    bool CanShowFreeUpgradeWindow() const;
    void AddFreeUpgradeWindowStep();
    void ShowWeaponFreeUpgradeWindow(std::string upgradeMethodName, std::string param, int32_t price);
    void WeaponFreeUpgradeWindowClickCredit();
    void ApplyWeaponUpgradeFree();
    void WeaponExtraButton(std::string param);
    void GetSuppliesReward(std::string param);

    // The level's stronger firearm.
    void ShowWeaponPowerIncreasePanel();
    void UpdateWeaponPowerIncreasePanel();
    void SelectWeaponForPowerIncrease(std::string weapon);
    void ApplyWeaponIncrease(std::string weapon);
    void ClearWeaponIncrease();

    // PSI.
    void UpdatePsiCategory();
    void UpdatePsiParam(GameObject* panel, std::string psi);
    void UpgradeButtonPsi(std::string param);

    // Extras for the save.
    void UpdateExtrasCategory();
    void ReceivedWeaponsPack();
    void ReceivedInfinityAmmo();

    // The cost a button shows ("<panel>/.../Price"); none when the text is not a whole number.
    std::optional<int32_t> PriceAt(GameObject* button) const;

  private:
    GameObject& Window();
    void ButtonUpgrade(const std::string& weapon, const std::string& param);
    void ApplyUpgrade(const std::string& weapon, const std::string& param, bool freeUpgrade);
    void Restore(const std::string& param);
    void Play(const AudioClipRef& clip);
    void RefreshVitalsOnHud();
    void SaveToCheckpoint();
};

}  // namespace ash
