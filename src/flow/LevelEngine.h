#pragma once
// The per-level controller: marks the game state as in a level, runs the second phase of a pending
// load, sets the scene's brightness, times the level in real time and keeps the level's tallies.
#include "platform/core/Coroutine.h"
#include "platform/core/FieldTraits.h"
#include "platform/core/SingleInstance.h"
#include "state/StateHooks.h"

#include <cstdint>
#include <string>

namespace ash {

class LevelEngine : public SingleInstance<LevelEngine>, public SavedLevel {
  public:
    static constexpr const char* kTypeName = "LevelEngine";
    enum class LevelType : int32_t { Campaign = 0, SingleScenario = 1 };

    int32_t levelNameLocalizationIndex = -1;
    LevelType levelType = LevelType::Campaign;
    int32_t maxEnemy = 0;
    int32_t killEnemy = 0;
    float getDamage = 0;
    int32_t maxSecret = 0;
    int32_t currSecret = 0;
    int32_t maxCredit = 0;
    int32_t currCredit = 0;
    bool superCredit = false;
    int32_t maxZ = 0;
    int32_t currZ = 0;
    float aimShot = 0;
    float missShot = 0;
    bool greenCard = false;
    bool blueCard = false;
    bool redCard = false;
    float levelTime = 0;
    int32_t levelNumber = 0;
    Ref<GameObject> mapCamera;
    // The object carrying the level's scenario engine, in scenario levels.
    Ref<GameObject> scenarioEngine;
    int32_t bonusCredit = 0;
    // The hub's engine only names the scene for saves and pauses; it performs no level start.
    bool isHub = false;

    void Awake() override;
    void Start() override;
    void Update() override;

    void SetPause(bool value);
    std::string GetLevelName() override;
    void LoadGame(int32_t slot);

    LevelCounters SaveLevelCounters() const override;
    void RestoreLevelCounters(const LoadedLevelCounters& counters) override;

    // A game started straight into a level (--scene) passed no main menu: with this on, a level that
    // finds no game record makes the record and the achievements list the menu would have made.
    // Off where a test sets up its own.
    static void MakeRunWhenMissing(bool on);

    // The colour the level's ambient light takes for a brightness preference value.
    static Color AmbientFor(float brightness);

  private:
    Task LoadGameRoutine(int32_t slot);
    Task AnnounceLevel();
};

// Whether the running scene is a playable level (it has the level engine "_ENGINE_"); world objects
// stay inert elsewhere, as in the level editor's scene.
bool InPlayableLevel();

ASH_ENUM_NAMES(LevelEngine::LevelType, {0, "Campaign"}, {1, "SingleScenario"});

}  // namespace ash
