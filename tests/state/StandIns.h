#pragma once
// Stand-ins for the parts of a level other subsystems build (level engine, minimap fog, loading
// screen, language table, enemy, chest, monitor, secret trigger, player), with record handlers
// shaped like the real ones. Shared by the game-state tests and the save benchmark.
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "state/StateHooks.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace ash {

class FakeLevelEngine : public Component, public SavedLevel {
  public:
    std::string title = "none";
    LevelCounters counters;
    std::vector<LoadedLevelCounters> restored;
    std::string GetLevelName() override { return title; }
    LevelCounters SaveLevelCounters() const override { return counters; }
    void RestoreLevelCounters(const LoadedLevelCounters& c) override { restored.push_back(c); }
};

class FakeFog : public Component, public SavedFogLayer {
  public:
    std::vector<Color> colors;
    std::vector<Color> SavedFogColors() const override { return colors; }
    void RestoreFogColors(const std::vector<Color>& c) override { colors = c; }
};

class RecordingLoadScreen : public Component, public SceneLoadScreen {
  public:
    std::vector<std::pair<std::string, bool>> requests;
    void StartLoading(const std::string& scene, bool withTipPause) override {
        requests.emplace_back(scene, withTipPause);
    }
};

class TableTexts : public LocalizedTexts {
  public:
    explicit TableTexts(std::map<int, std::string> t) : table(std::move(t)) {}
    std::string Text(int id) const override {
        auto it = table.find(id);
        return it == table.end() ? std::string() : it->second;
    }
    std::map<int, std::string> table;
};

// "EnemyObject": position, rotation, death, health, aggression.
class TestEnemy : public Component {
  public:
    float health = 100;
    bool dead = false;
    bool aggressive = false;
};
// "InteractObject": "MonitorOpened" and "ChestOpened" (registered in the opposite order).
class TestChest : public Component {
  public:
    bool opened = false;
};
class TestMonitor : public Component {
  public:
    bool opened = false;
};
// "TechnicalObject": "SecretEntered", only on the object named "SecretTrigger".
class TestSecretTrigger : public Component {
  public:
    bool entered = false;
};
// "Player": position and vitals; loading copies health into the game state.
class TestPlayer : public Component {
  public:
    float hp = 100, mp = 50, armor = 0;
};

}  // namespace ash
