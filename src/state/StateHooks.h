#pragma once
// What the game state needs from subsystems that sit above it. Each is a small interface that the
// owning component implements (a component may derive from it besides Component); the state code
// finds the implementation in the running scene, so nothing here names a concrete class.
#include "platform/core/Math.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ash {

// The level's tallies as a save holds them (the "Level" element inside a level).
struct LevelCounters {
    int32_t currCredit = 0;
    int32_t currZ = 0;
    bool superCredit = false;
    int32_t currSecret = 0;
    float getDamage = 0;
    float aimShot = 0;  // whole counts held as floats
    float missShot = 0;
    float levelTime = 0;
    std::optional<std::string> navigatorPoint;  // none: the level navigator has no target
    bool blueCard = false;
    bool greenCard = false;
    bool redCard = false;
};

// A counter a save read leaves as it is carries no value here.
struct LoadedLevelCounters {
    int32_t currCredit = 0;
    std::optional<int32_t> currZ;
    std::optional<bool> superCredit;
    int32_t currSecret = 0;
    float getDamage = 0;
    float aimShot = 0;
    float missShot = 0;
    float levelTime = 0;
    std::optional<std::string> navigatorPoint;  // none: stop the navigator
    bool blueCard = false;
    bool greenCard = false;
    bool redCard = false;
};

// Implemented by the level engine of a level scene.
class SavedLevel {
  public:
    virtual ~SavedLevel() = default;
    // The level's localized title, or "none".
    virtual std::string GetLevelName() = 0;
    virtual LevelCounters SaveLevelCounters() const = 0;
    // Also shows the HUD's card icons and points (or stops) the level navigator.
    virtual void RestoreLevelCounters(const LoadedLevelCounters& counters) = 0;
};

// Implemented by the minimap's fog layer: one colour per fog cell, its alpha the cell's fog.
class SavedFogLayer {
  public:
    virtual ~SavedFogLayer() = default;
    virtual std::vector<Color> SavedFogColors() const = 0;
    virtual void RestoreFogColors(const std::vector<Color>& colors) = 0;
};

// Implemented by a scene's loading screen. Without one, scenes load directly.
class SceneLoadScreen {
  public:
    virtual ~SceneLoadScreen() = default;
    virtual void StartLoading(const std::string& sceneName, bool withTipPause) = 0;
};

// Localized texts by id, for the display names of saved levels.
class LocalizedTexts {
  public:
    virtual ~LocalizedTexts() = default;
    // The text in the current language (or its fallback); empty when the id is unknown.
    virtual std::string Text(int id) const = 0;
};

// The lookup the state code uses; null until the localization installs one.
void SetLocalizedTexts(std::shared_ptr<const LocalizedTexts> texts);
const LocalizedTexts* GetLocalizedTexts();

}  // namespace ash
