/*
 * Finds supply rules by the keys of two windows and grants them against per-level counters kept in
 * Provider. A request looks up its rule, asks SupplyNotNeeded, then calls GrantSupply, which
 * changes the player and lowers the counter. The table drives both steps: a pointer to member
 * selects the counter and a weapon name selects the firearm. GrantSupply does not test for need,
 * so a caller that skips SupplyNotNeeded can spend a unit on a full vital or bag.
 */
#include "progression/Supplies.h"

#include "hud/UI.h"
#include "localization/QARNLocalizator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "player/Handgun.h"
#include "player/Player.h"
#include "state/Provider.h"

#include <array>

namespace ash {

namespace {

constexpr int kAllowanceLabel = 11;

// The two shotguns share one bag that each mirrors into the other, so the shotgun's rounds go in once.
const std::array<SupplyRule, 8> kRules{{
    {SupplyKind::Health, "hp", "HP", &Provider::healthBonusLimit, 5, nullptr, 30},
    {SupplyKind::Energy, "mp", "MP", &Provider::manaBonusLimit, 5, nullptr, 10},
    {SupplyKind::Armor, "armor", "ARMOR", &Provider::armorBonusLimit, 4, nullptr, 25},
    {SupplyKind::PistolAmmo, "pistol", "PISTOL", &Provider::ammoBonusLimit, 7, "Handgun", 15},
    {SupplyKind::ShotgunAmmo, "shotgun", "SHOTGUN", &Provider::shotgunAmmoBonusLimit, 4, "Shotgun", 6},
    {SupplyKind::AutomatAmmo, "automat", "RIFLE", &Provider::rifleAmmoBonusLimit, 4, "Automat", 25},
    {SupplyKind::PlasmerAmmo, "plasmer", nullptr, &Provider::plasmerAmmoBonusLimit, 4, "Plasmer", 13},
    {SupplyKind::QuasarAmmo, "quasar", nullptr, &Provider::quasarAmmoBonusLimit, 3, "Quasar", 2},
}};

void Flash(const char* name) {
    if (UI* ui = UI::InstanceOrNull())
        if (GameObject* fx = ui->gameObject().FindChild(name)) fx->SetActive(true);
}

}  // namespace

const SupplyRule* SupplyByUpgradeKey(std::string_view key) {
    for (const SupplyRule& r : kRules)
        if (key == r.upgradeKey) return &r;
    return nullptr;
}

// Two rows have a null suppliesKey, so the null test must come before the comparison; those rows
// can be found only by their upgrade key.
const SupplyRule* SupplyBySuppliesKey(std::string_view key) {
    for (const SupplyRule& r : kRules)
        if (r.suppliesKey && key == r.suppliesKey) return &r;
    return nullptr;
}

bool SupplyNotNeeded(const SupplyRule& rule) {
    Player* p = Player::InstanceOrNull();
    // With no player there is nothing to fill, and answering true stops a request before it
    // reaches the grant.
    if (!p) return true;
    switch (rule.kind) {
        case SupplyKind::Health:
            return p->hp >= p->maxHp;
        case SupplyKind::Energy:
            return p->mp >= p->maxMp;
        case SupplyKind::Armor:
            return p->armor >= p->maxArmor;
        default: {
            Handgun* h = p->WeaponComponent(rule.weapon);
            return !h || h->bagAmmo >= h->maxAmmo;
        }
    }
}

bool GrantSupply(const SupplyRule& rule) {
    Provider* provider = Provider::Instance();
    Player* p = Player::Instance();
    if (!provider || !p) return false;
    // A reference, so the decrement at the end changes the Provider's own counter.
    int32_t& left = provider->*rule.allowance;
    if (left <= 0) return false;
    switch (rule.kind) {
        case SupplyKind::Health:
            p->ChangeHealth(rule.amount);
            Flash("HP_FX");
            break;
        case SupplyKind::Energy:
            p->ChangeEnergy(rule.amount);
            Flash("MP_FX");
            break;
        case SupplyKind::Armor:
            p->ChangeArmor(rule.amount);
            break;
        default: {
            Handgun* h = p->WeaponComponent(rule.weapon);
            // Leaving here skips the decrement, so a missing firearm costs no allowance.
            if (!h) {
                Log::Error("[Supplies] the player has no firearm \"{}\" to fill", rule.weapon);
                return false;
            }
            h->AddAmmo(static_cast<int32_t>(rule.amount));
        }
    }
    --left;
    return true;
}

// The total comes from the table and not from Provider, so a changed allowance needs perLevel
// changed with it.
std::string AllowanceText(const SupplyRule& rule, int32_t remaining) {
    return QARNLocalizator::Text(kAllowanceLabel) + ": " + std::to_string(remaining) + "/" +
           std::to_string(rule.perLevel);
}

}  // namespace ash
