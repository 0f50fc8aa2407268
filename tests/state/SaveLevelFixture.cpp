/*
 * Puts the Level3 scene into a known played state for the level save tests and checks that a load
 * brings it back. SetUp leaves the engine in that scene with the changes made; a test can then
 * save, reload or leave the level, load, and call ExpectLevelRestored. The literals there repeat
 * those of SetUp and ChangeLevel, so they have to change together. Scene objects are looked up by
 * path on each call because a scene load replaces them, while p is taken once and is out of date
 * after BackToMenu.
 */
#include "state/SaveLevelFixture.h"

#include "platform/content/SceneManager.h"
#include "state/SaveRecord.h"

namespace ash {

namespace test {

void LevelSaveTest::SetUp() {
    StateTest::SetUp();
    assetsDir = StateFixtures();
    RestartEngine();
    std::string err;
    ASSERT_TRUE(SceneManager::LoadSceneNow("MainMenu", &err)) << err;
    Step();
    p = Provider::Instance();
    ASSERT_NE(p, nullptr);
    // gameType and credit are set after this call, so nothing it writes can replace them; 77 is
    // the credit that ExpectLevelRestored looks for.
    p->SetNewGameValues(Provider::GameDifficult::standart);
    ResetLevel();
    p->gameType = Provider::GameType::InGame;
    p->credit = 77;
    ChangeLevel();
}

// k is the child index under /_ENEMY; that child must exist and carry a TestEnemy, since the chain
// dereferences each result directly.
TestEnemy* LevelSaveTest::Enemy(int k) {
    return GameObject::Find("/_ENEMY")->GetChild(k)->GetComponent<TestEnemy>();
}

void LevelSaveTest::ResetLevel() {
    std::string err;
    ASSERT_TRUE(SceneManager::LoadSceneNow("Level3", &err)) << err;
    Step();
}

void LevelSaveTest::ChangeLevel() {
    Enemy(0)->health = 40;
    Enemy(0)->aggressive = true;
    Enemy(0)->transform().SetPosition({1.5f, 0, -2});
    Enemy(0)->transform().SetEulerAngles({0, 90, 0});
    Enemy(1)->dead = true;
    Enemy(1)->health = 0;
    GameObject::Find("/_ITEM")->GetChild(1)->SetActive(false);
    GameObject::Find("/_INTERACT/Chest")->GetComponent<TestChest>()->opened = true;
    GameObject::Find("/_INTERACT/Chest")->GetComponent<TestMonitor>()->opened = true;
    GameObject::Find("/_TECHNICAL/SecretTrigger")->GetComponent<TestSecretTrigger>()->entered = true;
    // Lamp holds the same component as SecretTrigger, but its flag is not saved, so it has to read
    // false after a load.
    GameObject::Find("/_TECHNICAL/Lamp")->GetComponent<TestSecretTrigger>()->entered = true;
    GameObject::Find("/Player/MiniMapMarker/FogOfWarPoint")->GetComponent<FakeFog>()->colors = {
        {0, 0, 0, 1}, {0, 0, 0, 0.25f}, {0, 0, 0, 0.5f}};
    auto* level = GameObject::Find("/_ENGINE_")->GetComponent<FakeLevelEngine>();
    level->counters = {3, 2, true, 1, 35.5f, 12, 4, 93.25f, std::string("P7"), true, false, false};
    auto* player = GameObject::Find("/Player")->GetComponent<TestPlayer>();
    player->transform().SetPosition({5, 1, 5});
    player->hp = 64;
    player->mp = 30;
    player->armor = 10;
}

void LevelSaveTest::ExpectLevelRestored(Provider& pr) {
    EXPECT_EQ(Enemy(0)->health, 40);
    EXPECT_TRUE(Enemy(0)->aggressive);
    EXPECT_NEAR(Enemy(0)->transform().position().x, 1.5f, 1e-5);
    EXPECT_NEAR(Enemy(0)->transform().eulerAngles().y, 90, 1e-3);
    EXPECT_TRUE(Enemy(1)->dead);
    // ChangeLevel leaves this enemy alone, so a record applied to the wrong child would show here.
    EXPECT_EQ(Enemy(2)->health, 100);
    GameObject* items = GameObject::Find("/_ITEM");
    EXPECT_TRUE(items->GetChild(0)->activeSelf());
    EXPECT_FALSE(items->GetChild(1)->activeSelf()) << "a taken item is switched off";
    EXPECT_TRUE(items->GetChild(2)->activeSelf());
    EXPECT_TRUE(GameObject::Find("/_INTERACT/Chest")->GetComponent<TestChest>()->opened);
    EXPECT_TRUE(GameObject::Find("/_INTERACT/Chest")->GetComponent<TestMonitor>()->opened);
    EXPECT_TRUE(GameObject::Find("/_TECHNICAL/SecretTrigger")->GetComponent<TestSecretTrigger>()->entered);
    EXPECT_FALSE(GameObject::Find("/_TECHNICAL/Lamp")->GetComponent<TestSecretTrigger>()->entered);
    auto& fog = GameObject::Find("/Player/MiniMapMarker/FogOfWarPoint")->GetComponent<FakeFog>()->colors;
    ASSERT_EQ(fog.size(), 3u);
    EXPECT_EQ(fog[1], Color(0, 0, 0, 0.25f));
    EXPECT_EQ(pr.loadColors.size(), 3u);
    EXPECT_EQ(GameObject::Find("/Player")->transform().position(), Vec3(5, 1, 5));
    EXPECT_EQ(pr.hp, 64) << "the player's record goes into the game state";
    EXPECT_EQ(pr.credit, 77);
    EXPECT_FALSE(pr.loadProcess);
    EXPECT_FALSE(GameObject::Find("/UI/LOADING")->activeSelf()) << "the loading overlay is hidden at the end";
}

// Ends with a different Provider from the one the test began with, so callers go on with the
// returned pointer and not with p.
Provider* LevelSaveTest::BackToMenu() {
    Provider::DestroyRecord();
    Step();
    std::string err;
    EXPECT_TRUE(SceneManager::LoadSceneNow("MainMenu", &err)) << err;
    Step();
    return Provider::Instance();
}

void LevelSaveTest::RunUntilScene(const std::string& name) {
    // At least one frame: the scene asked for may be the one already running.
    int frames = 0;
    // Gives up after 600 frames without failing, so a caller that depends on the scene has to
    // check its name.
    do Step();
    while (++frames < 600 && SceneManager::GetActiveScene().name() != name);
    Step();
}

// Both copies get the edit, because a load that rejects the main file would otherwise succeed from
// the unedited reserve.
void LevelSaveTest::EditBoth(int slot, const std::function<void(pugi::xml_node)>& edit) {
    for (bool reserve : {false, true}) {
        pugi::xml_document doc;
        ASSERT_TRUE(doc.load_string(ReadFile(p->SlotPath(slot, reserve)).c_str()));
        edit(doc.document_element());
        WriteFile(p->SlotPath(slot, reserve), save::ToText(doc));
    }
}

void LevelSaveTest::LoadBothPhasesInPlace(int slot) {
    // loadProcess tells LoadGame which phase to run: false starts the reload of the level, and the
    // true it leaves behind makes the second call apply the records.
    p->loadProcess = false;
    p->LoadGame(slot, false);
    ASSERT_TRUE(p->loadProcess);
    RunUntilScene("Level3");
    EXPECT_EQ(Enemy(0)->health, 100) << "the level was loaded again";
    p->LoadGame(slot, !p->CheckSaveFileIsNotBroken(slot));
}

}  // namespace test
}  // namespace ash
