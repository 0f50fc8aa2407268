/*
 * Checks how an item's count follows the difficulty, how placed items feed the level's totals, and
 * that the item templates carry what a pickup needs. The plain test calls Item::Adjusted directly.
 * The fixture tests place items under the _ITEM root and let a Step start them, so the provider,
 * its difficulty and the level must be in their intended state before that Step.
 */
#include "WorldFixture.h"

#include "platform/content/Content.h"
#include "world/Item.h"

#include <gtest/gtest.h>

namespace ash::test {
namespace {

using T = Item::Type;

TEST(ItemDifficulty, AmmunitionGrowsAndVitalsShrinkWithTruncatedDivision) {
    struct Case {
        T type;
        int count, easy, standart, hard;
    };
    // The negative row pins the rounding direction. If one factor takes 25 to 18, it lies between
    // 0.72 and 0.76, so -10 becomes something from -7.2 to -7.6: truncation gives -7, while
    // rounding down would give -8.
    for (Case c : {Case{T::health, 25, 25, 18, 13}, Case{T::armor, 25, 25, 18, 13},
                   Case{T::handgunAMMO, 10, 10, 14, 16}, Case{T::shotgunAMMO, 8, 8, 11, 12},
                   Case{T::quasarAMMO, 3, 3, 4, 4}, Case{T::energy, 25, 25, 25, 25},
                   Case{T::credit, 7, 7, 7, 7}, Case{T::health, -10, -10, -7, -5}}) {
        SCOPED_TRACE(static_cast<int>(c.type));
        // The last argument is the difficulty as a number: 0 for easy, 1 for standart, 2 for hard.
        EXPECT_EQ(Item::Adjusted(c.type, c.count, 0), c.easy);
        EXPECT_EQ(Item::Adjusted(c.type, c.count, 1), c.standart);
        EXPECT_EQ(Item::Adjusted(c.type, c.count, 2), c.hard);
    }
}

class ItemTest : public WorldTest {
  protected:
    // Type and count are set after the component is added but before the next Step, in which the
    // item adjusts itself. The _ITEM root must exist already.
    Item* Place(T type, int count) {
        GameObject* go = GameObject::Create("Item", GameObject::Find("/_ITEM"));
        go->tag = Item::kTag;
        Item* item = go->AddComponent<Item>();
        item->type = type;
        item->count = count;
        return item;
    }
    void SetUp() override {
        // The base fixture goes first because it starts the world into which the root is placed.
        WorldTest::SetUp();
        GameObject::Create("_ITEM");
    }
};

TEST_F(ItemTest, APlacedItemScalesOnceAndAddsToTheLevelTotals) {
    // Must precede the Step below, since the items read the difficulty when they start.
    provider->gameDifficult = Provider::GameDifficult::hard;
    Item* health = Place(T::health, 25);
    Item* credit = Place(T::credit, 1);
    Place(T::ZCoin, 1);
    Place(T::ZCoin, 1);
    // Totals are taken before the items start and compared as differences, so whatever the
    // fixture's level already counts doesn't matter.
    int credits = level->maxCredit, coins = level->maxZ;
    Step();
    EXPECT_EQ(health->count, 13);
    EXPECT_EQ(level->maxCredit, credits + 1);
    EXPECT_EQ(level->maxZ, coins + 2);
    // Credits count towards the total but aren't scaled, even on hard.
    EXPECT_EQ(credit->count, 1);
    // A level's own call after the start changes nothing more.
    health->SetDifficult();
    EXPECT_EQ(health->count, 13);
}

TEST_F(ItemTest, OutsideAPlayableLevelOrWithoutTheGameStateNothingChanges) {
    // The removals add up: the first half runs without a provider, the second without a provider
    // and without a level.
    Destroy(&provider->gameObject());
    Step();
    Item* ammo = Place(T::handgunAMMO, 10);
    Step();
    EXPECT_EQ(ammo->count, 10) << "no Provider: no difficulty";

    Destroy(&level->gameObject());
    Step();
    // A credit is used because it is a type that would be added to the level's totals.
    Item* health = Place(T::credit, 1);
    Step();
    // The flag stays false, so the item has not marked its adjustment as done.
    EXPECT_FALSE(health->difficultySet());
}

TEST_F(ItemTest, EveryItemTemplateIsAnItemOfItsOwnKindWithItsLooks) {
    struct Case {
        const char* name;
        T type;
    };
    for (Case c : {Case{"AmmoHandgun", T::handgunAMMO},
                   Case{"AmmoShotgun", T::shotgunAMMO},
                   Case{"AmmoAutomat", T::automatAMMO},
                   Case{"AmmoPlasmer", T::plasmerAMMO},
                   Case{"AmmoQuasar", T::quasarAMMO},
                   Case{"Health", T::health},
                   Case{"Energy", T::energy},
                   Case{"Armor", T::armor},
                   Case{"Credit", T::credit},
                   Case{"SuperCredit", T::SuperCredit},
                   Case{"ZCoin", T::ZCoin},
                   Case{"CardGreen", T::greenCard},
                   Case{"CardBlue", T::blueCard},
                   Case{"CardRed", T::redCard},
                   Case{"WeaponShotgun", T::shotgun},
                   Case{"WeaponRedShotgun", T::redShotgun},
                   Case{"WeaponAutomat", T::automat},
                   Case{"WeaponPlasmer", T::plasmer},
                   Case{"WeaponQuasar", T::quasar},
                   Case{"PsiEnergyShot", T::EnergyShot},
                   Case{"PsiBreakMind", T::breakMind},
                   Case{"PsiHellFire", T::HellFire}}) {
        SCOPED_TRACE(c.name);
        // TemplateName turns the bare item name into the name under which Content knows the
        // template.
        const GameObject* t = Content::Template(ItemChest::TemplateName(c.name));
        // An assertion rather than an expectation, because the lines below read through the
        // pointer.
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->tag, Item::kTag);
        const Item* item = t->GetComponent<Item>();
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->type, c.type);
        EXPECT_TRUE(item->pickupSound);
        EXPECT_FALSE(item->itemIcon.empty());
        EXPECT_FALSE(item->itemMiniIcon.empty());
        const Collider* trigger = t->GetComponent<Collider>();
        ASSERT_NE(trigger, nullptr);
        // A trigger reports the player's touch without blocking the way.
        EXPECT_TRUE(trigger->isTrigger);
    }
}

}  // namespace
}  // namespace ash::test
