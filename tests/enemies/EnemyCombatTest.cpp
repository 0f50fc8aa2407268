// An engaged enemy's attacks, the damage it takes under its shields, difficulty, death and what
// death counts, bullets, and the end boss's shield cycle.
#include "enemies/EnemyBullet.h"
#include "enemies/EnemyFixture.h"
#include "platform/content/Content.h"
#include "progression/Achievements.h"

#include <gtest/gtest.h>

namespace ash::test {
namespace {

// Combat is driven by stepping a small live level and calling the enemy's own methods between
// steps, then reading back health, flags, sounds played and objects found by name. Enemy fields
// are set in the MakeEnemy callback, one step lets them take effect, and only then do
// SetAgression, Hit or a trap act on the enemy. Step counts are times at sixty steps a second,
// matched to the event times in the fixture's controller clips. Tables whose rows hurt the player
// rebuild the level for each row; the others retire the used enemy or place the next one
// elsewhere.
TEST_F(EnemyTest, DifficultyRaisesHealthAndDamagesByTruncatedShares) {
    struct Case {
        Provider::GameDifficult difficulty;
        float maxHp, attack;
        float expectMaxHp, expectHp, expectAttack;
    } cases[] = {
        {Provider::GameDifficult::easy, 100, 7, 100, 60, 7},  // easy keeps the configured health
        {Provider::GameDifficult::standart, 100, 7, 125, 125, 10},
        {Provider::GameDifficult::standart, 15, 7, 18, 18, 10},
        {Provider::GameDifficult::hard, 100, 7, 150, 150, 11},
    };
    PlayerAt({0, 0, -20});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.maxHp + 1000 * static_cast<int>(c.difficulty));
        provider->gameDifficult = c.difficulty;
        Enemy* e = MakeEnemy({0, 0, 0}, 0, [&](Enemy& x) {
            x.maxHp = c.maxHp;
            x.hp = 60;
            x.attackDamage = c.attack;
            x.specialAttackDamage = c.attack;
            x.secondAttackDamage = 7;
        });
        Step(1);
        EXPECT_FLOAT_EQ(e->maxHp, c.expectMaxHp);
        EXPECT_FLOAT_EQ(e->hp, c.expectHp);
        EXPECT_FLOAT_EQ(e->attackDamage, c.expectAttack);
        EXPECT_FLOAT_EQ(e->specialAttackDamage, c.expectAttack);
        EXPECT_FLOAT_EQ(e->secondAttackDamage, 7);
        e->gameObject().SetActive(false);
    }
}

TEST_F(EnemyTest, AHitUnderEitherShieldChangesNothing) {
    // The enemies here face +z and the player stands twenty units behind them, so if one became
    // engaged it would be the hit's doing and not sight.
    PlayerAt({0, 0, -20});
    for (bool boss : {false, true}) {
        SCOPED_TRACE(boss ? "boss shield" : "super shield");
        Enemy* e = MakeEnemy({0, 0, 0}, 0, [&](Enemy& x) { x.isEndBoss = boss; });
        Step(1);
        if (boss)
            e->SetBossShieldState();
        else
            e->ActivateSuperShield();
        // Both rows share one level, so the sound is compared with its count just before the hit
        // and not with zero.
        const size_t hurt = Plays("Hurt");
        e->Hit(30, {0, 1, 0}, "Player");
        EXPECT_FLOAT_EQ(e->hp, 100);
        EXPECT_FALSE(e->agression);
        EXPECT_EQ(Plays("Hurt"), hurt);
        EXPECT_EQ(GameObject::Find("Enemy_Blood"), nullptr);
        // The next row builds its enemy on the same spot, so this one has to be out of the way.
        e->gameObject().SetActive(false);
    }
}

TEST_F(EnemyTest, TheSuperShieldRisesOnceAtFortyPercentAndItsTimeRunsUnengaged) {
    PlayerAt({0, 0, -20});
    Enemy* e = MakeEnemy({0, 0, 0}, 0, [](Enemy& x) { x.superShield = true; });
    Step(1);
    // 100 - 59 leaves 41, just above forty percent of 100. The next hit of 1 leaves exactly 40,
    // which shows that the threshold itself already raises the shield.
    e->Hit(59, {}, "trap");
    EXPECT_FALSE(e->_superShieldActive) << "41 left";
    e->Hit(1, {}, "trap");
    ASSERT_TRUE(e->_superShieldActive);
    EXPECT_TRUE(e->gameObject().FindChild("Shield")->activeSelf());
    EXPECT_FALSE(e->agression) << "traps do not engage";
    // 5.4 * 60 gives 324 steps, a little past the 318 that 5.3 s takes. The enemy is still
    // unengaged, so the shield's clock cannot depend on engagement.
    Step(static_cast<int>(5.4f * 60));  // easy: 5.3 s
    EXPECT_FALSE(e->_superShieldActive);
    EXPECT_FALSE(e->gameObject().FindChild("Shield")->activeSelf());
    // The hit lands again, 40 - 20 = 20, and health is now well below the threshold, yet the
    // shield stays down.
    e->Hit(20, {}, "trap");
    EXPECT_FLOAT_EQ(e->hp, 20);
    EXPECT_FALSE(e->_superShieldActive) << "only once";
}

TEST_F(EnemyTest, TheStrikeHurtsOnlyAPlayerStillWithinReach) {
    struct Case {
        const char* what;
        float stepBackTo;  // 0: stays
        float expectHp;
    } cases[] = {{"stays", 0, 90}, {"steps back", 4, 100}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Restart();
        PlayerAt({0, 0, 1.5f});
        // A cooldown of 3 s outlasts the 63 steps that follow engagement, so at most one strike of
        // 10 can land and 90 is exact.
        Enemy* e = MakeEnemy({0, 0, 0}, 180, [](Enemy& x) { x.attackCooldown = 3; });
        Step(1);
        e->SetAgression("Player");
        Step(3);  // the attack starts
        ASSERT_TRUE(e->busy);
        // Moving between the clip's start and its strike proves that reach is measured when
        // AttackHit fires, not when the attack is chosen.
        if (c.stepBackTo > 0) MovePlayer({0, 0, c.stepBackTo});
        Step(30);  // the strike at 0.3 s
        EXPECT_FLOAT_EQ(player->hp, c.expectHp);
        // 63 steps after engagement is about 1.05 s, beyond the Attack(1) event at 0.58 s that
        // clears busy.
        Step(30);
        EXPECT_FALSE(e->busy) << "the clip's end frees it";
    }
}

TEST_F(EnemyTest, AnEnemyWithASpecialAttackNeverUsesItsSecondAttack) {
    for (bool special : {true, false}) {
        SCOPED_TRACE(special ? "with special attack" : "without");
        Restart();
        // At 0.8 the player is inside both the special reach of 1 and the second attack's reach of
        // 2, so distance alone rules out neither.
        PlayerAt({0, 0, 0.8f});
        Enemy* e = MakeEnemy({0, 0, 0}, 0, [&](Enemy& x) {
            x.specialAttack = special;
            x.specialAttackDistance = 1;
            x.specialAttackDamage = 20;
            x.specialAttackCooldown = 3;
            x.secondAttack = true;
            x.secondAttackDistance = 2;
            x.secondAttackDamage = 3;
            x.attackCooldown = 1.5f;
        });
        Step(1);
        e->SetAgression("Player");
        bool second = false;
        for (int i = 0; i < 4 * 60; ++i) {
            Step(1);
            // The result is latched on every step, so a cooldown that has run out again by the end
            // of the four seconds still counts as a use.
            second = second || e->_secondAttackCooldown > 0;
        }
        EXPECT_EQ(second, !special);
        if (special) {
            // The special attack deals 20, the plain one the fixture's 10 and the second one 3. A
            // single second attack would show in the last digit: 20 + 3 = 23 leaves 3.
            EXPECT_EQ(static_cast<int>(100 - player->hp) % 10, 0) << "only 20s and 10s";
        }
    }
}

TEST_F(EnemyTest, TheSpecialAttackHurtsAfterItsDelayOnlyWithinReach) {
    struct Case {
        const char* what;
        bool leaves;
        float expectHp;
    } cases[] = {{"stays", false, 80}, {"leaves during the delay", true, 100}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Restart();
        PlayerAt({0, 0, 2});
        Enemy* e = MakeEnemy({0, 0, 0}, 0, [](Enemy& x) {
            x.specialAttack = true;
            x.specialAttackDistance = 3;
            x.specialAttackDamage = 20;
            x.specialAttackCooldown = 10;
            // With the player at 2, a plain reach of 0.5 keeps the ordinary attack out, so any
            // damage comes from the special one.
            x.attackDistance = 0.5f;
        });
        Step(1);
        e->SetAgression("Player");
        Step(2);
        ASSERT_TRUE(e->busy);
        // 17 steps after engagement is about 0.28 s: the event at 0.2 s has fired, but its 0.3 s
        // delay runs until about 0.5 s. Leaving now must still avoid the damage.
        Step(15);  // the damage event at 0.2 s, its delay 0.3 s
        if (c.leaves) MovePlayer({0, 0, 8});
        Step(30);
        EXPECT_FLOAT_EQ(player->hp, c.expectHp);
        Step(60);
        EXPECT_FALSE(e->busy);
    }
}

TEST_F(EnemyTest, DeathCountsOnTheLevelTheWeaponInHandAndTheAchievements) {
    auto entry = [](const char* ident, int32_t target) {
        Achievement a;
        a.ident = ident;
        a.targetProgress = target;
        return a;
    };
    // Butcher needs 50 kills, so after one death its progress reads as a plain count of 1, far
    // from its target.
    GameObject::Create("Achievements")->AddComponent<Achievements>()->achievementsBD = {
        entry("FirstBlood", 1), entry("Butcher", 50)};
    PlayerAt({0, 0, -20});
    Step(1);
    Enemy* shot = MakeEnemy({-3, 0, 0});
    Enemy* trapped = MakeEnemy({3, 0, 0});
    Step(1);
    const Handgun* pistol = player->WeaponComponent("Handgun");
    // The kill is credited to the weapon in hand, so the later totalKill checks mean something
    // only if that is the pistol.
    ASSERT_EQ(player->activeWeaponComponent.get(), pistol);

    shot->Hit(150, {0, 1, 0}, "Player");
    EXPECT_TRUE(shot->dead());
    EXPECT_EQ(level->killEnemy, 1);
    EXPECT_EQ(pistol->totalKill, 1);
    EXPECT_EQ(Plays("Die"), 1u);
    EXPECT_EQ(Achievements::Instance()->Find("Butcher")->currProgress, 1);
    // No step has run since the hit, so the collider and the agent must be switched off within the
    // Hit call itself.
    EXPECT_FALSE(shot->GetComponent<BoxCollider>()->enabled());
    EXPECT_FALSE(shot->GetComponent<NavMeshAgent>()->enabled());

    trapped->Hit(150, {0, 1, 0}, "trap");
    EXPECT_EQ(level->killEnemy, 2);
    EXPECT_EQ(pistol->totalKill, 1) << "a trap kill is no weapon's";

    // The body dissolves within about a second.
    Step(70);
    // Only the model child is hidden after 70 steps, about 1.2 s; the root stays active, unlike
    // after a boom death.
    EXPECT_FALSE(shot->gameObject().FindChild("model")->activeSelf());
    EXPECT_TRUE(shot->gameObject().activeSelf());
}

TEST_F(EnemyTest, ABoomDeathHurtsANearPlayerOnceAndTheBodyIsGoneAtOnce) {
    struct Case {
        float distance;
        float expectHp;
    } cases[] = {{3, 95}, {5, 95}, {5.5f, 100}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.distance);
        Restart();
        PlayerAt({0, 0, c.distance});
        Enemy* e = MakeEnemy({0, 0, 0}, 180, [](Enemy& x) {
            x.boomDeath = true;
            x.boomDeathFx = "fx/Fx_Explosion";
        });
        Step(1);
        // PlayerAt lifts the player by 0.9, which would make the middle row sqrt(25 + 0.81), about
        // 5.08, and miss the blast. At height 0 the distance is exactly 5, the last one that still
        // hurts.
        player->transform().SetPosition(Vec3(0, 0, c.distance));  // the distance is measured centre to centre
        e->SetAgression("Player");
        e->Hit(150, {0, 1, 0}, "Player");
        EXPECT_FLOAT_EQ(player->hp, c.expectHp);
        EXPECT_FALSE(e->gameObject().activeSelf());
        EXPECT_NE(GameObject::Find("Fx_Explosion"), nullptr);

        // A delayed shot arriving now finds it dead: no second blast, no second count.
        e->Hit(30, {0, 1, 0}, "Player");
        // The strike handlers are called directly, as a late clip event would do, and must do
        // nothing once the enemy is dead.
        e->AttackHit();
        e->SecondAttackHit();
        EXPECT_FLOAT_EQ(player->hp, c.expectHp);
        EXPECT_EQ(level->killEnemy, 1);
        // The one Hurt belongs to the fatal hit; the hit on the dead enemy adds none.
        EXPECT_EQ(Plays("Hurt"), 1u);
    }
}

TEST_F(EnemyTest, TrapsHurtWithoutEngagingAndSawsSpareTheImmune) {
    PlayerAt({0, 0, -20});
    struct Case {
        const char* tag;
        bool immune;
        float expectHp;
    } cases[] = {{"SmokeTrap", false, 95},
                 {"FireTrap", false, 90},
                 {"SawTrap", false, 95},
                 {"SawTrap", true, 100},
                 {"Untagged", false, 100}};
    // Enemies stand 4 apart, from -8 to 8, while a trap reaches only 1 to either side, so no trap
    // touches a neighbour.
    float x = -8;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.tag) + (c.immune ? " immune" : ""));
        Enemy* e = MakeEnemy({x, 0, 0}, 0, [&](Enemy& en) { en.noDamageFromSawTrap = c.immune; });
        Step(1);
        GameObject* trap = Box(std::string("Trap") + c.tag, {x, 0.5f, 0}, {2, 1, 2}, Layers::Trigger, true);
        // The tag alone decides the damage, so it is set before the next step can report the
        // overlap. The untagged row shows that a plain trigger does nothing.
        trap->tag = c.tag;
        Step(2);
        EXPECT_FLOAT_EQ(e->hp, c.expectHp);
        EXPECT_FALSE(e->agression);
        x += 4;
    }
}

TEST_F(EnemyTest, BulletsHurtThePlayerLeaveTheirHazardBelowAWallHitAndEndInTheOpen) {
    PlayerAt({0, 0, 6});
    auto fire = [&](const Vec3& at, float yaw) {
        GameObject* g = Content::Instantiate("enemies/AcidSpit", at, math::Euler({0, yaw, 0}));
        EXPECT_NE(g, nullptr);
        auto* b = g->GetComponent<EnemyBullet>();
        b->dmg = 8;
        b->floorTrapAfterDestroy = "fx/Enemy_Slam";  // a stand-in hazard that exists
        return g;
    };
    // At the player.
    Ref<GameObject> atPlayer = fire({0, 1, 0}, 0);
    Step(30);
    EXPECT_FLOAT_EQ(player->hp, 92);
    EXPECT_EQ(atPlayer.get(), nullptr);
    // At a wall: no damage, the splash, and the hazard on the floor under the impact.
    Box("Wall", {-10, 2, 0}, {1, 4, 6}, Layers::Wall);
    // Yaw -90 sends the shot along -x. The wall is 1 thick and centred at -10, so its near face is
    // at -9.5, where the hazard is expected.
    Ref<GameObject> atWall = fire({0, 2.5f, 0}, -90);
    Step(60);
    EXPECT_EQ(atWall.get(), nullptr);
    EXPECT_FLOAT_EQ(player->hp, 92);
    GameObject* hazard = GameObject::Find("Enemy_Slam");
    ASSERT_NE(hazard, nullptr);
    // The shot flew at height 2.5, so a height of 0.05 shows that the hazard was dropped to the
    // floor and not left at the impact point.
    EXPECT_NEAR(hazard->transform().position().y, 0.05f, 1e-3);
    EXPECT_NEAR(hazard->transform().position().x, -9.5f, 0.3f);
    EXPECT_NE(GameObject::Find("Enemy_AcidSplash"), nullptr);
    // Into the open: it ends with its lifetime.
    Ref<GameObject> away = fire({0, 1, 0}, 90);
    const float life = away->GetComponent<EnemyBullet>()->lifeTime;
    // The lifetime comes from the template, and the checks fall ten steps before and ten steps
    // after it.
    Step(static_cast<int>(life * 60) - 10);
    EXPECT_NE(away.get(), nullptr);
    Step(20);
    EXPECT_EQ(away.get(), nullptr);
}

TEST_F(EnemyTest, TheEndBossCyclesItsShieldThroughTheDirectorAndEndsTheGameOnce) {
    // The director installs itself on construction and uninstalls when the test body ends, so it
    // must be declared before anything the boss does.
    RecordingDirector director;
    PlayerAt({0, 0, 20});
    Enemy* boss = MakeEnemy({0, 0, 0}, 180, [](Enemy& x) {
        x.isEndBoss = true;
        x.maxHp = x.hp = 1000;
    });
    Step(1);
    boss->Hit(250, {0, 1, 0}, "Player");
    // The director receives a fraction, not points: (1000 - 250) / 1000 = 0.75.
    EXPECT_FLOAT_EQ(director.health, 0.75f);
    Step(static_cast<int>(10.8f * 60));
    EXPECT_FALSE(boss->_bossShieldActive);
    // 648 steps have passed since the hit engaged the boss; 20 more make 668, about 11.1 s, just
    // over the 11 s the shield waits.
    Step(20);
    ASSERT_TRUE(boss->_bossShieldActive) << "11 engaged seconds";
    EXPECT_EQ(director.calls, (std::vector<std::string>{"ActivateMonitors", "ShowHelp2"}));
    boss->Hit(250, {0, 1, 0}, "Player");
    EXPECT_FLOAT_EQ(boss->hp, 750);
    // Leaving the shield state rearms the 11 s timer and lets damage through again, so the next
    // 750 takes health to exactly zero, which counts as dead.
    boss->SetBossStandartState();
    EXPECT_FLOAT_EQ(boss->_bossShieldTimer, 11);
    boss->Hit(750, {0, 1, 0}, "Player");
    EXPECT_TRUE(boss->dead());
    EXPECT_EQ(director.calls.back(), "EndGame");

    // Restored dead from a save: counted, but the game does not end again.
    director.calls.clear();
    Enemy* restored = MakeEnemy({5, 0, 0}, 0, [](Enemy& x) { x.isEndBoss = true; });
    Step(1);
    // The flag is raised only around the restore, as during a load. This enemy is an end boss too,
    // so the director's silence comes from the load and not from its kind.
    provider->loadProcess = true;
    restored->RestoreSaved({5, 0, 0}, {0, 0, 0}, 0, false, true);
    provider->loadProcess = false;
    EXPECT_TRUE(restored->dead());
    EXPECT_TRUE(director.calls.empty());
}

TEST_F(EnemyTest, AnEndBossWithoutADirectorSkipsItsCalls) {
    PlayerAt({0, 0, 20});
    Enemy* boss = MakeEnemy({0, 0, 0}, 180, [](Enemy& x) { x.isEndBoss = true; });
    Step(1);
    boss->Hit(10, {0, 1, 0}, "Player");
    // 12 s of engagement passes the 11 s mark, so the shield must rise even with nobody to receive
    // the director calls.
    Step(12 * 60);
    EXPECT_TRUE(boss->_bossShieldActive);
    // The shield has to be lowered first, or the fatal hit would be ignored like any other
    // shielded one.
    boss->SetBossStandartState();
    boss->Hit(200, {0, 1, 0}, "Player");
    EXPECT_TRUE(boss->dead());
}

}  // namespace
}  // namespace ash::test
