/*
 * Exercises the upgrade window, where steps are bought with ZPoint or credit and must arrive in
 * two places: the Provider, which holds the saved value, and the live player, firearm or PSI
 * component. Weapon steps also run through a free-step cycle kept in the preferences, so the tests
 * that buy them set its position first. The window reads prices and values when it is shown or
 * refreshed, and a direct write to the Provider needs a refresh to be seen. The last test checks
 * the ladders behind the steps without an engine.
 */
#include "progression/UpgradeFixture.h"

#include "platform/core/Files.h"
#include "progression/UpgradeLadders.h"

namespace ash::test {

namespace {
// Both prefixes end in a slash and are completed by the test with the entry and its child.
constexpr const char* kWeapons = "UpgradeWindow/Window/Weapons/";
constexpr const char* kStatus = "UpgradeWindow/Window/Status/";
}  // namespace

TEST_F(LevelWindowsTest, FiveHealthStepsCostFifteenZAndLeaveHealthAsItWas) {
    provider->ZPoint = 20;
    player->hp = 90;
    upgrade->ShowWindow();
    EXPECT_EQ(Time::timeScale(), 0.f) << "the game stops while the window is open";
    std::vector<std::string> prices;
    // Five steps cost 1 + 2 + 3 + 4 + 5 = 15 of the 20 points. The sixth round finds the button
    // hidden and calls the handler all the same, which must charge nothing.
    for (int i = 0; i < 6; ++i) {
        // The price is read before the step, since buying it changes the label to the next one.
        prices.push_back(Shown(std::string(kStatus) + "Health/ButtonUpgrade")
                             ? TextOf(std::string(kStatus) + "Health/ButtonUpgrade/Price")
                             : "hidden");
        upgrade->UpgradeButtonStatus("Health");
    }
    EXPECT_EQ(prices, (std::vector<std::string>{"1", "2", "3", "4", "5", "hidden"}));
    EXPECT_EQ(provider->maxHp, 200);
    EXPECT_EQ(player->maxHp, 200);
    // A higher maximum does not heal: the player had 90 and keeps 90, while the maximum rises by
    // 20 a step from 100 to 200.
    EXPECT_EQ(player->hp, 90);
    EXPECT_EQ(provider->ZPoint, 5);
    EXPECT_EQ(TextOf(std::string(kStatus) + "Health/Descr"), "Maximum Health: 200");
    upgrade->CloseWindow();
    EXPECT_EQ(Time::timeScale(), 1.f);
}

TEST_F(LevelWindowsTest, EnergyShowsInTenthsAndStaminaReachesTheMovement) {
    provider->ZPoint = 10;
    upgrade->ShowWindow();
    EXPECT_EQ(TextOf(std::string(kStatus) + "Mana/Descr"), "Maximum Energy: 5");
    upgrade->UpgradeButtonStatus("Mana");
    EXPECT_EQ(TextOf(std::string(kStatus) + "Mana/Descr"), "Maximum Energy: 6");
    // The value is taken just before the step so that the check does not depend on what the
    // movement starts with.
    const float before = player->fpsContoller->maxStamina;
    upgrade->UpgradeButtonStatus("Stamina");
    EXPECT_EQ(provider->stamina, 5);
    EXPECT_EQ(player->fpsContoller->maxStamina, before + 1);
    EXPECT_EQ(provider->ZPoint, 10 - 1 - 1);
}

TEST_F(LevelWindowsTest, PistolAmmunitionCostsHundredHundredThenHundredFifty) {
    provider->credit = 1000;
    upgrade->ShowWindow();
    upgrade->SwitchCategory("Weapons");
    std::vector<int32_t> spent, values;
    for (int i = 0; i < 3; ++i) {
        const int32_t before = provider->credit;
        // The cycle is put back to its start before each purchase. Otherwise the second step would
        // open the free offer and no credit would be spent in that round.
        Prefs::SetInt(UpgradeWindow::kFreeStepPref, 0);
        upgrade->ButtonUpgradePistol("Ammo");
        spent.push_back(before - provider->credit);
        values.push_back(provider->gunMaxAmmo);
    }
    EXPECT_EQ(spent, (std::vector<int32_t>{100, 100, 150}));
    // From 120 the steps add 25, 25 and 30. The last one is larger and also dearer.
    EXPECT_EQ(values, (std::vector<int32_t>{145, 170, 200}));
    // The upgrade is named Pistol, but the firearm it changes is the one called Handgun.
    EXPECT_EQ(Gun("Handgun")->maxAmmo, 200);
    EXPECT_FALSE(Shown(std::string(kWeapons) + "Pistol/ButtonAmmoUpgrade")) << "at the top";
    EXPECT_EQ(TextOf(std::string(kWeapons) + "Pistol/AmmoDescr"), "Max Ammo: 200");
}

TEST_F(LevelWindowsTest, AStepThatCannotApplyChargesNothingAndLeavesTheFreeCycle) {
    upgrade->ShowWindow();
    upgrade->SwitchCategory("Weapons");
    struct Case {
        const char* what;
        int32_t credit;
        int freeStep;
        std::function<void()> setup;
    };
    // The first step costs 100, so 90 falls short. The second case stands where a free offer would
    // come next, and must not open it either. The last price is spelt with two letters O and
    // cannot be read as a number.
    const Case cases[] = {
        {"short of credit", 90, 0, [] {}},
        {"short of credit with the offer due", 90, 1, [] {}},
        {"ladder at its top", 500, 0, [this] { provider->gunMaxAmmo = 200; }},
        {"price that is not a number", 500, 0,
         [this] { SetPrice(std::string(kWeapons) + "Pistol/ButtonAmmoUpgrade", "1OO"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        provider->credit = c.credit;
        // The ladder case raises this value to 200, so it is put back for the case that follows.
        provider->gunMaxAmmo = 120;
        Gun("Handgun")->maxAmmo = 120;
        upgrade->UpdateWeaponsCategory();
        Prefs::SetInt(UpgradeWindow::kFreeStepPref, c.freeStep);
        // The setup comes after the refresh, which would otherwise write the proper price over the
        // altered label.
        c.setup();
        upgrade->ButtonUpgradePistol("Ammo");
        // The step is also applied directly, without the button, because both ways have to refuse
        // it.
        upgrade->ApplyUpgradePistol("Ammo", false);
        EXPECT_EQ(provider->credit, c.credit);
        // A refused step must not advance the cycle, or the player would lose a place in it
        // without having bought anything.
        EXPECT_EQ(Prefs::GetInt(UpgradeWindow::kFreeStepPref, 0), c.freeStep);
        EXPECT_FALSE(Shown("UpgradeWindow/FreeUpgrade"));
        EXPECT_EQ(Gun("Handgun")->maxAmmo, 120);
    }
}

TEST_F(LevelWindowsTest, EverySecondOfThreeWeaponStepsIsOfferedForFree) {
    // The preference counts 0, 1, 2 and returns to 0. At 0 and 2 a step is applied at once, at 1
    // it is offered for free, so the second of every three is the free one.
    Prefs::SetInt(UpgradeWindow::kFreeStepPref, 0);
    provider->credit = 1000;
    upgrade->ShowWindow();
    upgrade->SwitchCategory("Weapons");
    upgrade->ButtonUpgradePistol("Clip");  // applies at once
    EXPECT_EQ(provider->gunClipAmmo, 11);
    EXPECT_EQ(provider->credit, 900);
    upgrade->ButtonUpgradePistol("Clip");  // the offer
    EXPECT_TRUE(Shown("UpgradeWindow/FreeUpgrade"));
    EXPECT_EQ(TextOf("UpgradeWindow/FreeUpgrade/Window/ButtonCredit/Price"), "100");
    EXPECT_EQ(provider->gunClipAmmo, 11) << "nothing moves before an answer";
    upgrade->ApplyWeaponUpgradeFree();
    EXPECT_FALSE(Shown("UpgradeWindow/FreeUpgrade"));
    // The free step climbs the ladder like a paid one, from 11 to 13, and the next price is that
    // of the step after it, 150, which takes credit from 900 to 750.
    EXPECT_EQ(provider->gunClipAmmo, 13);
    EXPECT_EQ(provider->credit, 900) << "the free step costs nothing";
    upgrade->ButtonUpgradePistol("Clip");  // applies at once again, the step to the top
    EXPECT_EQ(provider->gunClipAmmo, 15);
    EXPECT_EQ(provider->credit, 750);
    // The default of -1 makes a missing preference fail, where a default of 0 would pass for a
    // completed cycle.
    EXPECT_EQ(Prefs::GetInt(UpgradeWindow::kFreeStepPref, -1), 0);
}

TEST_F(LevelWindowsTest, ShotgunStepsAndBonusAmmunitionReachBothShotguns) {
    // Position 2 makes the step below apply at once, with no free offer in between.
    Prefs::SetInt(UpgradeWindow::kFreeStepPref, 2);
    // Ownership is recorded in the Provider and on the player, and both are set, as they would be
    // in a game.
    provider->shotgun = provider->redShotgun = true;
    provider->credit = 300;
    player->shotgun = player->redShotgun = true;
    for (const char* name : {"Shotgun", "RedShotgun"}) {
        Gun(name)->clipAmmo = 6;
        Gun(name)->maxAmmo = 50;
        Gun(name)->bagAmmo = 10;
    }
    upgrade->ShowWindow();
    upgrade->SwitchCategory("Weapons");
    upgrade->SwitchWeapon("Shotgun");
    upgrade->ButtonUpgradeShotgun("Clip");
    EXPECT_EQ(provider->shotgunClipAmmo, 7);
    EXPECT_EQ(Gun("Shotgun")->clipAmmo, 7);
    EXPECT_EQ(Gun("RedShotgun")->clipAmmo, 7);
    upgrade->WeaponExtraButton("shotgun");
    // Each bag goes from 10 to 16, yet the shared allowance drops by just one, from 4 to 3.
    EXPECT_EQ(Gun("Shotgun")->bagAmmo, 16);
    EXPECT_EQ(Gun("RedShotgun")->bagAmmo, 16);
    EXPECT_EQ(provider->shotgunAmmoBonusLimit, 3);
    EXPECT_EQ(TextOf(std::string(kWeapons) + "Shotgun/EXTRA/BonusAmmo/_count"), "Available: 3/4");
}

TEST_F(LevelWindowsTest, EnergyShotStepsFromFiftyFiveToSeventy) {
    provider->energyShot = true;
    // The saved damage and the live one start equal at 55, two steps up the ladder. The last step
    // adds 15 for 3 points and brings both to 70, after which the button goes.
    provider->energyShotDmg = 55;
    psi->energyShotDamage = 55;
    provider->ZPoint = 10;
    upgrade->ShowWindow();
    upgrade->SwitchCategory("Psi");
    EXPECT_EQ(TextOf("UpgradeWindow/Window/Psi/EnergyShot/ButtonUpgrade/Price"), "3");
    EXPECT_FALSE(Shown("UpgradeWindow/Window/Psi/EnergyShot/BlockPanel"));
    EXPECT_TRUE(Shown("UpgradeWindow/Window/Psi/HellFire/BlockPanel")) << "a power not owned is covered";
    upgrade->UpgradeButtonPsi("EnergyShot");
    EXPECT_EQ(provider->energyShotDmg, 70);
    EXPECT_EQ(psi->energyShotDamage, 70);
    EXPECT_EQ(provider->ZPoint, 7);
    EXPECT_FALSE(Shown("UpgradeWindow/Window/Psi/EnergyShot/ButtonUpgrade"));
}

TEST_F(LevelWindowsTest, RestoringWithinTheSharedAllowance) {
    upgrade->ShowWindow();
    player->SetHealth(100);
    upgrade->StatusExtraButton("hp");
    EXPECT_TRUE(Shown("UpgradeWindow/Window/NoNeedInformer")) << "full health";
    EXPECT_EQ(provider->healthBonusLimit, 5);
    player->SetHealth(40);
    upgrade->StatusExtraButton("hp");
    // A restore gives 30 health, so 40 becomes 70, and the compact panel later takes it on to 100.
    EXPECT_EQ(player->hp, 70);
    EXPECT_EQ(provider->healthBonusLimit, 4);
    // The compact panel a reminder opens counts from the same allowance.
    upgrade->ShowStatusRecoveryPanel();
    EXPECT_EQ(TextOf("UpgradeWindow/StatusRecovery/Window/BonusHealthButton/_count"), "Available: 4/5");
    upgrade->StatusRecoveryPanelClickRestore("hp");
    EXPECT_EQ(player->hp, 100);
    EXPECT_EQ(provider->healthBonusLimit, 3);
    EXPECT_EQ(TextOf("UpgradeWindow/StatusRecovery/Window/BonusHealthButton/_count"), "Available: 3/5");
    // Spent elsewhere (the supplies, the HUD): nothing is left and nothing may go below zero.
    provider->healthBonusLimit = 0;
    player->SetHealth(40);
    upgrade->GetSuppliesReward("hp");
    upgrade->StatusExtraButton("hp");
    EXPECT_EQ(player->hp, 40);
    EXPECT_EQ(provider->healthBonusLimit, 0);
    // The LIMIT cover appears after this refresh, because the allowance was changed directly.
    upgrade->UpdateStatusExtra();
    EXPECT_TRUE(Shown(std::string(kStatus) + "EXTRA/BonusHealthButton/LIMIT"));
}

TEST_F(LevelWindowsTest, OneStrongerFirearmPerLevel) {
    provider->automat = true;
    upgrade->ShowWindow();
    upgrade->ShowWeaponPowerIncreasePanel();
    upgrade->SelectWeaponForPowerIncrease("Shotgun");
    // The second choice is ignored while one is in force. Choosing the shotgun strengthens both
    // shotguns, as they count as one firearm here.
    upgrade->SelectWeaponForPowerIncrease("Automat");
    EXPECT_EQ(provider->weaponForIncreasePower, "Shotgun");
    EXPECT_GT(Gun("Shotgun")->additionalDamage, 0);
    EXPECT_GT(Gun("RedShotgun")->additionalDamage, 0);
    EXPECT_EQ(Gun("Automat")->additionalDamage, 0);
    // Clearing takes the extra damage away again and frees the choice for another firearm.
    upgrade->ClearWeaponIncrease();
    EXPECT_EQ(Gun("Shotgun")->additionalDamage, 0);
    upgrade->SelectWeaponForPowerIncrease("Automat");
    EXPECT_EQ(provider->weaponForIncreasePower, "Automat");
    EXPECT_TRUE(Shown("UpgradeWindow/PowerIncrease/Window/Weapons/Automat/ButtonCancel"));
}

TEST_F(LevelWindowsTest, TheWeaponsPackFillsEveryBagAndSaves) {
    upgrade->ShowWindow();
    upgrade->SwitchCategory("Extras");
    EXPECT_TRUE(Shown("UpgradeWindow/Window/Extras/WeaponsPack/ButtonActivate"));
    upgrade->ReceivedWeaponsPack();
    EXPECT_TRUE(provider->donatWeaponIsGet);
    // The pack has to reach the player for this level and the Provider for the save.
    EXPECT_TRUE(player->quasar && provider->quasar && provider->redShotgun);
    EXPECT_EQ(provider->plasmerBagAmmo, provider->plasmerMaxAmmo);
    EXPECT_EQ(Gun("Plasmer")->bagAmmo, provider->plasmerMaxAmmo);
    // The red shotgun is filled to the maximum of the ordinary shotgun, since the two share one
    // setting.
    EXPECT_EQ(Gun("RedShotgun")->bagAmmo, provider->shotgunMaxAmmo);
    EXPECT_FALSE(Shown("UpgradeWindow/Window")) << "the window closes";
    // The pack is saved at once, to the same slot the hub's checkpoint uses, so it is not lost if
    // the level is left.
    EXPECT_TRUE(files::Exists(provider->SlotPath(0, false)));
    // Opening the window again shows the pack as active and no longer on offer.
    upgrade->ShowWindow();
    upgrade->SwitchCategory("Extras");
    EXPECT_FALSE(Shown("UpgradeWindow/Window/Extras/WeaponsPack/ButtonActivate"));
    EXPECT_TRUE(Shown("UpgradeWindow/Window/Extras/WeaponsPack/Active"));
}

TEST(UpgradeLadders, StepsReadFromTheValueStayOnTheLadder) {
    const StatusLadder* health = StatusLadderFor("Health");
    ASSERT_NE(health, nullptr);
    EXPECT_EQ(health->StepsBought(100), 0);
    // The number of steps is worked out from the value: (160 - 100) / 20 = 3. Values outside the
    // ladder are held to its ends, 0 and 5, so a strange save cannot index past it.
    EXPECT_EQ(health->StepsBought(160), 3);
    EXPECT_EQ(health->StepsBought(80), 0) << "under the start";
    EXPECT_EQ(health->StepsBought(400), 5) << "over the top";
    const WeaponLadder* speed = WeaponLadders("Plasmer")->Kind("Speed");
    // A weapon ladder looks for the value itself. 0.15 is its first entry, while 0.14 is not on it
    // and gives -1 rather than the nearest step.
    EXPECT_EQ(speed->StepOf(0.15f), 0);
    EXPECT_EQ(speed->PriceOfNext(0), 150) << "the plasmer's single speed step is its last";
    EXPECT_EQ(speed->StepOf(0.14f), -1);
    EXPECT_EQ(speed->Description(1, LanguageEngine::Language::english), "Rate Of Fire: 170");
    EXPECT_EQ(WeaponLadders("Automat")->Kind("Reload")->Description(2, LanguageEngine::Language::english),
              "Reload Speed: 98");
    const PsiLadder* fire = PsiLadderFor("EnergyShot");
    EXPECT_EQ(fire->StepsBought(35), 0);
    // The energy shot goes by its damage: 55 is two steps above the start at 35, and the 15 still
    // to come lead to 70.
    EXPECT_EQ(fire->StepsBought(55), 2);
    EXPECT_EQ(fire->NextDelta(55), 15);
}

}  // namespace ash::test
