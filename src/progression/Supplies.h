#pragma once
// The per-level allowances that the supplies window, the upgrade window and the HUD's rescue buttons
// share: what each kind gives, how many a level allows, and the one grant they all go through.
#include <cstdint>
#include <string>
#include <string_view>

namespace ash {

class Provider;

enum class SupplyKind {
    Health,
    Energy,
    Armor,
    PistolAmmo,
    ShotgunAmmo,
    AutomatAmmo,
    PlasmerAmmo,
    QuasarAmmo
};

struct SupplyRule {
    SupplyKind kind;
    const char* upgradeKey;   // the upgrade window's request ("hp", "pistol", ...)
    const char* suppliesKey;  // the supplies window's identifier ("HP", "RIFLE", ...), or null
    int32_t Provider::*allowance;
    int32_t perLevel;
    const char* weapon;  // the firearm the ammunition goes to, or null for a vital
    float amount;        // health, energy (tenths), armour or rounds
};

const SupplyRule* SupplyByUpgradeKey(std::string_view key);
const SupplyRule* SupplyBySuppliesKey(std::string_view key);

// Whether the kind has nothing to give: the vital is at its maximum, or the bag is full.
bool SupplyNotNeeded(const SupplyRule& rule);
// Gives one supply and spends one unit of its allowance. An allowance at 0 gives nothing (false): no
// caller may take it below 0. The HUD flash of a vital is shown.
bool GrantSupply(const SupplyRule& rule);
// "<label 11>: 3/5" for an entry's "_count".
std::string AllowanceText(const SupplyRule& rule, int32_t remaining);

}  // namespace ash
