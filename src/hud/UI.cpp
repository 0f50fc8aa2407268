#include "hud/UI.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/FieldTraitsJson.h"
#include "platform/core/Registry.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Selectable.h"
#include "player/Player.h"
#include "player/Handgun.h"

namespace ash {

namespace {
Handgun* WeaponInHand() {
    Player* p = Player::InstanceOrNull();
    return p ? p->activeWeaponComponent.get() : nullptr;
}
void SetUsable(GameObject* go, bool usable) {
    if (!go) return;
    if (auto* b = go->GetComponent<Selectable>()) b->SetInteractable(usable);
}
}  // namespace

void UI::BindController(GameObject* layout) {
    controller = layout;
    auto child = [layout](const char* name) { return layout ? layout->FindChild(name) : nullptr; };
    mainShootButton = child("ShootButton");
    secondShootButton = child("ShootButton2");
    psiButton = child("PsiButton");
    runButton = child("RunButton");
    GameObject* slider = child("ReloadSlider");
    reloadSlider = slider ? slider->GetComponent<Slider>() : nullptr;
}

void UI::ShootButtonDown() {
    if (Handgun* h = WeaponInHand()) h->Shooting(true);
}

void UI::ShootButtonUp() {
    if (Handgun* h = WeaponInHand()) h->Shooting(false);
}

void UI::ReloadButton() {
    if (Handgun* h = WeaponInHand()) h->ReloadWeapon();
}

void UI::SetShootButtonsInteractable(bool usable) {
    SetUsable(mainShootButton.get(), usable);
    SetUsable(secondShootButton.get(), usable);
}

void UI::ShowReloadingSlider(float speed, float clipLength) {
    Slider* s = reloadSlider.get();
    if (!s) return;
    s->gameObject().SetActive(true);
    // The gauge runs for as long as the reload animation plays at this speed.
    s->SetMaxValue(speed > 0 ? clipLength / speed : clipLength);
    s->SetValueWithoutNotify(0);
}

void UI::Update() {
    if (Slider* s = reloadSlider.get(); s && s->gameObject().activeSelf())
        s->SetValueWithoutNotify(s->value() + Time::deltaTime());
}

void UI::HideReloadingSlider() {
    if (Slider* s = reloadSlider.get()) s->gameObject().SetActive(false);
}

void UI::UpdateMainShootButtonInfo(int32_t currAmmo, int32_t clipAmmo) {
    GameObject* b = mainShootButton.get();
    GameObject* gauge = b ? b->FindChild("ClipGauge") : nullptr;
    if (Image* img = gauge ? gauge->GetComponent<Image>() : nullptr)
        img->SetFillAmount(clipAmmo > 0 ? static_cast<float>(currAmmo) / static_cast<float>(clipAmmo) : 0.f);
}

void UI::AimToRed() {
    if (Image* a = activeAim.get()) a->SetColor(Color::Red());
}

void UI::AimToWhite() {
    if (Image* a = activeAim.get()) a->SetColor(Color::White());
}

void UI::ChangeWeapon(std::string name) {
    if (Player* p = Player::Instance()) p->ChangeWeapon(name);
}

void UI::UpdateInventory() {
    Player* p = Player::InstanceOrNull();
    GameObject* inv = gameObject().FindChild("WeaponInventory");
    if (!p || !inv) return;
    for (const char* name : Player::kWeaponNames) {
        if (GameObject* b = inv->FindChild(std::string("Button") + name)) b->SetActive(p->Owns(name));
        if (Handgun* h = p->WeaponComponent(name); h && p->Owns(name)) h->RefreshAmmoDisplay();
    }
}

void UI::ShowWeaponSwitchButtons() {
    for (const char* name : {"ButtonInventory", "ButtonWeaponNext", "ButtonWeaponPrevious"})
        if (GameObject* b = gameObject().FindChild(name)) b->SetActive(true);
}

void UI::ShowInventoryButton() {
    if (GameObject* b = gameObject().FindChild("ButtonInventory")) b->SetActive(true);
}

// Not built yet: these do nothing until the HUD draws its gauges, offers and panels.
void UI::UpdateHealthBar(float, float) {}
void UI::UpdateEnergyBar(float, float) {}
void UI::UpdateArmorBar(float, float) {}
void UI::PsiButtonEnable() {
    SetUsable(psiButton.get(), true);
}
void UI::PsiButtonDisable() {
    SetUsable(psiButton.get(), false);
}
void UI::ShowHitFX() {}
void UI::ShowBonusHealthButton() {}
void UI::ShowBonusAmmoButton() {}
void UI::HideBonusAmmoButton() {}
void UI::ShowResurrectPanel() {}
void UI::ShowDeathPanel() {}
void UI::TakeItem(int32_t) {}
void UI::ClickOnRunButton() {}
void UI::UsePsi() {}
void UI::OpenMenu() {}
void UI::ContinueGame() {}
void UI::ShowNotification(std::string) {}
void UI::ShowNotification(std::string, std::string, std::string, std::string, std::string, std::string) {}
void UI::ShowPickupNotification(Sprite, Color, std::string) {}
void UI::ShowUnblockedAchievementNotification(const Achievement&) {}
void UI::ShowItemSelector(ItemChest*) {}
void UI::TakeBothItems() {}
void UI::HideItemSelector() {}
void UI::EnableRun() {}
void UI::DisableRun() {}
void UI::ButtonSaveGame(int32_t) {}
void UI::ButtonLoadGame(int32_t) {}
void UI::ButtonGoToMainMenu() {}

ASH_REGISTER(UI, Component) {
    t.Field("controller", &UI::controller, kRuntime);
    t.Field("mainShootButton", &UI::mainShootButton, kRuntime);
    t.Field("secondShootButton", &UI::secondShootButton, kRuntime);
    t.Field("psiButton", &UI::psiButton, kRuntime);
    t.Field("runButton", &UI::runButton, kRuntime);
    t.Field("reloadSlider", &UI::reloadSlider, kRuntime);
    t.Field("activeAim", &UI::activeAim, kRuntime);
    t.Field("soulDeathFX", &UI::soulDeathFX);
    t.Field("magicFX", &UI::magicFX);
    t.Field("bloodFx", &UI::bloodFx);
    t.Field("bloodSound", &UI::bloodSound);
    t.Field("energyShotFab", &UI::energyShotFab);
    t.Field("energyShotHitFX", &UI::energyShotHitFX);
    t.Field("energyShotCastSound", &UI::energyShotCastSound);
    t.Field("energyShotHitSound", &UI::energyShotHitSound);
    t.Field("breakMindFab", &UI::breakMindFab);
    t.Field("breakMindCastSound", &UI::breakMindCastSound);
    t.Field("hellfireFab", &UI::hellfireFab);
    t.Field("hellfireCastSound", &UI::hellfireCastSound);
    t.Field("menuButtonSound", &UI::menuButtonSound);
    t.Field("hideWindowSound", &UI::hideWindowSound);
    t.Field("winNotification", &UI::winNotification);
    t.Field("checkpointNotification", &UI::checkpointNotification);
    t.Field("secretAlarmNotification", &UI::secretAlarmNotification);
    t.Field("itemSelectorOpen", &UI::itemSelectorOpen, kRuntime);
    t.Field("menuOpen", &UI::menuOpen, kRuntime);
    t.Method("ShootButtonDown", &UI::ShootButtonDown);
    t.Method("ShootButtonUp", &UI::ShootButtonUp);
    t.Method("ReloadButton", &UI::ReloadButton);
    t.Method("ChangeWeapon", &UI::ChangeWeapon);
    t.Method("UpdateInventory", &UI::UpdateInventory);
    t.Method("AimToRed", &UI::AimToRed);
    t.Method("AimToWhite", &UI::AimToWhite);
    t.Method("HideReloadingSlider", &UI::HideReloadingSlider);
    t.Method("TakeItem", &UI::TakeItem);
    t.Method("ClickOnRunButton", &UI::ClickOnRunButton);
    t.Field("_levelBonusAwarded", &UI::_levelBonusAwarded, kRuntime);
    t.Field("_levelLeft", &UI::_levelLeft, kRuntime);
    t.Field("_levelCommitted", &UI::_levelCommitted, kRuntime);
    t.Method("LevelComplete", &UI::LevelComplete);
    t.Method("WinPanelClickContinue", &UI::WinPanelClickContinue);
    t.Method("EndLevel", &UI::EndLevel);
    t.Method("ShowUpgradeWindow", &UI::ShowUpgradeWindow);
    t.Method("ShowSuppliesWindow", &UI::ShowSuppliesWindow);
    t.Method("HideHealthBonusButton", &UI::HideHealthBonusButton);
}

}  // namespace ash
