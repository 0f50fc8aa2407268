/*
 * Checks how a chest opens, by a tap through TryOpen or by a restore through LoadProcess, and what
 * each way sets off: the selection window, the animation, the after-open calls and the copy under
 * the minimap. Chests are made under the interact or minimap parent, and a step is run before they
 * are used. The window is shared by the chests of a test, so it has to be hidden before a second
 * one can be opened by a tap.
 */
#include "WorldFixture.h"

#include "platform/core/Log.h"
#include "progression/Achievements.h"
#include "world/Item.h"

#include <gtest/gtest.h>

namespace ash::test {
namespace {

class ChestTest : public WorldTest {};

TEST_F(ChestTest, ATapOpensWithinReachOnceAndNotWhileTheWindowShows) {
    Vec3 at = player->transform().position();
    // The two distances close in on the reach: 2.3 still opens and 2.31 does not.
    ItemChest* near = MakeChest(at + Vec3(2.3f, 0, 0), interact);
    ItemChest* far = MakeChest(at + Vec3(0, 0, 2.31f), interact);
    ItemChest* other = MakeChest(at + Vec3(0, 0, -1), interact);
    int afterOpen = 0;
    near->EventAfterOpen.AddListener([&] { ++afterOpen; });
    Step();

    far->TryOpen();
    EXPECT_FALSE(far->opened);
    near->TryOpen();
    EXPECT_TRUE(near->opened);
    EXPECT_TRUE(near->GetComponent<Animation>()->IsPlaying("Open"));
    ASSERT_EQ(window->shown.size(), 1u);
    EXPECT_EQ(window->shown[0], near);
    EXPECT_EQ(afterOpen, 1);
    EXPECT_EQ(near->color, Color(1, 1, 1, 1));

    // The window is open: another chest waits; an opened chest never opens again.
    other->TryOpen();
    EXPECT_FALSE(other->opened);
    // With the window hidden, the chest's own opened state is the only thing left to refuse the
    // second tap. The list of shown chests keeps its entry after hiding, so its size still counts
    // the openings.
    window->HideItemSelector();
    near->TryOpen();
    EXPECT_EQ(window->shown.size(), 1u);
    EXPECT_EQ(afterOpen, 1);
    other->TryOpen();
    EXPECT_TRUE(other->opened);
}

TEST_F(ChestTest, AClosedChestTwinklesTowardGoldAndStopsWhenOpened) {
    ItemChest* chest = MakeChest(player->transform().position(), interact);
    Step(20);
    // Red stays full while blue falls faster than green, which is the way from white to gold.
    EXPECT_FLOAT_EQ(chest->color.r, 1);
    EXPECT_LT(chest->color.b, 0.95f) << "0.3 s in, the colour has moved toward gold";
    EXPECT_GT(chest->color.g, chest->color.b);
    chest->TryOpen();
    Step(20);
    EXPECT_EQ(chest->color, Color(1, 1, 1, 1));
}

TEST_F(ChestTest, TheMinimapCopyAtTheSamePlaceOpensAndAMissingCopyIsSkipped) {
    Vec3 at = player->transform().position();
    GameObject::Create("Crate", interact);
    ItemChest* first = MakeChest(at, interact, "ItemChest");
    // Both chests stand at the same position, so distance cannot decide which of them the single
    // copy belongs to.
    ItemChest* second = MakeChest(at, interact, "ItemChest2");
    ItemChest* copy1 = MakeChest(at + Vec3(0, -40, 0), minimap, "ItemChest");
    Step();
    second->TryOpen();
    EXPECT_TRUE(second->opened);
    EXPECT_FALSE(copy1->opened) << "the minimap holds no copy at the second place";
    // Needed before the next tap, which an open window would refuse.
    window->HideItemSelector();
    first->TryOpen();
    EXPECT_TRUE(copy1->opened);
    EXPECT_TRUE(copy1->GetComponent<Animation>()->IsPlaying("Open"));
}

TEST_F(ChestTest, AnItemNameWithoutATemplateSpawnsNothingAndSaysSoOnce) {
    ItemChest* chest = MakeChest(player->transform().position(), interact);
    // Set before the first step, in which the item names are looked up and the missing one is
    // logged.
    chest->item2name = "NoSuchItem";
    Log::ClearMemory();
    Step();
    EXPECT_NE(chest->item1, nullptr);
    EXPECT_EQ(chest->item2, nullptr);
    EXPECT_EQ(Log::Count("NoSuchItem"), 1u);

    GameObject* taken = chest->SpawnItem(0);
    ASSERT_NE(taken, nullptr);
    EXPECT_EQ(taken->GetComponent<Item>()->type, Item::Type::health);
    EXPECT_NEAR(taken->transform().position().y, player->transform().position().y - 1, 1e-5);
    EXPECT_EQ(chest->SpawnItem(1), nullptr);
    // Index 1 is the slot left empty by the unknown name and 2 is past the two slots; both give
    // null.
    EXPECT_EQ(chest->SpawnItem(2), nullptr);
}

TEST_F(ChestTest, RestoringAnOpenedChestRunsItsAfterOpenCallsWithoutTheWindow) {
    // Far out of reach, where a tap would do nothing: a restore does not ask for the distance. The
    // copy is found although its position does not correspond.
    ItemChest* chest = MakeChest(player->transform().position() + Vec3(30, 0, 0), interact);
    ItemChest* copy = MakeChest({0, -40, 0}, minimap);
    GameObject* arrow = GameObject::Create("Arrow", &chest->gameObject());
    chest->arrowIndicator = arrow;
    int afterOpen = 0;
    chest->EventAfterOpen.AddListener([&] { ++afterOpen; });
    Step();
    chest->LoadProcess();
    EXPECT_TRUE(chest->opened);
    EXPECT_TRUE(copy->opened);
    EXPECT_FALSE(arrow->activeSelf());
    EXPECT_EQ(afterOpen, 1);
    EXPECT_TRUE(window->shown.empty());
    // A restore is silent, so loading does not play the opening sound.
    EXPECT_FALSE(chest->GetComponent<AudioSource>()->isPlaying());
}

}  // namespace
}  // namespace ash::test
