/*
 * Checks the supplies window in a level: what a press restores, what it takes from the allowance
 * held by the Provider, and when it is turned down. The handlers are called directly, and the
 * results are read from the player, the firearms and the window's labels. Fields written past the
 * window show up there after it is opened or updated again.
 */
#include "platform/device/Analytics.h"
#include "platform/device/Services.h"
#include "progression/UpgradeFixture.h"

namespace ash::test {

namespace {
// The path starts below the UI root, which the fixture's lookup puts in front.
constexpr const char* kHealth = "SuppliesWindow/Window/StatusParent/BonusHealthButton";
}

TEST_F(LevelWindowsTest, HealthSuppliesUntilTheLimit) {
    auto& analytics = Services::Get().Install<RecordingAnalytics>();
    player->SetHealth(80);
    ui->ShowSuppliesWindow();
    EXPECT_TRUE(Shown("SuppliesWindow/Window"));
    EXPECT_EQ(TextOf(std::string(kHealth) + "/_count"), "Available: 5/5");
    supplies->ButtonRestoreHP();
    // The player starts from 80 so that the supply would overshoot; a press that is partly wasted
    // still costs one of the five.
    EXPECT_EQ(player->hp, 100) << "capped at the maximum";
    EXPECT_EQ(provider->healthBonusLimit, 4);
    EXPECT_EQ(TextOf(std::string(kHealth) + "/_count"), "Available: 4/5");
    EXPECT_FALSE(bonusHealth->activeSelf()) << "the HUD's own health offer goes";
    ASSERT_FALSE(analytics.events.empty());
    EXPECT_EQ(analytics.events.back().name, "Supplies");
    EXPECT_EQ(analytics.events.back().payload["Target"], "HP");
    for (int i = 0; i < 4; ++i) {
        // Health is lowered before each press, because at full health the supply would be turned
        // down and the allowance would not move. Four presses use up the remaining four.
        player->SetHealth(10);
        supplies->ButtonRestoreHP();
    }
    EXPECT_EQ(provider->healthBonusLimit, 0);
    EXPECT_TRUE(Shown(std::string(kHealth) + "/LIMIT"));
    player->SetHealth(10);
    // With nothing left the press neither heals nor drives the allowance below zero.
    supplies->ButtonRestoreHP();
    EXPECT_EQ(player->hp, 10);
    EXPECT_EQ(provider->healthBonusLimit, 0);
}

TEST_F(LevelWindowsTest, ASupplyNotNeededShowsTheNoticeAndKeepsTheAllowance) {
    // The allowance is a pointer to a Provider member, so one loop can check three different
    // counters. perLevel is the value a level starts with, which a refused press must leave
    // untouched.
    struct Case {
        const char* what;
        std::function<void()> setup;
        std::function<void()> press;
        int32_t Provider::*allowance;
        int32_t perLevel;
    };
    const Case cases[] = {
        {"health at its maximum", [this] { player->SetHealth(player->maxHp); },
         [this] { supplies->ButtonRestoreHP(); }, &Provider::healthBonusLimit, 5},
        {"energy at its maximum", [this] { player->SetEnergy(player->maxMp); },
         [this] { supplies->ButtonRestoreMP(); }, &Provider::manaBonusLimit, 5},
        {"automat with a full bag",
         [this] {
             // The automat has to be owned, with its bag exactly at the maximum, for the refusal
             // to come from the full bag.
             player->automat = true;
             Gun("Automat")->maxAmmo = 200;
             Gun("Automat")->bagAmmo = 200;
         },
         [this] { supplies->ButtonRestoreRIFLE(); }, &Provider::rifleAmmoBonusLimit, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The window is closed and opened again around each setup, so each case begins with a
        // fresh opening.
        supplies->HideWindow();
        c.setup();
        ui->ShowSuppliesWindow();
        c.press();
        EXPECT_TRUE(Shown("SuppliesWindow/Window/NoNeedInform"));
        EXPECT_EQ(provider->*c.allowance, c.perLevel);
    }
}

TEST_F(LevelWindowsTest, WeaponEntriesFollowTheFirearmsOwnedAndFillTheirBags) {
    ui->ShowSuppliesWindow();
    EXPECT_FALSE(Shown("SuppliesWindow/Window/AmmoParent/BonusShotgunAmmo"));
    EXPECT_FALSE(Shown("SuppliesWindow/Window/AmmoParent/BonusAutomatAmmo"));
    player->shotgun = true;
    // Both shotguns share one supply. A bag at 47 of 50 leaves room for three rounds, which makes
    // the cap visible.
    for (const char* name : {"Shotgun", "RedShotgun"}) {
        Gun(name)->maxAmmo = 50;
        Gun(name)->bagAmmo = 47;
    }
    // The shotgun was gained while the window was open, and its entry appears once the window is
    // refreshed.
    supplies->UpdateWindow();
    EXPECT_TRUE(Shown("SuppliesWindow/Window/AmmoParent/BonusShotgunAmmo"));
    supplies->ButtonRestoreSHOTGUN();
    EXPECT_EQ(Gun("Shotgun")->bagAmmo, 50) << "capped at the bag";
    EXPECT_EQ(Gun("RedShotgun")->bagAmmo, 50);
    // One press fills two firearms but counts once: 4 goes to 3.
    EXPECT_EQ(provider->shotgunAmmoBonusLimit, 3);
    player->SetEnergy(10);
    supplies->ButtonRestoreMP();
    // Energy is stored in tenths of what is displayed, so one unit on screen is ten here and 10
    // becomes 20.
    EXPECT_EQ(player->mp, 20) << "one displayed unit";
}

}  // namespace ash::test
