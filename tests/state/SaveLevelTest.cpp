// Level saves: the per-object records and the two load phases, on small fixture scenes.
#include "state/SaveLevelFixture.h"

#include "platform/content/SceneManager.h"
#include "platform/core/Log.h"
#include "state/SaveFile.h"

#include <pugixml.hpp>

namespace ash {
namespace {

// Keeps document order, so comparing the result with a list checks the order of the names as well
// as their presence.
std::vector<std::string> Names(const pugi::xml_node& n, bool attributes) {
    std::vector<std::string> out;
    if (attributes)
        for (auto a : n.attributes()) out.push_back(a.name());
    else
        for (auto c : n.children()) out.push_back(c.name());
    return out;
}

using test::LevelSaveTest;

// Checks the file text itself, not a round trip: a writer and a reader that changed in the same
// way would still pass the load tests, but not this one.
TEST_F(LevelSaveTest, LevelSaveWritesEveryRecordInChildOrder) {
    p->SaveGame(2);
    EXPECT_TRUE(GameObject::Find("/UI/SaveNotification")->activeSelf())
        << "a manual save in a level shows the notice";
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string(ReadFile(p->savePath2).c_str()));
    pugi::xml_node game = doc.document_element();
    EXPECT_EQ(
        Names(game, false),
        (std::vector<std::string>{"Provider", "Level", "Player", "EnemyObject", "EnemyObject", "EnemyObject",
                                  "ItemObject", "ItemObject", "ItemObject", "InteractObject",
                                  "InteractObject", "TechnicalObject", "TechnicalObject", "MiniMap"}));
    pugi::xml_node level = game.child("Level");
    EXPECT_EQ(
        Names(level, true),
        (std::vector<std::string>{"GameType", "GameMode", "Difficult", "LevelName", "LevelTitle", "Credit",
                                  "ZCoins", "SuperCredit", "SecretRoom", "GetDamage", "AimShot", "MissShot",
                                  "LevelTime", "NavigatorPoint", "BlueCard", "GreenCard", "RedCard"}));
    EXPECT_STREQ(level.attribute("LevelName").value(), "Level3");
    EXPECT_STREQ(level.attribute("LevelTitle").value(), "Reactor");
    EXPECT_STREQ(level.attribute("AimShot").value(), "12");
    EXPECT_STREQ(level.attribute("GetDamage").value(), "35.5");

    // Returns the k-th record of one element name, counted from 0 among its own kind. k must be
    // below the number of such records, as the iterator is advanced without a bound.
    auto record = [&](const char* element, int k) {
        auto it = game.children(element).begin();
        std::advance(it, k);
        return *it;
    };
    EXPECT_EQ(Names(record("EnemyObject", 1), true),
              (std::vector<std::string>{"ObjName", "EnemyPosition", "EnemyRotation", "Death", "Health",
                                        "Agression"}));
    // Position parts are joined with a bar and whole numbers carry no decimals: {1.5f, 0, -2}
    // becomes 1.5|0|-2.
    EXPECT_STREQ(record("EnemyObject", 0).attribute("EnemyPosition").value(), "1.5|0|-2");
    EXPECT_STREQ(record("EnemyObject", 1).attribute("Death").value(), "True");
    EXPECT_EQ(Names(record("InteractObject", 0), true),
              (std::vector<std::string>{"ObjName", "MonitorOpened", "ChestOpened"}))
        << "handlers in their order, not the order they registered in";
    // An object without a matching handler still gets a record with its name, which keeps the
    // records in step with the scene's children.
    EXPECT_EQ(Names(record("InteractObject", 1), true), (std::vector<std::string>{"ObjName"}));
    EXPECT_EQ(Names(record("TechnicalObject", 0), true),
              (std::vector<std::string>{"ObjName", "SecretEntered"}));
    EXPECT_EQ(Names(record("TechnicalObject", 1), true), (std::vector<std::string>{"ObjName"}))
        << "only the object named SecretTrigger saves its flag";
    // The flag is the reverse of the active state: ChangeLevel switched item 1 off, so it counts
    // as taken.
    EXPECT_STREQ(record("ItemObject", 1).attribute("ItemTake").value(), "True");
    EXPECT_STREQ(record("ItemObject", 2).attribute("ItemTake").value(), "False");
    EXPECT_EQ(Names(game.child("MiniMap"), true),
              (std::vector<std::string>{"Count", "Block0", "Block1", "Block2"}));
    // Only the alpha of each fog colour is expected in the file; Block1 is the 0.25f of the second
    // colour.
    EXPECT_STREQ(game.child("MiniMap").attribute("Block1").value(), "0.25");
    EXPECT_EQ(p->GetLoadSlotsData()[2].hp, 64) << "a level save shows the player's vitals";
}

TEST_F(LevelSaveTest, LoadingFromTheMenuRestoresTheRecordThenTheLevel) {
    p->SaveGame(2);
    const uint64_t before = p->instanceId();
    Provider* fresh = BackToMenu();
    // Ids are compared and not pointers, since a new object may be given the address of the
    // destroyed one.
    ASSERT_NE(fresh->instanceId(), before);
    EXPECT_EQ(fresh->credit, 0);

    // The slot is kept on the Provider because the second phase, run after the scene change, reads
    // it back from there.
    fresh->loadSlot = 2;
    // The second argument picks the reserve copy, so it is true just when the main file fails the
    // check.
    fresh->LoadGame(2, !fresh->CheckSaveFileIsNotBroken(2));
    EXPECT_EQ(fresh->credit, 77) << "phase 1 restores the record";
    EXPECT_EQ(fresh->gameDifficult, Provider::GameDifficult::standart);
    EXPECT_TRUE(fresh->loadProcess);
    RunUntilScene("Level3");
    ASSERT_EQ(SceneManager::GetActiveScene().name(), "Level3");
    EXPECT_EQ(Enemy(0)->health, 100) << "the level starts as shipped";
    // The overlay is switched on by hand so that finding it hidden in ExpectLevelRestored proves
    // the load did it.
    GameObject::Find("/UI/LOADING")->SetActive(true);

    fresh->LoadGame(fresh->loadSlot, !fresh->CheckSaveFileIsNotBroken(fresh->loadSlot));
    ExpectLevelRestored(*fresh);
    auto* engineFake = GameObject::Find("/_ENGINE_")->GetComponent<FakeLevelEngine>();
    // Exactly one entry means the counters were handed to the level once, in the second phase.
    ASSERT_EQ(engineFake->restored.size(), 1u);
    const LoadedLevelCounters& c = engineFake->restored[0];
    EXPECT_EQ(c.aimShot, 12) << "a whole count written as 12 reads back as 12";
    EXPECT_EQ(c.missShot, 4);
    EXPECT_EQ(c.currCredit, 3);
    EXPECT_EQ(c.currZ, std::optional<int32_t>(2));
    EXPECT_EQ(c.navigatorPoint, std::optional<std::string>("P7"));
    EXPECT_TRUE(c.blueCard);
    EXPECT_FALSE(c.redCard);
    EXPECT_FLOAT_EQ(c.levelTime, 93.25f);
}

// An absent counter has to arrive as an empty optional, not as 0 or an empty string, and must not
// stop the other records from being applied.
TEST_F(LevelSaveTest, OptionalLevelCountersMayBeAbsent) {
    p->SaveGame(1);
    EditBoth(1, [](pugi::xml_node game) {
        for (const char* a : {"ZCoins", "SuperCredit", "NavigatorPoint"})
            game.child("Level").remove_attribute(a);
    });
    LoadBothPhasesInPlace(1);
    auto* engineFake = GameObject::Find("/_ENGINE_")->GetComponent<FakeLevelEngine>();
    ASSERT_EQ(engineFake->restored.size(), 1u);
    EXPECT_FALSE(engineFake->restored[0].currZ);
    EXPECT_FALSE(engineFake->restored[0].superCredit);
    EXPECT_FALSE(engineFake->restored[0].navigatorPoint) << "no point: the navigator stops";
    ExpectLevelRestored(*p);
}

TEST_F(LevelSaveTest, ABadRecordLeavesTheLevelUntouched) {
    p->SaveGame(1);
    // Record numbers in the messages count from 0 within one element name. Copying an enemy record
    // gives four for three objects, so the first one too many is EnemyObject 3.
    const std::pair<const char*, std::function<void(pugi::xml_node)>> faults[] = {
        {"EnemyObject 1: missing attribute \"Health\"",
         [](pugi::xml_node g) {
             // Finds the record through the enemy that ChangeLevel killed, so this fault has to
             // run before the first ResetLevel.
             g.find_child_by_attribute("EnemyObject", "Death", "True").remove_attribute("Health");
         }},
        {"EnemyObject 3: the scene's \"_ENEMY\" has 3 objects",
         [](pugi::xml_node g) { g.insert_copy_after(g.child("EnemyObject"), g.child("EnemyObject")); }},
        {"TechnicalObject 0: attribute \"SecretEntered\" is not True or False",
         [](pugi::xml_node g) { g.child("TechnicalObject").attribute("SecretEntered").set_value("yes"); }},
    };
    for (auto& [message, fault] : faults) {
        // Saving again replaces both files, which removes the fault of the round before.
        p->SaveGame(1);
        EditBoth(1, fault);
        ResetLevel();
        GameObject::Find("/UI/LOADING")->SetActive(true);
        // Without this a message from an earlier round could satisfy the check below.
        Log::ClearMemory();
        // Setting the flag by hand skips phase 1: ResetLevel has already loaded the scene, so
        // LoadGame goes straight to the records.
        p->loadProcess = true;
        p->LoadGame(1, false);
        EXPECT_TRUE(Log::Contains(message)) << message;
        // In the first round the record of enemy 0 is valid and says 40, while the fault is in
        // enemy 1. Still reading 100 shows that no record is applied until the whole document has
        // been accepted.
        EXPECT_EQ(Enemy(0)->health, 100) << message;
        EXPECT_TRUE(GameObject::Find("/_ITEM")->GetChild(1)->activeSelf()) << message;
        EXPECT_TRUE(GameObject::Find("/_ENGINE_")->GetComponent<FakeLevelEngine>()->restored.empty())
            << message;
        EXPECT_FALSE(p->loadProcess) << "the load ends, the level plays on as shipped";
        EXPECT_FALSE(GameObject::Find("/UI/LOADING")->activeSelf());
    }
}

// A hub save has no objects to restore, so one LoadGame call is enough: it fills the record, asks
// the loading screen for the scene and leaves loadProcess false.
TEST_F(LevelSaveTest, AHubSaveLoadsTheHubThroughTheLoadingScreen) {
    ASSERT_TRUE(SceneManager::LoadSceneNow("Hub"));
    p->gameType = Provider::GameType::Hub;
    p->credit = 410;
    p->SaveGame(0);
    ASSERT_TRUE(SceneManager::LoadSceneNow("MainMenu"));
    // Asked for again after the scene changes instead of going on with the pointer from SetUp.
    Provider* menu = Provider::Instance();
    auto* screen = GameObject::Create("MenuLoading")->AddComponent<RecordingLoadScreen>();
    menu->LoadGame(0, false);
    EXPECT_EQ(menu->credit, 410);
    EXPECT_FALSE(menu->loadProcess);
    ASSERT_EQ(screen->requests.size(), 1u);
    EXPECT_EQ(screen->requests[0], (std::pair<std::string, bool>("Hub", true)));
}

TEST_F(LevelSaveTest, ADocumentWithoutLevelLoadsNoScene) {
    p->credit = 55;
    p->SaveGame(1);
    // Removes the element from both copies; with an intact reserve the load could still find a
    // scene to go to.
    EditBoth(1, [](pugi::xml_node g) {
        while (g.child("Level")) g.remove_child("Level");
    });
    auto* screen = GameObject::Create("Loading")->AddComponent<RecordingLoadScreen>();
    // Cleared after the save, so the 55 below can only have come from the file.
    p->credit = 0;
    p->LoadGame(1, false);
    EXPECT_EQ(p->credit, 55);
    EXPECT_TRUE(screen->requests.empty());
    EXPECT_FALSE(p->loadProcess);
}

}  // namespace
}  // namespace ash
