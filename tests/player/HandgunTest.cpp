/*
 * Fires, reloads and swaps the firearms frame by frame, then checks ammunition, the shot, hit and
 * miss counters, and the damage that targets receive. Each test writes ammunition and ownership
 * into the provider before Start, because the player takes its kit from there when it starts. The
 * tests that loop over cases destroy the player and run a frame at the end of each round, so the
 * next round starts from fresh provider values. Much of the timing rests on 60 frames to the
 * second and on the clip events in the fixture's controller.
 */
#include "player/PlayerFixture.h"

#include "platform/physics/Collider.h"
#include "player/Mover.h"
#include "world/EnergyBattery.h"

#include <gtest/gtest.h>

namespace ash::test {
namespace {

class HandgunTest : public PlayerTest {
  protected:
    // The player with every firearm animated (the fixture gives each its controller and reload clip).
    void Start() {
        // MakePlayer only builds the objects; the step after it runs their start code. Provider
        // values set later than this call do not shape the starting kit.
        MakePlayer();
        Step();
    }
    // Looked up at each call, so a pointer kept from before a weapon change still refers to the
    // firearm that was put away. Fetch it again after ChangeWeapon.
    Handgun* InHand() const { return player->activeWeaponComponent.get(); }
};

TEST_F(HandgunTest, TheRateOfFireHoldsWithAndWithoutAHeadStart) {
    struct Case {
        float headStart, least, most;
    };
    // A head start of 0.2 s shortens the 0.5 s interval to 0.3 s. Each upper bound leaves 0.05 s,
    // or three frames, for shots that can only fall on whole frames.
    for (Case c : {Case{0, 0.5f, 0.55f}, Case{0.2f, 0.3f, 0.35f}}) {
        SCOPED_TRACE(c.headStart);
        // Three seconds at 0.3 s a shot spend about ten rounds, so 100 never run out. A reload in
        // mid-run would change currAmmo too and be taken for a shot.
        provider->gunCurrAmmo = 100;
        provider->gunClipAmmo = 100;
        provider->gunSpeed = 0.5f;
        Start();
        Handgun* gun = InHand();
        gun->additionalShootSpeed = c.headStart;
        gun->Shooting(true);
        std::vector<float> shots;
        int clip = gun->currAmmo;
        for (int frame = 0; frame < 180; ++frame) {
            Step();
            // A shot shows as a change of the clip since the frame before, and its time is the
            // frame index over 60.
            if (gun->currAmmo != clip) shots.push_back(static_cast<float>(frame) / 60.f);
            clip = gun->currAmmo;
        }
        ASSERT_GE(shots.size(), 5u);
        for (size_t i = 1; i < shots.size(); ++i) {
            // The small allowance absorbs the rounding of times that are divided by 60 and then
            // subtracted.
            EXPECT_GE(shots[i] - shots[i - 1], c.least - 1e-4f);
            EXPECT_LE(shots[i] - shots[i - 1], c.most);
        }
        // Two rounds spent within one frame would be seen as one change, so this also proves one
        // round per shot.
        EXPECT_EQ(gun->totalShoot, static_cast<int>(shots.size()));
        Destroy(&player->gameObject());
        Step();
    }
}

TEST_F(HandgunTest, AReloadTakesWhatTheBagHoldsWhenTheReloadClipEnds) {
    struct Case {
        int clip, bag;
        bool infinite;
        int clipAfter, bagAfter;
        const char* bagText;
    };
    // The clip holds 9. With 3 in it and 4 in the bag, all 4 move: 7 and 0. With 20 in the bag, 6
    // move: 9 and 14. With infinite ammunition the clip fills to 9 from an empty bag, and the main
    // button's bag text is blank.
    for (Case c :
         {Case{3, 4, false, 7, 0, "0"}, Case{3, 20, false, 9, 14, "14"}, Case{0, 0, true, 9, 0, ""}}) {
        SCOPED_TRACE(c.bag);
        provider->gunClipAmmo = 9;
        provider->gunCurrAmmo = c.clip;
        provider->gunBagAmmo = c.bag;
        provider->infinityAmmoIsGet = c.infinite;
        provider->gunReloadSpeed = 1;
        Start();
        Handgun* gun = InHand();
        // Covers both ways into a reload: pulling the trigger on an empty clip, and the HUD's
        // reload button.
        if (c.clip == 0) {
            gun->Shooting(true);  // an empty clip reloads by itself
            Step();
        } else {
            ui->ReloadButton();
        }
        EXPECT_TRUE(gun->_reloading);
        EXPECT_FALSE(ui->mainShootButton->GetComponent<Button>()->interactable);
        // The reload clip lasts 1 s and its EndReloading event sits at the very end. After 30
        // frames it is half way, so the ammunition must be unchanged; 40 more make about 1.17 s,
        // past the event.
        Step(30);
        EXPECT_EQ(gun->currAmmo, c.clip);  // nothing moves before the clip's end
        Step(40);
        EXPECT_FALSE(gun->_reloading);
        EXPECT_EQ(gun->currAmmo, c.clipAfter);
        EXPECT_EQ(gun->bagAmmo, c.bagAfter);
        EXPECT_EQ(ButtonText("ShootButton", "BagAmmo"), c.bagText);
        // The second button shows the number even with infinite ammunition, so it reads "0" where
        // the main one is blank.
        EXPECT_EQ(ButtonText("ShootButton2", "BagAmmo"), std::to_string(c.bagAfter));
        EXPECT_TRUE(ui->mainShootButton->GetComponent<Button>()->interactable);
        // A stray end event with no reload running changes nothing.
        gun->currAmmo = 1;
        // A clip of 1 has room to fill, so a transfer would show wherever the bag still holds
        // rounds.
        gun->EndReloading();
        EXPECT_EQ(gun->currAmmo, 1);
        Destroy(&player->gameObject());
        Step();
    }
}

TEST_F(HandgunTest, AFirearmWithoutItsReloadClipReloadsAtOnceInsteadOfStickingForEver) {
    provider->gunCurrAmmo = 2;
    provider->gunBagAmmo = 30;
    Start();
    Handgun* gun = InHand();
    // No clip in the fixture's controller has this name, so the reload has to finish inside
    // ReloadWeapon itself, with no frame run in between.
    gun->reloadClip = "NoSuchClip";
    gun->ReloadWeapon();
    EXPECT_FALSE(gun->_reloading);
    // The clip goes from 2 to 9, which takes 7 of the 30 in the bag and leaves 23.
    EXPECT_EQ(gun->currAmmo, 9);
    EXPECT_EQ(gun->bagAmmo, 23);
}

TEST_F(HandgunTest, AnEmptyAutomatIsPutAwayAndAnEmptyPistolStrikesOnlyWithinReach) {
    provider->automat = true;
    provider->activeWeapon = "Automat";
    provider->automatCurrAmmo = 0;
    provider->automatBagAmmo = 0;
    provider->gunCurrAmmo = 0;
    provider->gunBagAmmo = 0;
    Start();
    ASSERT_EQ(player->activeWeapon->name, "Automat");
    // With clip and bag both empty there is nothing to reload, so the trigger pull switches to the
    // pistol.
    InHand()->Shooting(true);
    Step(2);
    EXPECT_EQ(player->activeWeapon->name, "Handgun");

    // One distance lies on each side of the 2.3 reach. Ahead measures to the near face of the box,
    // so these are the true gaps from the camera.
    for (float distance : {2.0f, 2.6f}) {
        SCOPED_TRACE(distance);
        RecordingEnemy* enemy = EnemyAhead(distance);
        Step();
        InHand()->Shooting(true);
        // The strike's event comes 0.2 s into its clip, about 12 frames, so 40 frames are ample
        // for it to land; exactly one hit is expected.
        Step(40);
        EXPECT_EQ(enemy->hits.size(), distance <= 2.3f ? 1u : 0u);
        Destroy(&enemy->gameObject());
        Step();
    }
    // Strikes are not shots: neither the shot nor the hit counter moves.
    EXPECT_EQ(Gun("Handgun")->totalShoot, 0);
    EXPECT_EQ(Gun("Handgun")->totalHit, 0);
}

TEST_F(HandgunTest, ARedShotgunShotSpendsTheSharedClipAndCountsOnTheShotgun) {
    provider->redShotgun = true;
    provider->shotgunCurrAmmo = 5;
    provider->shotgunBagAmmo = 10;
    provider->activeWeapon = "RedShotgun";
    Start();
    // A solid target makes the shot count as a miss; with nothing ahead, totalMiss would stay at
    // 0.
    Ahead("Wall", 6);
    Step();
    InHand()->Shoot();
    EXPECT_EQ(Gun("RedShotgun")->currAmmo, 4);
    EXPECT_EQ(Gun("Shotgun")->currAmmo, 4);
    EXPECT_EQ(Gun("Shotgun")->totalShoot, 1);
    EXPECT_EQ(Gun("Shotgun")->totalMiss, 1);
    EXPECT_EQ(Gun("RedShotgun")->totalShoot, 0);
    // Rounds given to the red shotgun reach the Shotgun's bag and stop at its capacity.
    Gun("RedShotgun")->AddAmmo(100);
    EXPECT_EQ(Gun("Shotgun")->bagAmmo, provider->shotgunMaxAmmo);
}

TEST_F(HandgunTest, AWallIsAMissOpenSkyNeitherAndTheBonusReachesEnemiesOnly) {
    provider->gunCurrAmmo = 9;
    Start();
    Handgun* gun = InHand();
    gun->Shoot();  // nothing ahead
    EXPECT_EQ(gun->totalShoot, 1);
    EXPECT_EQ(gun->totalHit + gun->totalMiss, 0);
    EXPECT_FLOAT_EQ(level->aimShot + level->missShot, 0);

    GameObject* wall = Ahead("Wall", 8);
    Step();
    // Shoot is called directly, so the time since the last shot is set to the full interval here
    // instead of waiting it out. Without this the second shot would come too early to fire.
    gun->_rateoffire = gun->rateOfFire;
    gun->Shoot();
    EXPECT_EQ(gun->totalMiss, 1);
    EXPECT_FLOAT_EQ(level->missShot, 1);
    Destroy(wall);
    Step();

    gun->AddBonusShootPower();
    RecordingEnemy* enemy = EnemyAhead(8);
    Step();
    gun->_rateoffire = gun->rateOfFire;
    gun->Shoot();
    ASSERT_EQ(enemy->hits.size(), 1u);
    // The fixture gives each firearm a damage of 20, and the bonus raises it to 25 for an enemy.
    EXPECT_FLOAT_EQ(enemy->hits[0].dmg, 25);
    EXPECT_EQ(enemy->hits[0].attacker, "Player");
    EXPECT_EQ(gun->totalHit, 1);
    EXPECT_FLOAT_EQ(level->aimShot, 1);
    EXPECT_EQ(gun->totalShoot, 3);
}

TEST_F(HandgunTest, ProjectilesHitPassThePlayerAndExpireInTheOpen) {
    provider->plasmer = true;
    provider->plasmerCurrAmmo = 10;
    provider->activeWeapon = "Plasmer";
    Start();
    // The player's own body around the muzzle never stops a shot.
    player->gameObject().AddComponent<CapsuleCollider>()->height = 1.8f;
    Handgun* plasmer = InHand();
    // With a bullet prefab set, Shoot launches a projectile, so the result is known only after
    // frames have run for its flight.
    plasmer->bullet = "weapons/PlasmaBolt";
    // Something of the player's in the line of fire (a layer-mate of its body): passed through.
    Ahead("PlayerPart", 4, "Player", Layers::Player);
    RecordingEnemy* enemy = EnemyAhead(10);
    Step();
    plasmer->Shoot();
    Step(60);
    ASSERT_EQ(enemy->hits.size(), 1u);
    EXPECT_FLOAT_EQ(enemy->hits[0].dmg, 20);
    EXPECT_EQ(plasmer->totalHit, 1);
    EXPECT_FLOAT_EQ(level->aimShot, 0);  // projectiles leave the level's counters alone
    Destroy(&enemy->gameObject());

    GameObject* wall = Ahead("Wall", 5);
    Step();
    plasmer->_rateoffire = plasmer->rateOfFire;
    plasmer->Shoot();
    Step(60);
    EXPECT_EQ(plasmer->totalMiss, 1);
    Destroy(wall);
    Step();

    plasmer->_rateoffire = plasmer->rateOfFire;
    plasmer->Shoot();
    Step(30);
    // Half a second into open space exactly one projectile is alive, which also shows that the two
    // earlier ones went away on impact.
    ASSERT_EQ(FindObjectsOfType<Mover>().size(), 1u);
    Step(60 * 6);
    EXPECT_TRUE(FindObjectsOfType<Mover>().empty());
    // A projectile that expires counts as neither hit nor miss, though it stays in totalShoot.
    EXPECT_EQ(plasmer->totalHit, 1);
    EXPECT_EQ(plasmer->totalMiss, 1);
    EXPECT_EQ(plasmer->totalShoot, 3);
}

TEST_F(HandgunTest, BatteriesTakeShotsWithoutTheBonusAndCountAsHits) {
    provider->gunCurrAmmo = 9;
    provider->plasmer = true;
    provider->plasmerCurrAmmo = 10;
    Start();
    GameObject* cell = Ahead("Battery", 8, EnergyBattery::kTag);
    // Only "Intact" starts switched on. The order matters, as the checks below address the looks
    // by child index: 0 intact, 1 hit, 2 destroyed.
    for (const char* look : {"Intact", "Hit", "Destroyed"})
        GameObject::Create(look, cell)->SetActive(look[0] == 'I');
    GameObject::Create("ExplosionFX", cell)->SetActive(false);
    auto* battery = cell->AddComponent<EnergyBattery>();
    // At 20 damage a shot, the first leaves 10 and shows the hit look, and the second destroys the
    // battery. A first shot with the bonus would leave 5.
    battery->hp = 30;
    int destroyed = 0;
    // Counts this battery's event only; the comparison adds 1 for it and 0 for another.
    Connection c = EnergyBattery::Destroyed().Connect([&](EnergyBattery& b) { destroyed += &b == battery; });
    Step();

    Handgun* gun = InHand();
    gun->AddBonusShootPower();
    gun->Shoot();
    EXPECT_FLOAT_EQ(battery->hp, 30 - gun->damage);  // the bonus is for enemies
    EXPECT_EQ(gun->totalHit, 1);
    EXPECT_TRUE(cell->children()[1]->activeSelf());

    player->ChangeWeapon("Plasmer");
    Handgun* plasmer = InHand();
    plasmer->bullet = "weapons/PlasmaBolt";
    Step();
    plasmer->_rateoffire = plasmer->rateOfFire;
    plasmer->Shoot();
    Step(60);
    EXPECT_EQ(plasmer->totalHit, 1);
    EXPECT_TRUE(battery->_death);
    EXPECT_FALSE(cell->children()[0]->activeSelf());
    EXPECT_TRUE(cell->children()[2]->activeSelf());
    EXPECT_TRUE(cell->FindChild("ExplosionFX")->activeSelf());
    const float after = battery->hp;
    battery->Hit(50);  // a dead battery ignores further shots and dies once
    EXPECT_FLOAT_EQ(battery->hp, after);
    EXPECT_EQ(destroyed, 1);
}

}  // namespace
}  // namespace ash::test
