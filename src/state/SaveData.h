#pragma once
// Plain records of the game state: scenario progress, slot summaries, the remembered screen size.
// Each has field traits so the registry, the automation runner and templates can show and set it.
#include "platform/core/FieldTraits.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace ash {

// Progress of one scenario level; every list is indexed by difficulty (0 easy, 1 medium, 2 hard).
struct ScenarioLevelLoadData {
    std::string sceneName;
    std::vector<bool> completes;
    std::vector<int32_t> enemiesKilles;
    std::vector<int32_t> credits;
    std::vector<int32_t> zSigils;
    std::vector<int32_t> secrets;
    bool operator==(const ScenarioLevelLoadData&) const = default;
};

// What the save and load windows show for one slot.
struct LoadSlotData {
    bool containSave = false;
    std::string saveData;  // the file's last write time
    std::string sceneName;
    std::string levelName;
    std::string levelTitle;
    float hp = 0;
    float mp = 0;
    float armor = 0;
};

struct LoadSlotWithDate {
    int32_t slotIndex = 0;
    std::filesystem::file_time_type date{};
};

struct Resolution {
    int32_t width = 0;
    int32_t height = 0;
    bool operator==(const Resolution&) const = default;
};

ASH_STRUCT_FIELDS(ScenarioLevelLoadData, sceneName, completes, enemiesKilles, credits, zSigils, secrets);
ASH_STRUCT_FIELDS(LoadSlotData, containSave, saveData, sceneName, levelName, levelTitle, hp, mp, armor);
ASH_STRUCT_FIELDS(Resolution, width, height);

}  // namespace ash
