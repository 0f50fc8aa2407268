#include "PlayerFixture.h"

#include "platform/core/Log.h"
#include "platform/input/Input.h"

#include <gtest/gtest.h>

namespace ash::test {
namespace {

// Armour takes 75 percent of a blow but no more than it has left, and health takes the rest. For a
// blow of 40 the share is 30: with 50 armour, 30 is absorbed, leaving 20 armour and 90 health;
// with 20 armour, only 20 is absorbed and health drops to 80; with none, health falls to 60.
TEST_F(PlayerTest, ArmourTakesThreeQuartersWhileItLastsAndTheLevelCountsTheWholeBlow) {
    struct Case {
        float armor, hpAfter, armorAfter;
    };
    for (Case c : {Case{20, 80, 0}, Case{50, 90, 20}, Case{0, 60, 0}}) {
        SCOPED_TRACE(c.armor);
        provider->armor = c.armor;
        MakePlayer();
        Step();
        // The level outlives the players made in this loop, so the blow is measured as a
        // difference. It counts 40 even where armour absorbed most of it.
        float before = level->getDamage;
        player->Hit(40, nullptr);
        EXPECT_FLOAT_EQ(player->hp, c.hpAfter);
        EXPECT_FLOAT_EQ(player->armor, c.armorAfter);
        EXPECT_FLOAT_EQ(level->getDamage - before, 40);
        Destroy(&player->gameObject());
        Step();
    }
}

TEST_F(PlayerTest, HealthAtExactlySixtyPercentOffersTheHealthBonus) {
    MakePlayer();
    Step();
    // From 100 health this leaves 61, one point above the limit, so the next hit of 1 lands
    // exactly on 60 and proves the limit itself is included.
    player->Hit(39, nullptr);
    EXPECT_EQ(ui->Count("ShowBonusHealthButton"), 0);
    player->Hit(1, nullptr);
    EXPECT_FLOAT_EQ(player->hp, 60);
    EXPECT_EQ(ui->Count("ShowBonusHealthButton"), 1);

    // Health drops to 50, well under the limit, but with no bonuses left the count must stay at
    // the one offer made above.
    provider->healthBonusLimit = 0;
    player->Hit(10, nullptr);
    EXPECT_EQ(ui->Count("ShowBonusHealthButton"), 1);
}

// The attacker decides the outcome. The saw has no enemy component, so its fatal hit kills at once
// even though two resurrections are available; the same hit from an object with an enemy component
// leaves the player at zero health, not yet dead, while the offer is shown.
TEST_F(PlayerTest, AFatalTrapKillsAtOnceAndAnEnemyOffersResurrectionThatFurtherHitsLeaveAlone) {
    provider->resurrectBonusLimit = 2;
    MakePlayer();
    GameObject* trap = GameObject::Create("Saw");
    Step();
    player->Hit(500, trap);
    EXPECT_TRUE(player->_death);
    EXPECT_EQ(ui->Count("ShowResurrectPanel"), 0);
    EXPECT_EQ(ui->Count("ShowDeathPanel"), 1);
    EXPECT_EQ(Prefs::GetInt("PLAYER_DEATH_COUNT"), 1);
    Destroy(&player->gameObject());
    Step();

    MakePlayer();
    GameObject* zombie = GameObject::Create("Zombie");
    zombie->AddComponent<RecordingEnemy>();
    Step();
    float before = level->getDamage;
    player->Hit(500, zombie);
    EXPECT_FALSE(player->_death);
    EXPECT_FLOAT_EQ(player->hp, 0);
    EXPECT_EQ(ui->Count("ShowResurrectPanel"), 1);
    // The offer is open: nothing more counts, re-offers or kills until it is answered.
    player->Hit(30, zombie);
    player->Hit(30, trap);
    // The first blow counts in full as 500, although the player had far less health to lose. The
    // two later hits of 30 add nothing, otherwise this would read 530 or 560.
    EXPECT_FLOAT_EQ(level->getDamage - before, 500);
    EXPECT_EQ(ui->Count("ShowResurrectPanel"), 1);
    EXPECT_FALSE(player->_death);
    // The single death panel is the one the saw caused with the first player; the ui keeps its
    // counts across both.
    EXPECT_EQ(ui->Count("ShowDeathPanel"), 1);
}

TEST_F(PlayerTest, TheRedShotgunAloneStillGivesTheShotgunWithItsBlock) {
    provider->redShotgun = true;
    // The plain shotgun is explicitly not owned here, so player->shotgun can only become true
    // through the red one.
    provider->shotgun = false;
    provider->shotgunBagAmmo = 12;
    provider->shotgunCurrAmmo = 4;
    provider->shotgunTotalHit = 7;
    MakePlayer();
    Step();
    EXPECT_TRUE(player->shotgun);
    EXPECT_TRUE(player->redShotgun);
    for (const char* name : {"Shotgun", "RedShotgun"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(Gun(name)->bagAmmo, 12);
        EXPECT_EQ(Gun(name)->currAmmo, 4);
        EXPECT_EQ(Gun(name)->clipAmmo, provider->shotgunClipAmmo);
    }
    // The ammunition block is shared by both shotguns, but the saved hit total goes to the plain
    // one alone, so the hits are not held twice.
    EXPECT_EQ(Gun("Shotgun")->totalHit, 7);
    EXPECT_EQ(Gun("RedShotgun")->totalHit, 0);
    EXPECT_FALSE(player->Owns("Shotgun"));  // the inventory offers the red one instead
}

TEST_F(PlayerTest, AnAimPreferenceOutOfRangeFallsBackToTheFirstMarker) {
    // There are two markers, at index 0 and 1. 7 is past the end and -1 before the start, and both
    // must give marker 0; the valid 1 shows that the choice is still honoured.
    for (int pref : {7, -1, 1}) {
        SCOPED_TRACE(pref);
        Prefs::SetInt("AIM", pref);
        MakePlayer();
        Step();
        GameObject* aims = ui->gameObject().FindChild("AIM");
        int shown = pref == 1 ? 1 : 0;
        EXPECT_TRUE(aims->GetChild(shown)->activeSelf());
        // With two markers, 1 - shown is the other one, which must be hidden so that two aims
        // never overlap.
        EXPECT_FALSE(aims->GetChild(1 - shown)->activeSelf());
        EXPECT_EQ(ui->activeAim.get(), aims->GetChild(shown)->GetComponent<Image>());
        Destroy(&player->gameObject());
        Step();
    }
}

TEST_F(PlayerTest, OnlyAnOwnedExistingFirearmComesToHandOtherwiseThePistol) {
    provider->automat = true;
    MakePlayer();
    Step();
    // Automat is owned and comes first, so the following name has to move the player back to the
    // pistol rather than just leave it there. Plasmer exists but is not owned, the empty name and
    // Bazooka match no firearm, and "../Camera" reads like an object path, which must not bring a
    // non-weapon to hand.
    for (const char* name : {"Automat", "Plasmer", "", "Bazooka", "../Camera"}) {
        SCOPED_TRACE(name);
        player->ChangeWeapon(name);
        std::string expected = std::string(name) == "Automat" ? "Automat" : "Handgun";
        // An assertion that stops the test, since the following lines dereference the weapon.
        ASSERT_TRUE(player->activeWeapon);
        EXPECT_EQ(player->activeWeapon->name, expected);
        EXPECT_TRUE(player->activeWeapon->activeSelf());
        int active = 0;
        // activeSelf adds 0 or 1 for each firearm, so a sum of 1 means the previous weapon was
        // really put away.
        for (const char* n : Player::kWeaponNames) active += player->Weapon(n)->activeSelf();
        EXPECT_EQ(active, 1);
    }
}

TEST_F(PlayerTest, SwitchingPutsAwayAReloadAndShowsTheNewClip) {
    provider->automat = true;
    provider->automatCurrAmmo = 11;
    provider->gunCurrAmmo = 2;
    MakePlayer();
    Step();
    // The reload is started and left unfinished, so the switch happens in the middle of it.
    player->activeWeaponComponent->ReloadWeapon();
    EXPECT_TRUE(Gun("Handgun")->_reloading);
    player->ChangeWeapon("Automat");
    EXPECT_FALSE(Gun("Handgun")->_reloading);
    EXPECT_EQ(ButtonText("ShootButton", "CurrAmmo"), "11");
    // The open inventory shows clip and bag of each owned firearm.
    inventory->SetActive(true);
    ui->UpdateInventory();
    EXPECT_EQ(inventory->FindChild("ButtonAutomat/Text")->GetComponent<Text>()->text,
              "11/" + std::to_string(provider->automatBagAmmo));
    EXPECT_FALSE(inventory->FindChild("ButtonPlasmer")->activeSelf());
    player->SetInfinityAmmoForAllWeapons();
    // With infinite ammunition the label drops the bag part and refreshes without another call to
    // UpdateInventory.
    EXPECT_EQ(inventory->FindChild("ButtonAutomat/Text")->GetComponent<Text>()->text, "11");
    inventory->SetActive(false);
    // A late reload event of the put-away pistol fills nothing.
    Gun("Handgun")->EndReloading();
    EXPECT_EQ(Gun("Handgun")->currAmmo, 2);
}

// The order is Handgun, then the shotgun place, then Plasmer, skipping what is not owned. With
// only the pistol, both directions return to it; from Plasmer, next wraps round to Handgun.
TEST_F(PlayerTest, NextAndPreviousWrapAroundTheOwnedFirearms) {
    struct Case {
        bool shotgun, redShotgun;
        const char* inHand;
        const char* next;
        const char* previous;
    };
    for (Case c : {Case{false, false, "Handgun", "Handgun", "Handgun"},
                   Case{true, false, "Plasmer", "Handgun", "Shotgun"},
                   Case{true, true, "Plasmer", "Handgun", "RedShotgun"},
                   Case{true, true, "Handgun", "RedShotgun", "Plasmer"},
                   // "Shotgun" in hand with the red one owned: its place is the red one's button.
                   Case{true, true, "Shotgun", "Plasmer", "Handgun"}}) {
        SCOPED_TRACE(c.inHand);
        provider->shotgun = c.shotgun;
        provider->redShotgun = c.redShotgun;
        // The plasmer is owned exactly when the shotgun is, which gives the cases either one
        // firearm or three places to step through.
        provider->plasmer = c.shotgun;
        MakePlayer();
        Step();
        player->ChangeWeapon(c.inHand);
        player->ChangeWeaponNext();
        EXPECT_EQ(player->activeWeapon->name, c.next);
        // The step forward has moved the hand on, so the starting weapon is taken up again before
        // stepping back.
        player->ChangeWeapon(c.inHand);
        player->ChangeWeaponPrevious();
        EXPECT_EQ(player->activeWeapon->name, c.previous);
        EXPECT_FALSE(inventory->activeSelf());
        Destroy(&player->gameObject());
        inventory->SetActive(true);
        while (inventory->childCount() > 0) {
            GameObject* b = inventory->GetChild(0);
            // Detaching lowers childCount at once, so the loop ends even if Destroy removes the
            // object only later. Without clearing, buttons of this player would remain for the
            // next case.
            b->SetParent(nullptr);
            Destroy(b);
        }
        inventory->SetActive(false);
        Step();
    }
}

TEST_F(PlayerTest, TheBonusAmmunitionOfferCountsOnlyOwnedFirearms) {
    // A new game: only the pistol is owned, the others hold nothing.
    provider->gunCurrAmmo = 1;
    // One round in the clip and an empty bag: a single shot uses up everything the player owns.
    provider->gunBagAmmo = 0;
    MakePlayer();
    Step();
    player->activeWeaponComponent->Shooting(true);
    Step(5);
    EXPECT_EQ(Gun("Handgun")->currAmmo, 0);
    EXPECT_EQ(ui->Count("ShowBonusAmmoButton"), 1);
    Destroy(&player->gameObject());
    Step();

    // The red shotgun still holds cartridges: no offer.
    provider->redShotgun = true;
    provider->shotgunCurrAmmo = 3;
    MakePlayer();
    Step();
    player->activeWeaponComponent->Shooting(true);
    Step(5);
    // The count still stands at the first player's offer; a second one would make it 2.
    EXPECT_EQ(ui->Count("ShowBonusAmmoButton"), 1);
}

TEST_F(PlayerTest, TheAimPicksEnemiesWithinTheAimDistanceAndAutoFireShoots) {
    Prefs::SetFloat("ViewDistance", 22);
    Prefs::SetString("auto_fire", "True");
    for (float distance : {15.f, 25.f}) {
        SCOPED_TRACE(distance);
        MakePlayer();
        Step();
        // The aim reaches 18 with the view distance set to 22, so the enemies at 15 and 25 stand
        // on either side of it.
        EXPECT_FLOAT_EQ(player->aimRayDistance, 18);
        RecordingEnemy* enemy = EnemyAhead(distance);
        Step(2);
        bool inReach = distance < 18;
        EXPECT_EQ(player->targetEnemy.get(), inReach ? &enemy->gameObject() : nullptr);
        EXPECT_EQ(ui->activeAim->color, inReach ? Color::Red() : Color::White());
        // Two frames give exactly one automatic shot at the near enemy, and none at the far one.
        EXPECT_EQ(enemy->hits.size(), inReach ? 1u : 0u);
        Destroy(&enemy->gameObject());
        Destroy(&player->gameObject());
        Step();
    }
}

TEST_F(PlayerTest, InitializingAgainBindsTheChosenLayoutInsteadOfAddingOne) {
    MakePlayer();
    Step();
    GameObject* ashvale = ui->gameObject().FindChild("Controller_AshvaleStyle");
    GameObject* classic = ui->gameObject().FindChild("Controller_ClassicStyle");
    EXPECT_EQ(ui->mainShootButton.get(), ashvale->FindChild("ShootButton"));
    Prefs::SetString("InterfaceStyle", "Classic");
    // Initialize runs a second time on a player already bound to the other layout, so it must move
    // the shoot button over and hide the old controller.
    player->Initialize();
    EXPECT_EQ(ui->mainShootButton.get(), classic->FindChild("ShootButton"));
    EXPECT_FALSE(ashvale->activeSelf());
    EXPECT_TRUE(classic->activeSelf());
    EXPECT_FALSE(player->fpsContoller->isAshvaleController);
}

TEST_F(PlayerTest, TheDamageBonusGoesToTheFirearmItNames) {
    struct Case {
        const char* bonus;
        std::vector<const char*> boosted;
    };
    // The bonus uses its own names: "Pistol" means the Handgun, "Shotgun" covers both shotguns,
    // and "Handgun" is no bonus name, so it boosts nothing.
    for (const Case& c : {Case{"Pistol", {"Handgun"}}, Case{"Shotgun", {"Shotgun", "RedShotgun"}},
                          Case{"Quasar", {"Quasar"}}, Case{"Handgun", {}}}) {
        SCOPED_TRACE(c.bonus);
        provider->weaponForIncreasePower = c.bonus;
        MakePlayer();
        Step();
        for (const char* n : Player::kWeaponNames) {
            // The names are compared as std::string because comparing const char pointers would
            // compare addresses, not text.
            bool boosted = std::find_if(c.boosted.begin(), c.boosted.end(), [n](const char* b) {
                               return std::string(b) == n;
                           }) != c.boosted.end();
            EXPECT_FLOAT_EQ(Gun(n)->additionalDamage, boosted ? 5.f : 0.f) << n;
        }
        Destroy(&player->gameObject());
        Step();
    }
}

TEST_F(PlayerTest, TheTurnAboutEndsFacingBackWithTheLookRestored) {
    MakePlayer();
    Step();
    player->Rotate();
    // The look controller is switched off during the turn so that it does not work against the
    // rotation, and must be back on once the turn ends.
    EXPECT_FALSE(player->fpsContoller->enabled());
    Step(6);
    EXPECT_FALSE(player->_rotateProcess);
    EXPECT_TRUE(player->fpsContoller->enabled());
    EXPECT_NEAR(player->transform().forward().z, -1, 1e-4);
    // The restored look keeps the new heading.
    Step(10);
    EXPECT_NEAR(player->transform().forward().z, -1, 1e-4);
}

TEST_F(PlayerTest, GamepadButtonsFireReloadTurnAndSwitchOrTakeItems) {
    provider->automat = true;
    provider->gunCurrAmmo = 5;
    MakePlayer();
    Step();
    InputBackend* pad = Input::Backend();
    // Holds the button for one frame and releases it for another, so a press is seen once and the
    // next press starts from a released button.
    auto press = [&](int button) {
        pad->GamepadButton(button, true);
        Step();
        pad->GamepadButton(button, false);
        Step();
    };
    pad->GamepadButton(0, true);
    Step(2);
    EXPECT_TRUE(Gun("Handgun")->_shooting);
    // Holding fire for two frames spends one round, from 5 to 4.
    EXPECT_EQ(Gun("Handgun")->currAmmo, 4);
    pad->GamepadButton(0, false);
    Step();
    EXPECT_FALSE(Gun("Handgun")->_shooting);
    press(1);
    EXPECT_TRUE(Gun("Handgun")->_reloading);

    press(5);
    EXPECT_EQ(player->activeWeapon->name, "Automat");
    press(4);
    EXPECT_EQ(player->activeWeapon->name, "Handgun");
    // With the item selector open the same buttons take its items instead.
    ui->itemSelectorOpen = true;
    press(4);
    press(5);
    EXPECT_EQ(player->activeWeapon->name, "Handgun");
    EXPECT_EQ(ui->Count("TakeItem0"), 1);
    EXPECT_EQ(ui->Count("TakeItem1"), 1);

    press(3);
    Step(10);
    EXPECT_NEAR(player->transform().forward().z, -1, 1e-4);
}

}  // namespace
}  // namespace ash::test
