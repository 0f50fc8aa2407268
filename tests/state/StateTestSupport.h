#pragma once
// The fixture of the game-state tests: a fresh engine, screen and data folder per test.
#include "state/Provider.h"
#include "state/StandIns.h"
#include "support/TestEngine.h"

#include <map>
#include <string>

namespace ash {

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
