#pragma once
// A level with one object of each record kind, stand-in components for the parts other subsystems
// build (enemy, chest, monitor, secret trigger, player) and their record handlers.
#include "state/StateTestSupport.h"

#include <pugixml.hpp>

#include <functional>

namespace ash {

class TestEnemy : public Component {
public:
    float health = 100;
    bool dead = false;
    bool aggressive = false;
};
class TestChest : public Component {
public:
    bool opened = false;
};
class TestMonitor : public Component {
public:
    bool opened = false;
};
class TestSecretTrigger : public Component {
public:
    bool entered = false;
};
class TestPlayer : public Component {
public:
    float hp = 100, mp = 50, armor = 0;
};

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
