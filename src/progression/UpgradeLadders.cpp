/*
 * Defines the steps each upgrade climbs and converts between a stored value, its step number and
 * the text shown for it. Callers find a ladder by key, read the stored value, turn it into a step
 * and then write the next value. Status and PSI ladders derive the step by arithmetic or fixed
 * comparisons, while weapon ladders search a list of allowed values. Weapon ladders write the
 * saved state and the live firearm through separate methods, so a purchase must call both.
 */
#include "progression/UpgradeLadders.h"

#include "platform/core/NumberFormat.h"
#include "player/Handgun.h"
#include "player/PSI.h"
#include "player/PlayerBlocks.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace ash {

namespace {

// Each row climbs from start by equal steps. Health goes from 100 to 100 + 5 * 20 = 200, and
// stamina from 4 to 4 + 3 * 1 = 7. Mana runs from 50 to 100 but is divided by 10 for display, so
// it reads 5 to 10.
const std::array<StatusLadder, 4> kStatus{{
    {"Health", &Provider::maxHp, 100, 20, 5, "Maximum Health: ", "Максимальное здоровье: ", 1},
    {"Armor", &Provider::maxArmor, 50, 20, 5, "Maximum Defence: ", "Максимальная защита: ", 1},
    {"Mana", &Provider::maxMp, 50, 10, 5, "Maximum Energy: ", "Максимальная энергия: ", 10},
    {"Stamina", &Provider::stamina, 4, 1, 3, "Maximum Stamina: ", "Максимальная выносливость: ", 1},
}};

struct KindPrefixes {
    const char* kind;
    const char *en, *ru, *de, *fr, *ko;
};
// The first row doubles as the fallback for an unknown kind, and English is the fallback for a
// language without a column.
const std::array<KindPrefixes, 4> kPrefixes{{
    {"Ammo", "Max Ammo: ", "Макс. патронов: ", "Max. Munition: ", "Munitions max : ", "최대 탄약: "},
    {"Clip", "Capacity: ", "Ёмкость: ", "Kapazität: ", "Capacité : ", "장탄수: "},
    {"Reload", "Reload Speed: ", "Скорость перезарядки: ", "Nachladetempo: ", "Vitesse de rechargement : ",
     "재장전 속도: "},
    {"Speed", "Rate Of Fire: ", "Скорострельность: ", "Feuerrate: ", "Cadence de tir : ", "연사 속도: "},
}};

// Each list runs from the starting value to the top, so a list of four values has three steps to
// buy. For fire rate the stored numbers fall as the step rises, and speedShown supplies the
// growing numbers for the player; it must be as long as speed, because both are indexed by the
// same step.
std::vector<WeaponLadderSet> BuildWeapons() {
    auto set = [](const char* key, const char* object, const char* twin, size_t block,
                  std::vector<float> ammo, std::vector<float> clip, std::vector<float> reload,
                  std::vector<float> speed, std::vector<int> speedShown) {
        WeaponLadderSet s{key, object, twin, &kWeaponBlocks[block], {}};
        s.kinds = {{"Ammo", std::move(ammo), {}},
                   {"Clip", std::move(clip), {}},
                   {"Reload", std::move(reload), {}},
                   {"Speed", std::move(speed), std::move(speedShown)}};
        // Each ladder carries the block itself, so Get and Set work without the set it belongs to.
        for (WeaponLadder& l : s.kinds) l.block = s.block;
        return s;
    };
    std::vector<WeaponLadderSet> v;
    v.push_back(set("Pistol", "Handgun", nullptr, 0, {120, 145, 170, 200}, {9, 11, 13, 15},
                    {0.55f, 0.7f, 0.85f, 1.0f}, {0.7f, 0.6f, 0.5f}, {70, 80, 90}));
    v.push_back(set("Shotgun", "Shotgun", "RedShotgun", 1, {50, 60, 70, 80, 90, 100}, {6, 7, 8, 9},
                    {0.4f, 0.5f, 0.6f, 0.75f}, {1.5f, 1.4f, 1.3f, 1.2f}, {15, 25, 35, 45}));
    v.push_back(set("Automat", "Automat", nullptr, 2, {200, 250, 300, 350, 400}, {30, 40, 50},
                    {0.85f, 0.92f, 0.98f, 1.05f}, {0.15f, 0.12f, 0.09f}, {150, 180, 210}));
    v.push_back(set("Plasmer", "Plasmer", nullptr, 3, {150, 175, 200, 225}, {20, 25, 30, 35},
                    {0.7f, 0.77f, 0.85f, 0.92f}, {0.15f, 0.13f}, {150, 170}));
    v.push_back(set("Quasar", "Quasar", nullptr, 4, {20, 25, 30, 35}, {3, 4, 5}, {0.55f, 0.65f, 0.8f, 1.0f},
                    {0.9f, 0.8f, 0.7f}, {90, 100, 110}));
    return v;
}

// Built on first use and never changed afterwards, so the pointers handed out by WeaponLadders and
// Kind stay valid.
const std::vector<WeaponLadderSet>& Weapons() {
    static const std::vector<WeaponLadderSet> v = BuildWeapons();
    return v;
}

const std::array<PsiLadder, 3> kPsi{{
    {"EnergyShot", &Provider::energyShotDmg, &PSI::energyShotDamage, &Provider::energyShot},
    {"Confusion", &Provider::breakMindTimer, &PSI::breakMindTimer, &Provider::breakMind},
    {"HellFire", &Provider::hellFireDmg, &PSI::hellfireDamage, &Provider::hellFire},
}};

}  // namespace

int StatusLadder::StepsBought(float value) const {
    // The small addition keeps a value just under a rung, through float error, on that rung.
    // Health 140 gives (140 - 100) / 20 = 2 steps; 90 gives -1 after the floor and is clamped to
    // 0.
    const int k = static_cast<int>(std::floor((value - start) / step + 1e-4f));
    return std::clamp(k, 0, steps);
}

std::string StatusLadder::Description(float value, LanguageEngine::Language language) const {
    const char* prefix = language == LanguageEngine::Language::russian ? ruPrefix : enPrefix;
    return prefix + NumberFormat::Format(value / shownDivisor);
}

const StatusLadder* StatusLadderFor(std::string_view key) {
    for (const StatusLadder& l : kStatus)
        if (key == l.key) return &l;
    return nullptr;
}

// Exact comparison works because purchases store entries of this same list. Ammo and clip values
// pass through int32_t unchanged, since they are whole numbers.
int WeaponLadder::StepOf(float value) const {
    for (size_t i = 0; i < values.size(); ++i)
        if (values[i] == value) return static_cast<int>(i);
    return -1;
}

std::string WeaponLadder::Description(int step, LanguageEngine::Language language) const {
    using L = LanguageEngine::Language;
    const KindPrefixes* p = &kPrefixes[0];
    for (const KindPrefixes& k : kPrefixes)
        if (std::string_view(kind) == k.kind) p = &k;
    const char* prefix = language == L::russian  ? p->ru
                         : language == L::german ? p->de
                         : language == L::french ? p->fr
                         : language == L::korean ? p->ko
                                                 : p->en;
    // A step outside the ladder is described as its nearest end instead of indexing past the list.
    const size_t i = static_cast<size_t>(std::clamp(step, 0, steps()));
    std::string number;
    // Listed numbers win. Otherwise reload is shown as a rounded percentage, 0.55 as 55, and
    // rounding keeps float error from losing a unit; ammo and clip are plain whole numbers.
    if (!shown.empty())
        number = std::to_string(shown[i]);
    else if (std::string_view(kind) == "Reload")
        number = std::to_string(static_cast<int>(std::lround(values[i] * 100)));
    else
        number = std::to_string(static_cast<int>(values[i]));
    return prefix + number;
}

float WeaponLadder::Get(const Provider& p) const {
    const std::string_view k = kind;
    if (k == "Ammo") return static_cast<float>(p.*(block->max));
    if (k == "Clip") return static_cast<float>(p.*(block->clip));
    if (k == "Reload") return p.*(block->reload);
    return p.*(block->speed);
}

// Changes the saved state only. A firearm already in play keeps its old value until SetLive is
// called with the same one.
void WeaponLadder::Set(Provider& p, float value) const {
    const std::string_view k = kind;
    if (k == "Ammo")
        p.*(block->max) = static_cast<int32_t>(value);
    else if (k == "Clip")
        p.*(block->clip) = static_cast<int32_t>(value);
    else if (k == "Reload")
        p.*(block->reload) = value;
    else
        p.*(block->speed) = value;
}

void WeaponLadder::SetLive(Handgun& h, float value) const {
    const std::string_view k = kind;
    if (k == "Ammo")
        h.maxAmmo = static_cast<int32_t>(value);
    else if (k == "Clip")
        h.clipAmmo = static_cast<int32_t>(value);
    else if (k == "Reload")
        h.SetReloadingSpeed(value);
    else
        h.rateOfFire = value;
}

const WeaponLadder* WeaponLadderSet::Kind(std::string_view k) const {
    for (const WeaponLadder& l : kinds)
        if (k == l.kind) return &l;
    return nullptr;
}

const WeaponLadderSet* WeaponLadders(std::string_view key) {
    for (const WeaponLadderSet& s : Weapons())
        if (key == s.key) return &s;
    return nullptr;
}

// EnergyShot climbs unevenly, 45, 55, 70, so its rungs are compared exactly and any other value
// counts as none bought. Confusion counts whole units above 3, and the remaining power counts tens
// above 20: 40 gives (40 - 20) / 10 = 2.
int PsiLadder::StepsBought(float v) const {
    const std::string_view k = key;
    if (k == "EnergyShot") return v == 45 ? 1 : v == 55 ? 2 : v == 70 ? 3 : 0;
    if (k == "Confusion") return std::clamp(static_cast<int>(std::floor(v - 3 + 1e-4f)), 0, kSteps);
    return std::clamp(static_cast<int>(std::floor((v - 20) / 10 + 1e-4f)), 0, kSteps);
}

// Does not know the top of the ladder, so the caller must check StepsBought first. For EnergyShot
// the step from 55 adds 15 to reach 70; the steps before it add 10.
float PsiLadder::NextDelta(float v) const {
    const std::string_view k = key;
    if (k == "EnergyShot") return v == 55 ? 15.f : 10.f;
    return k == "Confusion" ? 1.f : 10.f;
}

std::string PsiLadder::Description(float value, LanguageEngine::Language language) const {
    const bool time = std::string_view(key) == "Confusion";
    const bool ru = language == LanguageEngine::Language::russian;
    return std::string(time ? (ru ? "Время: " : "Time: ") : (ru ? "Сила: " : "Power: ")) +
           NumberFormat::Format(value);
}

const PsiLadder* PsiLadderFor(std::string_view key) {
    for (const PsiLadder& l : kPsi)
        if (key == l.key) return &l;
    return nullptr;
}

}  // namespace ash
