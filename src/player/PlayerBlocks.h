#pragma once
// The five firearm blocks of the game state and the firearms they load. The two shotguns share the
// shotgun block; the pistol is always owned.
#include "state/Provider.h"

#include <array>
#include <cstdint>

namespace ash {

struct WeaponBlock {
    const char* weapon;     // the firearm under "_weapon" that keeps the block's counters
    const char* twin;       // the firearm sharing the block, or null
    const char* saved;      // the prefix of its attributes in the "Player" save record
    bool Provider::*owned;  // null: always owned
    int32_t Provider::*bag;
    int32_t Provider::*max;
    int32_t Provider::*clip;
    int32_t Provider::*curr;
    float Provider::*speed;
    float Provider::*reload;
    int32_t Provider::*kill;
    int32_t Provider::*shoot;
    int32_t Provider::*hit;
    int32_t Provider::*miss;
};

#define ASH_WEAPON_BLOCK(weapon, twin, saved, owned, p)                                                      \
    WeaponBlock {                                                                                            \
        weapon, twin, saved, owned, &Provider::p##BagAmmo, &Provider::p##MaxAmmo, &Provider::p##ClipAmmo,    \
            &Provider::p##CurrAmmo, &Provider::p##Speed, &Provider::p##ReloadSpeed, &Provider::p##TotalKill, \
            &Provider::p##TotalShoot, &Provider::p##TotalHit, &Provider::p##TotalMiss                        \
    }
inline const std::array<WeaponBlock, 5> kWeaponBlocks{
    ASH_WEAPON_BLOCK("Handgun", nullptr, "Gun", nullptr, gun),
    ASH_WEAPON_BLOCK("Shotgun", "RedShotgun", "Shotgun", &Provider::shotgun, shotgun),
    ASH_WEAPON_BLOCK("Automat", nullptr, "Automat", &Provider::automat, automat),
    ASH_WEAPON_BLOCK("Plasmer", nullptr, "Plasmer", &Provider::plasmer, plasmer),
    ASH_WEAPON_BLOCK("Quasar", nullptr, "Quasar", &Provider::quasar, quasar),
};
#undef ASH_WEAPON_BLOCK

}  // namespace ash
