/*
 * Lists the supplies with their remaining allowance and turns a button press into one grant. Each
 * button passes its key to Request, which filters out spent or unneeded supplies, then
 * GetSuppliesReward makes the grant, plays a sound and refreshes the counts. The counters live in
 * Provider, so they are read afresh at each refresh and no copy is kept here.
 */
#include "progression/SuppliesWindow.h"

#include "flow/Vibration.h"
#include "hud/UI.h"
#include "localization/QARNLocalizator.h"
#include "platform/audio/Audio.h"
#include "platform/core/GameObject.h"
#include "platform/core/Registry.h"
#include "platform/device/Analytics.h"
#include "player/Player.h"
#include "progression/Supplies.h"
#include "progression/WindowText.h"
#include "state/Provider.h"
#include "platform/core/FieldTraitsJson.h"

namespace ash {

namespace {

// Ties a supplies key to its place under the window root and, for firearms that must be found
// first, to the player's ownership flag.
struct Entry {
    const char* ident;
    const char* path;
    bool Player::*ownedWeapon;  // null: always listed
};
const Entry kEntries[] = {
    {"HP", "StatusParent/BonusHealthButton", nullptr},
    {"MP", "StatusParent/BonusManaButton", nullptr},
    {"ARMOR", "StatusParent/BonusDefenceButton", nullptr},
    {"PISTOL", "AmmoParent/BonusPistolAmmo", nullptr},
    {"SHOTGUN", "AmmoParent/BonusShotgunAmmo", &Player::shotgun},
    {"RIFLE", "AmmoParent/BonusAutomatAmmo", &Player::automat},
};

}  // namespace

void SuppliesWindow::ShowWindow() {
    GameObject* root = window.get() ? window.get() : &gameObject();
    SetLabelAt(root, "Title", QARNLocalizator::Text(362));
    SetLabelAt(root, "ButtonClose/Text", QARNLocalizator::Text(228));
    // The counts are filled in before the window becomes visible, so it does not open with old
    // numbers.
    UpdateWindow();
    (window.get() ? *window : gameObject()).SetActive(true);
}

void SuppliesWindow::UpdateWindow() {
    Provider* p = Provider::InstanceOrNull();
    Player* pl = Player::InstanceOrNull();
    GameObject* root = window.get() ? window.get() : &gameObject();
    if (!p) return;
    for (const Entry& e : kEntries) {
        GameObject* entry = root->FindChild(e.path);
        const SupplyRule* rule = SupplyBySuppliesKey(e.ident);
        if (!entry || !rule) continue;
        // Without a player the entries with an ownership flag are hidden; entries with a null flag
        // keep whatever visibility they have.
        if (e.ownedWeapon) entry->SetActive(pl && pl->*(e.ownedWeapon));
        const int32_t left = p->*(rule->allowance);
        SetTextAt(entry, "_count", AllowanceText(*rule, left));
        // Allowances only fall within a level, so "LIMIT" never goes away again.
        if (left <= 0) SetShownAt(entry, "LIMIT", true);
    }
}

void SuppliesWindow::Request(const std::string& ident) {
    Provider* p = Provider::Instance();
    const SupplyRule* rule = SupplyBySuppliesKey(ident);
    // Tested before the need check, so a spent allowance does nothing at all instead of raising
    // the "no need" notice.
    if (!p || !rule || p->*(rule->allowance) <= 0) return;
    if (SupplyNotNeeded(*rule)) {
        if (GameObject* n = noNeedInform.get()) n->SetActive(true);
        return;
    }
    // The checks above cover the cases in which GrantSupply refuses (no provider, no player, no
    // allowance, no firearm), so the steps below treat the supply as given.
    GetSuppliesReward(ident);
    if (UI* ui = UI::InstanceOrNull()) {
        // The HUD offers its own buttons for these two kinds; once the supply is given here they
        // are taken down.
        if (ident == "HP") ui->HideHealthBonusButton();
        if (ident == "PISTOL") ui->HideBonusAmmoButton();
    }
    flow::VibrateShortly();
    Analytics::Report("Supplies", {{"Target", ident}});
}

void SuppliesWindow::ButtonRestoreHP() {
    Request("HP");
}
void SuppliesWindow::ButtonRestoreMP() {
    Request("MP");
}
void SuppliesWindow::ButtonRestoreARMOR() {
    Request("ARMOR");
}
void SuppliesWindow::ButtonRestorePISTOL() {
    Request("PISTOL");
}
void SuppliesWindow::ButtonRestoreSHOTGUN() {
    Request("SHOTGUN");
}
void SuppliesWindow::ButtonRestoreRIFLE() {
    Request("RIFLE");
}

// Also registered by name, so it can run without Request. It then skips the need check, the
// vibration and the analytics report, but GrantSupply still enforces the allowance.
void SuppliesWindow::GetSuppliesReward(std::string ident) {
    const SupplyRule* rule = SupplyBySuppliesKey(ident);
    if (!rule || !GrantSupply(*rule)) return;
    // Ammunition kinds have no clip here and stay silent.
    const AudioClipRef* sound = rule->kind == SupplyKind::Health   ? &hpSound
                                : rule->kind == SupplyKind::Energy ? &mpSound
                                : rule->kind == SupplyKind::Armor  ? &armorSound
                                                                   : nullptr;
    // The grant has succeeded, which requires a player, so pl is used without a null test.
    if (Player* pl = Player::InstanceOrNull(); sound && *sound)
        if (AudioSource* src = pl->audioSource.get()) src->PlayOneShot(*sound);
    // The window the HUD holds is the one on screen.
    UI* ui = UI::InstanceOrNull();
    // If there is no HUD, no such child or no component on it, this instance is refreshed instead.
    GameObject* held = ui ? ui->gameObject().FindChild("SuppliesWindow") : nullptr;
    SuppliesWindow* shown = held ? held->GetComponent<SuppliesWindow>() : nullptr;
    (shown ? shown : this)->UpdateWindow();
}

void SuppliesWindow::HideWindow() {
    // The notice is a separate object, so it is hidden on its own; otherwise it could still be up
    // at the next opening.
    if (GameObject* n = noNeedInform.get()) n->SetActive(false);
    (window.get() ? *window : gameObject()).SetActive(false);
    flow::VibrateShortly();
}

// Request is not registered: by name, it is reached through the six button methods.
ASH_REGISTER(SuppliesWindow, Component) {
    t.Field("noNeedInform", &SuppliesWindow::noNeedInform);
    t.Field("window", &SuppliesWindow::window);
    t.Field("hpSound", &SuppliesWindow::hpSound);
    t.Field("mpSound", &SuppliesWindow::mpSound);
    t.Field("armorSound", &SuppliesWindow::armorSound);
    t.Method("ShowWindow", &SuppliesWindow::ShowWindow);
    t.Method("UpdateWindow", &SuppliesWindow::UpdateWindow);
    t.Method("ButtonRestoreHP", &SuppliesWindow::ButtonRestoreHP);
    t.Method("ButtonRestoreMP", &SuppliesWindow::ButtonRestoreMP);
    t.Method("ButtonRestoreARMOR", &SuppliesWindow::ButtonRestoreARMOR);
    t.Method("ButtonRestorePISTOL", &SuppliesWindow::ButtonRestorePISTOL);
    t.Method("ButtonRestoreSHOTGUN", &SuppliesWindow::ButtonRestoreSHOTGUN);
    t.Method("ButtonRestoreRIFLE", &SuppliesWindow::ButtonRestoreRIFLE);
    t.Method("GetSuppliesReward", &SuppliesWindow::GetSuppliesReward);
    t.Method("HideWindow", &SuppliesWindow::HideWindow);
}

}  // namespace ash
