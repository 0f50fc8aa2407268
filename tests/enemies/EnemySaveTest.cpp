// The enemies' part of a level save, through a real save and a real two-phase load of the
// demonstration level.
#include "enemies/Enemy.h"
#include "flow/LevelEngine.h"
#include "platform/audio/Audio.h"
#include "platform/content/SceneManager.h"
#include "player/Player.h"
#include "state/Provider.h"
#include "support/TestEngine.h"

#include <pugixml.hpp>

#include <gtest/gtest.h>

namespace ash::test {
namespace {

// Only the Provider is kept between steps. Enemies are fetched by name when needed, because a load
// replaces the level and the pointers taken before it no longer belong to the running one.
class EnemySaveTest : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        p = GameObject::Create("Provider")->AddComponent<Provider>();
        std::string err;
        ASSERT_TRUE(SceneManager::LoadSceneNow("DemonstrationLevel", &err)) << err;
        Step(2);
    }
    // Waits for the load in two stages: first until LevelEngine::Instance() is a different object,
    // then until loadProcess drops. Each wait is capped at 600 frames, so a stuck load ends in a
    // failed assertion rather than a hang.
    void LoadSlot(int slot) {
        LevelEngine* le = LevelEngine::Instance();
        p->LoadGame(slot, false);
        for (int frames = 0; LevelEngine::Instance() == le && frames < 600; ++frames) Step();
        for (int frames = 0; p->loadProcess && frames < 600; ++frames) Step();
        ASSERT_FALSE(p->loadProcess);
    }
    // Gives null both when no object has that path and when the object carries no Enemy, so
    // callers assert on the result before using it.
    static Enemy* EnemyAt(int k) {
        GameObject* go = GameObject::Find("/_ENEMY/#" + std::to_string(k));
        return go ? go->GetComponent<Enemy>() : nullptr;
    }
    Provider* p = nullptr;
};

TEST_F(EnemySaveTest, ADeadAnEngagedAndAnIdleEnemyComeBackAsTheyWere) {
    Enemy* dead = EnemyAt(0);
    Enemy* engaged = EnemyAt(2);
    Enemy* idle = EnemyAt(3);
    ASSERT_TRUE(dead && engaged && idle);
    const int total = LevelEngine::Instance()->maxEnemy;
    dead->Hit(1000, dead->transform().position(), "trap");  // a trap: its party stays calm
    engaged->SetAgression("Player");
    engaged->hp = 33;
    // The shift is about 0.71 units, far more than the 0.05 allowed after the load, so an enemy
    // put back at its place in the scene would be noticed.
    idle->transform().SetPosition(idle->transform().position() + Vec3(0.5f, 0, 0.5f));
    const Vec3 idlePlace = idle->transform().position();
    const Vec3 engagedPlace = engaged->transform().position();
    p->SaveGame(1);

    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_file(p->SlotPath(1, false).c_str()));
    // Records are read in enemy order: the first belongs to enemy 0, and two siblings further on
    // is enemy 2, the engaged one.
    pugi::xml_node first = doc.child("GAME").child("EnemyObject");
    EXPECT_STREQ(first.attribute("Death").value(), "True");
    EXPECT_STREQ(first.next_sibling("EnemyObject").next_sibling("EnemyObject").attribute("Agression").value(),
                 "True");

    // Cleared after the kill above, so that the count below covers only sounds played during the
    // load.
    AudioSystem::Current()->ClearLog();
    LoadSlot(1);
    EXPECT_EQ(AudioSystem::Current()->CountPlays("Enemy_Death"), 0u) << "no death sound while loading";
    dead = EnemyAt(0);
    engaged = EnemyAt(2);
    idle = EnemyAt(3);
    ASSERT_TRUE(dead && engaged && idle);
    LevelEngine* level = LevelEngine::Instance();
    EXPECT_EQ(level->maxEnemy, total);
    EXPECT_EQ(level->killEnemy, 1) << "restored dead, it still counts as killed";
    EXPECT_TRUE(dead->dead());
    EXPECT_FALSE(dead->gameObject().GetChild(0)->activeSelf());
    EXPECT_TRUE(dead->partyList.empty());

    EXPECT_TRUE(engaged->agression);
    EXPECT_EQ(engaged->target.get(), Player::Instance());
    EXPECT_FLOAT_EQ(engaged->hp, 33);
    EXPECT_FALSE(engaged->gameObject().FindChild("Detector")->activeSelf());
    // The tolerance is wider than for the idle enemy, which leaves room for an engaged enemy to
    // move a little in the frames of the load.
    EXPECT_LT(glm::distance(engaged->transform().position(), engagedPlace), 0.3f);

    EXPECT_FALSE(idle->agression);
    EXPECT_EQ(idle->target.get(), nullptr);
    EXPECT_LT(glm::distance(idle->transform().position(), idlePlace), 0.05f);

    // Further hits on the restored dead do nothing.
    dead->Hit(10, {}, "Player");
    EXPECT_EQ(level->killEnemy, 1);
    Step(30);
    EXPECT_TRUE(engaged->animatorOn()) << "its animation comes back";
}

TEST_F(EnemySaveTest, AnEnemyRecordWithoutItsHealthRejectsTheWholeLoad) {
    p->SaveGame(2);
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_file(p->SlotPath(2, false).c_str()));
    doc.child("GAME").child("EnemyObject").remove_attribute("Health");
    ASSERT_TRUE(doc.save_file(p->SlotPath(2, false).c_str()));
    // Both paths of the slot get the damaged document, so neither can supply an intact copy.
    ASSERT_TRUE(doc.save_file(p->SlotPath(2, true).c_str()));
    Enemy* first = EnemyAt(0);
    // A marker on the live enemy: had the load replaced the level or applied any health, the 7
    // would be gone. No frame runs between LoadGame and the check, so it covers what the call does
    // before it returns.
    first->hp = 7;
    p->loadProcess = true;
    p->LoadGame(2, false);
    EXPECT_FLOAT_EQ(EnemyAt(0)->hp, 7) << "a bad record changes nothing";
}

}  // namespace
}  // namespace ash::test
