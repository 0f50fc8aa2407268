#pragma once
// A level with one object of each record kind (fixtures/scenes/Level3.json), played a little.
#include "state/StateTestSupport.h"

#include <pugixml.hpp>

#include <functional>

namespace ash {

namespace test {

class LevelSaveTest : public StateTest {
  protected:
    void SetUp() override;
    // Plays the level a little: hurt and killed enemies, a taken item, opened things, counters.
    void ChangeLevel();
    void ResetLevel();
    void ExpectLevelRestored(Provider& p);
    Provider* BackToMenu();
    void RunUntilScene(const std::string& name);
    void EditBoth(int slot, const std::function<void(pugi::xml_node)>& edit);
    // Phase 1 from inside the level (which reloads it), then phase 2.
    void LoadBothPhasesInPlace(int slot);
    static TestEnemy* Enemy(int k);

    Provider* p = nullptr;
};

}  // namespace test
}  // namespace ash
