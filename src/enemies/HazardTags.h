#pragma once
// The tags of hazard volumes and what one entry into each costs. Traps and turrets only move, time and
// show their volumes; the party that touches a volume reads its tag here and takes the damage itself.
// Each entry hurts once; staying inside does no further harm.
#include <optional>
#include <string_view>

namespace ash::hazard {

inline constexpr const char* kSawTrap = "SawTrap";
inline constexpr const char* kSmokeTrap = "SmokeTrap";
inline constexpr const char* kFireTrap = "FireTrap";
inline constexpr const char* kAcidTrap = "AcidTrap";
inline constexpr const char* kBreath = "Breath";
inline constexpr const char* kDeathTrigger = "DeathTrigger";
inline constexpr const char* kLaserTrap = "LaserTrap";  // the laser cannon's beam

struct TagDamage {
    const char* tag;
    float toPlayer;
    float toEnemy;  // 0: enemies are not hurt by it
};

// clang-format off
inline constexpr TagDamage kTagDamage[] = {
    {kSawTrap, 25, 5},  // enemies with noDamageFromSawTrap take none
    {kSmokeTrap, 25, 5},
    {kFireTrap, 80, 10},
    {kAcidTrap, 15, 0},
    {kBreath, 15, 0},
    {kDeathTrigger, 1000, 0},
    {kLaserTrap, 40, 0},
};
// clang-format on

// The entry for `tag`, or none when the tag is no hazard.
inline std::optional<TagDamage> DamageOfTag(std::string_view tag) {
    for (const TagDamage& d : kTagDamage)
        if (tag == d.tag) return d;
    return std::nullopt;
}

}  // namespace ash::hazard
