#pragma once
// Shared pieces of the game-state tests: a fixture with a record, and stand-ins for the level
// engine, the minimap fog, a loading screen and the language table.
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "state/Provider.h"
#include "state/StateHooks.h"
#include "support/TestEngine.h"

#include <map>
#include <string>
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
    void StartLoading(const std::string& scene, bool withTipPause) override { requests.emplace_back(scene, withTipPause); }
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

namespace test {

class StateTest : public EngineTest {
protected:
    void SetUp() override;
    void TearDown() override;
    // A record on its own object in the running scene, started.
    Provider* MakeProvider();
    std::string ReadFile(const std::string& path);
    void WriteFile(const std::string& path, const std::string& text);
    // Every registered field of the record as text, by name.
    static std::map<std::string, std::string> Snapshot(const Provider& p);
    static void SetField(Provider& p, const std::string& field, const std::string& value);
};

// The fixture scenes of these tests (MainMenu, Hub, Level3).
std::string StateFixtures();

}  // namespace test
}  // namespace ash
