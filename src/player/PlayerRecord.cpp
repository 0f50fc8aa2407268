// The player's declaration, with its part of a level save: the "Player" element.
#include "platform/core/FieldTraitsJson.h"
#include "platform/core/Registry.h"
#include "platform/render/Camera.h"
#include "player/FirstPersonController.h"
#include "player/MouseLook.h"
#include "player/Player.h"
#include "player/PlayerBlocks.h"
#include "player/PSI.h"
#include "state/Provider.h"
#include "state/RecordHandlers.h"
#include "player/Handgun.h"

#include <array>
#include <optional>
#include <string>

namespace ash {

namespace {

// One weapon's values between Parse and Apply. When present stays false, Apply skips the block and
// the Provider keeps its own values.
struct SavedBlock {
    bool present = false;  // the quasar's attributes are absent from older saves
    bool has = false;
    int32_t bag = 0, curr = 0;
    // An empty entry means the save had no such attribute, which differs from a stored zero: Apply
    // overwrites the Provider's counter only for a value that was found.
    std::array<std::optional<int32_t>, 4> counters;
};

// Parse fills this without touching the player, and Apply copies it out afterwards. The blocks run
// parallel to kWeaponBlocks by index, so the array must be enlarged when that table grows past
// five.
struct SavedPlayer {
    Vec3 position{0, 0, 0}, rotation{0, 0, 0};
    float hp = 0, maxHp = 0, mp = 0, maxMp = 0, armor = 0, maxArmor = 0;
    std::string weapon, psi;
    std::array<SavedBlock, 5> blocks;
    bool redShotgun = false;
    bool energyShot = false, breakMind = false;
    // Optional, unlike the two powers above: a save without the attribute leaves the Provider's
    // flag alone instead of clearing it.
    std::optional<bool> hellFire;
};

// The order is shared by Write, by the counters of SavedBlock and by the member list in Apply.
// Changing it in one place would store kills as shots, or the like.
constexpr std::array<const char*, 4> kCounterNames{"TotalKill", "TotalShoot", "TotalHit", "TotalMiss"};

// A block's prefix joined to a suffix: a prefix "Abc" with "BagAmmo" gives "AbcBagAmmo". Write and
// Parse both build names here, so they cannot drift apart.
std::string Attr(const WeaponBlock& b, const char* what) {
    return std::string(b.saved) + what;
}

// Vitals and ammunition come from the live player, while the flags of the three powers come from
// the Provider. Attribute names must match those in Parse.
void Write(save::RecordWriter& w, const Player& pl) {
    const Provider* p = Provider::InstanceOrNull();
    w.Vector("PlayerPosition", pl.transform().position());
    w.Vector("PlayerRotation", pl.transform().eulerAngles());
    w.Float("Health", pl.hp);
    w.Float("MaxHealth", pl.maxHp);
    w.Float("Energy", pl.mp);
    w.Float("MaxEnergy", pl.maxMp);
    w.Float("Armor", pl.armor);
    w.Float("MaxArmor", pl.maxArmor);
    w.Text("CurrWeapon", pl.activeWeapon ? pl.activeWeapon->name : std::string("Handgun"));
    std::string psi = p ? p->activePSI : std::string();
    // The component's active power takes precedence over the Provider's copy, which serves only
    // when the player has no PSI.
    if (const PSI* c = pl.GetComponent<PSI>()) psi = c->activePsi;
    w.Text("CurrPSI", psi);
    for (const WeaponBlock& b : kWeaponBlocks) {
        // A block whose owned pointer is null gets no "Has" attribute, and Parse skips it by the
        // same test.
        if (b.owned) w.Bool(("Has" + std::string(b.saved)).c_str(), pl.HasWeapon(b.weapon));
        const Handgun* h = pl.WeaponComponent(b.weapon);
        // A missing weapon component is written as zeros, so the record has the same attributes
        // either way.
        w.Int(Attr(b, "BagAmmo").c_str(), h ? h->bagAmmo : 0);
        w.Int(Attr(b, "CurrAmmo").c_str(), h ? h->currAmmo : 0);
        const std::array<int32_t, 4> counters{h ? h->totalKill : 0, h ? h->totalShoot : 0,
                                              h ? h->totalHit : 0, h ? h->totalMiss : 0};
        for (size_t i = 0; i < 4; ++i) w.Int(Attr(b, kCounterNames[i]).c_str(), counters[i]);
        // The red shotgun has no block of its own here; its flag is written once, beside the
        // shotgun's.
        if (b.owned == &Provider::shotgun) w.Bool("HasRedShotgun", pl.redShotgun);
    }
    w.Bool("EnergyShot", p && p->energyShot);
    w.Bool("BreakMind", p && p->breakMind);
    w.Bool("HellFire", p && p->hellFire);
}

void Parse(save::RecordReader& r, const Player&, SavedPlayer& s) {
    r.Vector("PlayerPosition", s.position);
    r.Vector("PlayerRotation", s.rotation);
    r.Float("Health", s.hp);
    r.Float("MaxHealth", s.maxHp);
    r.Float("Energy", s.mp);
    r.Float("MaxEnergy", s.maxMp);
    r.Float("Armor", s.armor);
    r.Float("MaxArmor", s.maxArmor);
    r.Text("CurrWeapon", s.weapon);
    r.Text("CurrPSI", s.psi);
    for (size_t k = 0; k < kWeaponBlocks.size(); ++k) {
        const WeaponBlock& b = kWeaponBlocks[k];
        SavedBlock& sb = s.blocks[k];
        std::string has = "Has" + std::string(b.saved);
        // Without its "Has" attribute the quasar's whole block is skipped before present is set,
        // so loading an older save leaves the Provider's quasar values as they were.
        if (b.owned == &Provider::quasar && !r.Has(has.c_str())) continue;
        sb.present = true;
        if (b.owned) r.Bool(has.c_str(), sb.has);
        r.Int(Attr(b, "BagAmmo").c_str(), sb.bag);
        r.Int(Attr(b, "CurrAmmo").c_str(), sb.curr);
        for (size_t i = 0; i < 4; ++i) {
            int32_t v = 0;
            if (r.OptionalInt(Attr(b, kCounterNames[i]).c_str(), v)) sb.counters[i] = v;
        }
        if (b.owned == &Provider::shotgun) r.Bool("HasRedShotgun", s.redShotgun);
    }
    r.Bool("EnergyShot", s.energyShot);
    r.Bool("BreakMind", s.breakMind);
    bool hell = false;
    if (r.OptionalBool("HellFire", hell)) s.hellFire = hell;
}

// Only the transform is written to the player directly. Everything else goes into the Provider,
// and Initialize is called once all of it is in place. Without a Provider the player is moved, but
// nothing more is restored and Initialize is not called.
void Apply(Player& pl, const SavedPlayer& s) {
    pl.transform().SetPosition(s.position);
    pl.transform().SetEulerAngles(s.rotation);
    // This has to follow the rotation: Init is handed the player's transform, and if called
    // earlier it would see the angles from before the load.
    if (FirstPersonController* fps = pl.fpsContoller.get())
        if (MouseLook* look = fps->m_MouseLook.get(); look && pl.mainCamera)
            look->Init(pl.transform(), pl.mainCamera->transform());
    Provider* p = Provider::Instance();
    if (!p) return;
    p->hp = s.hp;
    p->maxHp = s.maxHp;
    p->mp = s.mp;
    p->maxMp = s.maxMp;
    p->armor = s.armor;
    p->maxArmor = s.maxArmor;
    p->activeWeapon = s.weapon;
    p->activePSI = s.psi;
    for (size_t k = 0; k < kWeaponBlocks.size(); ++k) {
        const WeaponBlock& b = kWeaponBlocks[k];
        const SavedBlock& sb = s.blocks[k];
        if (!sb.present) continue;
        // The dot binds tighter than ->*, so this writes the Provider member that b.owned points
        // to. A null pointer marks a block without an ownership flag and must not be dereferenced.
        if (b.owned) p->*b.owned = sb.has;
        p->*b.bag = sb.bag;
        p->*b.curr = sb.curr;
        // Same order as kCounterNames, so index i means the same counter in both.
        const std::array<int32_t Provider::*, 4> counters{b.kill, b.shoot, b.hit, b.miss};
        for (size_t i = 0; i < 4; ++i)
            if (sb.counters[i]) p->*counters[i] = *sb.counters[i];
    }
    p->redShotgun = s.redShotgun;
    p->energyShot = s.energyShot;
    p->breakMind = s.breakMind;
    if (s.hellFire) p->hellFire = *s.hellFire;
    pl.Initialize();
}

}  // namespace

// Besides the fields and methods, this attaches the level-save record, which ties Write, Parse and
// Apply to the "Player" element.
ASH_REGISTER(Player, Component) {
    t.Field("autoShooting", &Player::autoShooting);
    t.Field("maxHp", &Player::maxHp);
    t.Field("hp", &Player::hp);
    t.Field("maxMp", &Player::maxMp);
    t.Field("mp", &Player::mp);
    t.Field("maxArmor", &Player::maxArmor);
    t.Field("armor", &Player::armor);
    t.Field("activeWeapon", &Player::activeWeapon, kRuntime);
    t.Field("activeWeaponComponent", &Player::activeWeaponComponent, kRuntime);
    t.Field("shotgun", &Player::shotgun);
    t.Field("redShotgun", &Player::redShotgun);
    t.Field("automat", &Player::automat);
    t.Field("plasmer", &Player::plasmer);
    t.Field("quasar", &Player::quasar);
    t.Field("hitSound", &Player::hitSound);
    t.Field("deathSound", &Player::deathSound);
    t.Field("audioSource", &Player::audioSource);
    t.Field("mainCamera", &Player::mainCamera);
    t.Field("minimapMarker", &Player::minimapMarker);
    t.Field("fpsContoller", &Player::fpsContoller);
    t.Field("targetEnemy", &Player::targetEnemy, kRuntime);
    t.Field("endRotation", &Player::endRotation, kRuntime);
    t.Field("aimRayDistance", &Player::aimRayDistance);
    t.Field("_death", &Player::_death, kRuntime);
    t.Field("_rotateProcess", &Player::_rotateProcess, kRuntime);
    t.Method("SetHealth", &Player::SetHealth);
    t.Method("ChangeHealth", &Player::ChangeHealth);
    t.Method("SetEnergy", &Player::SetEnergy);
    t.Method("ChangeEnergy", &Player::ChangeEnergy);
    t.Method("SetArmor", &Player::SetArmor);
    t.Method("ChangeArmor", &Player::ChangeArmor);
    t.Method("SetMaxHealth", &Player::SetMaxHealth);
    t.Method("SetMaxEnergy", &Player::SetMaxEnergy);
    t.Method("SetMaxArmor", &Player::SetMaxArmor);
    t.Method("Hit", &Player::Hit);
    t.Method("Death", &Player::Death);
    t.Method("Initialize", &Player::Initialize);
    t.Method("ChangeWeapon", &Player::ChangeWeapon);
    t.Method("LoadCharacter", &Player::LoadCharacter);
    t.Method("ChangeWeaponNext", &Player::ChangeWeaponNext);
    t.Method("ChangeWeaponPrevious", &Player::ChangeWeaponPrevious);
    t.Method("Rotate", &Player::Rotate);
    t.Method("CheckBonusAmmoButton", &Player::CheckBonusAmmoButton);
    t.Method("SetInfinityAmmoForAllWeapons", &Player::SetInfinityAmmoForAllWeapons);
    // After the level's own player attributes; nothing else writes into "Player" yet.
    t.Use(save::Record<SavedPlayer>(save::kPlayerElement, 100, Write, Parse, Apply));
}

}  // namespace ash
