#pragma once
// The win panel's arithmetic, apart from the panel: the time line, the difficulty line, the accuracy
// and the four bonuses a level's tallies earn.
#include "localization/LanguageEngine.h"
#include "state/Provider.h"

#include <cstdint>
#include <string>

namespace ash {

struct LevelTally {
    float levelTime = 0;
    int32_t killEnemy = 0, maxEnemy = 0;
    float aimShot = 0, missShot = 0;
    float getDamage = 0;
    int32_t currSecret = 0, maxSecret = 0;
};

struct LevelResult {
    bool allEnemies = false;  // +15
    bool noMisses = false;    // +30
    bool noDamage = false;    // +10
    bool allSecrets = false;  // +25
    int32_t bonusCredit = 0;
    std::string accuracyText;  // "100%", "50%", "-200%": misses per hit taken from 100
};

LevelResult EvaluateLevel(const LevelTally& t);
// Whole seconds as h:mm:ss.
std::string FormatLevelTime(float seconds);
// Russian and English names; other languages leave the line empty.
std::string DifficultyName(Provider::GameDifficult d, LanguageEngine::Language language);

}  // namespace ash
