/*
 * Plays one copy of a level, turns its state into save text, removes it and applies the text to a
 * second copy. Build makes both copies in the same way, so whatever differs from a new level
 * afterwards comes from the text. The counters in Level show which events ran again during
 * loading, and TearDownLevel has to finish before the second Build because both copies use the
 * same object names.
 */
#include "WorldFixture.h"

#include "state/SaveFile.h"
#include "world/Item.h"

#include <gtest/gtest.h>

#include <string>

namespace ash::test {
namespace {

// A level with two items, a chest and a green-locked monitor with its door, saved after the player
// took an item, opened the chest and the door, then loaded into a fresh copy of the same level.
class ItemSaveTest : public WorldTest {
  protected:
    struct Level {
        GameObject* items = nullptr;
        ItemChest* chest = nullptr;
        InteractMonitorNew* monitor = nullptr;
        OpenCloseDoor* door = nullptr;
        int chestAfterOpen = 0, monitorOpens = 0;
    };

    // The listeners keep a reference to the given Level, so it must stay in place for as long as
    // its chest and monitor can raise events.
    void Build(Level& l) {
        l.items = GameObject::Create("_ITEM");
        // The order fixes the child indices used below: 0 is Credit, 1 is Health.
        for (const char* name : {"Credit", "Health"}) {
            GameObject* go = GameObject::Create(name, l.items);
            go->tag = Item::kTag;
            go->AddComponent<Item>();
        }
        Vec3 at = player->transform().position();
        l.monitor = MakeMonitor(at, CardLock::green, "SouthDoor");
        l.chest = MakeChest(at, interact);
        l.door = MakeDoor("SouthDoor");
        l.chest->EventAfterOpen.AddListener([&l] { ++l.chestAfterOpen; });
        l.monitor->openEvent.AddListener([&l] { ++l.monitorOpens; });
        Step();
    }
    void TearDownLevel(Level& l) {
        Destroy(l.items);
        Destroy(&l.door->gameObject());
        for (auto& child : interact->children()) Destroy(child.get());
        // The step completes the removals, so lookups by name in the next copy can't meet the old
        // objects.
        Step();
    }
};

TEST_F(ItemSaveTest, ATakenItemAnOpenedChestAndAnOpenedDoorComeBackFromASave) {
    provider->gameType = Provider::GameType::InGame;
    Level played;
    Build(played);
    // Only one of the two items is taken, which is why the text must hold both a True and a False
    // ItemTake.
    played.items->GetChild(1)->GetComponent<Item>()->Destroy();
    played.chest->TryOpen();
    window->HideItemSelector();
    level->greenCard = true;
    played.monitor->ButtonOpen();
    // 70 frames are about 1.17 s, enough for the card's one-second insertion to end and the door
    // to open.
    Step(70);
    ASSERT_TRUE(played.door->opened);
    std::string text = save::BuildSaveText(*provider);
    for (const char* attr :
         {"ItemTake=\"True\"", "ItemTake=\"False\"", "ChestOpened=\"True\"", "MonitorOpened=\"True\""})
        EXPECT_NE(text.find(attr), std::string::npos) << attr;
    TearDownLevel(played);

    Level fresh;
    Build(fresh);
    ASSERT_FALSE(fresh.door->opened);
    save::LoadOutcome out = save::ApplySaveText(*provider, text, save::LoadPhase::LevelObjects);
    ASSERT_TRUE(out.applied) << out.error;
    EXPECT_TRUE(fresh.items->GetChild(0)->activeSelf());
    EXPECT_FALSE(fresh.items->GetChild(1)->activeSelf());
    EXPECT_TRUE(fresh.chest->opened);
    EXPECT_EQ(fresh.chestAfterOpen, 1) << "the chest's after-open calls run again";
    // The single entry dates from TryOpen in the played level. Restoring the second chest must not
    // add another.
    EXPECT_TRUE(window->shown.size() == 1u) << "no window for a restored chest";
    EXPECT_TRUE(fresh.door->opened) << "the door opens at once, without the card";
    EXPECT_TRUE(fresh.monitor->opened);
    EXPECT_EQ(fresh.monitorOpens, 1);
    // Restoring skips the card's insertion, so its model stays hidden.
    EXPECT_FALSE(fresh.monitor->gameObject().FindChild("Model/CARDS/green")->activeSelf());
}

}  // namespace
}  // namespace ash::test
