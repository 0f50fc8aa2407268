#pragma once
// The upgrade ladders: the fixed values each vital, firearm kind and PSI power steps through, what a
// step costs, and the description each panel shows. The game state holds only listed values.
#include "localization/LanguageEngine.h"
#include "state/Provider.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace ash {

class Handgun;
class PSI;
struct WeaponBlock;

// Paid in Z points; the next step costs the steps bought + 1.
struct StatusLadder {
    const char* key;  // "Health", "Armor", "Mana", "Stamina"
    float Provider::*field;
    float start, step;
    int steps;
    const char* enPrefix;
    const char* ruPrefix;
    float shownDivisor;  // energy shows in tenths

    // Clamped to the ladder: a value under the start counts as none, over the top as all.
    int StepsBought(float value) const;
    std::string Description(float value, LanguageEngine::Language language) const;
};
const StatusLadder* StatusLadderFor(std::string_view key);

// One kind of one firearm, paid in credits: 100 a step, 150 for the step to the top.
struct WeaponLadder {
    const char* kind;  // "Ammo", "Clip", "Reload", "Speed"
    std::vector<float> values;
    std::vector<int> shown;  // the numbers a rate-of-fire description shows; empty: from the value
    int steps() const { return static_cast<int>(values.size()) - 1; }
    // The rung `value` sits on (exact single-precision match), or -1 off the ladder.
    int StepOf(float value) const;
    int PriceOfNext(int step) const { return step + 1 == steps() ? 150 : 100; }
    std::string Description(int step, LanguageEngine::Language language) const;
    float Get(const Provider& p) const;
    void Set(Provider& p, float value) const;
    void SetLive(Handgun& h, float value) const;
    const WeaponBlock* block = nullptr;
};

struct WeaponLadderSet {
    const char* key;     // the window's name: "Pistol", ...
    const char* object;  // the firearm under "_weapon"
    const char* twin;    // the red shotgun, which takes every shotgun step too
    const WeaponBlock* block;
    std::vector<WeaponLadder> kinds;
    const WeaponLadder* Kind(std::string_view kind) const;
};
const WeaponLadderSet* WeaponLadders(std::string_view key);

// Paid in Z points, three steps each.
struct PsiLadder {
    static constexpr int kSteps = 3;
    const char* key;  // "EnergyShot", "Confusion", "HellFire"
    float Provider::*field;
    float PSI::*live;
    bool Provider::*owned;
    int StepsBought(float value) const;
    float NextDelta(float value) const;
    std::string Description(float value, LanguageEngine::Language language) const;
};
const PsiLadder* PsiLadderFor(std::string_view key);

}  // namespace ash
