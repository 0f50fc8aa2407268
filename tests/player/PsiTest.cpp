/*
 * Checks the three powers from cast to effect: the energy shot strikes the aimed enemy after a
 * delay, confusion sets a flag on it for a time, and hellfire burns enemies around the player at
 * once. A cast goes through ChangePSI and then UsePSI, directly or by the ui, and takes its price
 * from the player's energy. Results are read from enemies that record their hits, from the audio
 * log, from effect objects found by name and from the achievement list. Time advances by whole
 * frames, so the delays are checked from both sides.
 */
#include "PlayerFixture.h"

#include "platform/audio/Audio.h"
#include "platform/core/CallList.h"
#include "platform/core/Log.h"
#include "player/BreakMind.h"
#include "player/EnergyShot.h"
#include "player/PSI.h"
#include "progression/Achievements.h"
#include "world/DisableTimer.h"

#include <gtest/gtest.h>

namespace ash::test {
namespace {

// The player with its powers, a PSI button on both layouts and the power effects of the game's HUD.
class PsiTest : public PlayerTest {
  protected:
    // The order matters: the buttons, effect names, sounds and provider values are in place before
    // the player is made, and PSI and its audio source are added before the first Step lets them
    // start.
    void SetUp() override {
        PlayerTest::SetUp();
        for (const char* style : {"Controller_AshvaleStyle", "Controller_ClassicStyle"}) {
            GameObject* b = GameObject::Create("PsiButton", ui->gameObject().FindChild(style));
            b->AddComponent<Button>();
            GameObject::Create("Icon", b)->AddComponent<Image>();
        }
        ui->energyShotFab = "fx/Fx_PsiEnergyShot";
        ui->breakMindFab = "fx/Fx_PsiBreakMind";
        ui->hellfireFab = "fx/Fx_PsiHellFire";
        ui->magicFX = "fx/Fx_PsiCast";
        // Both clips are silent. They matter for their names, by which the audio log counts how
        // often they were played.
        ui->energyShotHitSound = AudioClip::Generate("Impact", 0.2f, 22050, [](float) { return 0.f; });
        ui->hellfireCastSound = AudioClip::Generate("Roar", 0.2f, 22050, [](float) { return 0.f; });
        Achievement superman;
        superman.ident = "Superman";
        superman.targetProgress = 100;
        achievements = GameObject::Create("Achievements")->AddComponent<Achievements>();
        // The list holds this one entry, which is why Superman() may read index 0.
        achievements->achievementsBD = {superman};
        provider->energyShot = provider->breakMind = provider->hellFire = true;
        provider->energyShotDmg = 60;
        provider->breakMindTimer = 6;
        provider->hellFireDmg = 30;
        MakePlayer();
        psi = player->gameObject().AddComponent<PSI>();
        player->gameObject().AddComponent<AudioSource>()->playOnAwake = false;
        Step();
    }
    bool ButtonUsable() const { return ui->psiButton->GetComponent<Selectable>()->interactable; }
    int Superman() const { return achievements->achievementsBD[0].currProgress; }
    // Runs frames until `seconds` of game time have passed since the test's clock started.
    void RunFor(float seconds) { Step(static_cast<int>(seconds * 60.f + 0.5f)); }

    PSI* psi = nullptr;
    Achievements* achievements = nullptr;
};

// The price is 10 for each power. With 10 the cast works and leaves 0, which turns the button off;
// with 9 nothing is spent, nothing is struck and the button stays usable, as energy is not yet
// zero.
TEST_F(PsiTest, EveryPowerNeedsTenEnergyAndTakesExactlyThatLeavingTheButtonOffAtZero) {
    struct Case {
        const char* power;
        float energy;
        bool casts;
    };
    for (Case c : {Case{"EnergyShot", 9, false}, Case{"EnergyShot", 10, true}, Case{"BreakMind", 9, false},
                   Case{"BreakMind", 10, true}, Case{"HellFire", 9, false}, Case{"HellFire", 10, true}}) {
        SCOPED_TRACE(std::string(c.power) + " with " + std::to_string(c.energy));
        RecordingEnemy* enemy = EnemyAhead(4);
        Step();
        psi->ChangePSI(c.power);
        EXPECT_EQ(psi->activePsi, c.power);
        EXPECT_EQ(ui->psiButton->FindChild("Icon")->GetComponent<Image>()->sprite.name,
                  std::string(c.power) == "EnergyShot"  ? psi->energyShotIcon.name
                  : std::string(c.power) == "BreakMind" ? psi->breakMindIcon.name
                                                        : psi->hellfireIcon.name);
        player->SetEnergy(c.energy);
        int before = Superman();
        // Goes through the ui, as a press of the button does, rather than calling PSI directly.
        ui->UsePsi();
        // Long enough for the energy shot's delay; the other two powers act at once.
        RunFor(0.6f);
        EXPECT_FLOAT_EQ(player->mp, c.casts ? 0 : c.energy);
        EXPECT_EQ(ButtonUsable(), !c.casts);
        EXPECT_EQ(Superman() - before, c.casts ? 1 : 0);
        // Two of the powers leave a recorded hit, while confusion only sets the flag, so either
        // one counts as struck.
        bool struck = !enemy->hits.empty() || enemy->breakMind;
        EXPECT_EQ(struck, c.casts);
        Destroy(&enemy->gameObject());
        Step();
    }
}

// The blow of 60 is divided by three for the end boss, giving 20; an ordinary enemy takes it
// whole.
TEST_F(PsiTest, TheEnergyShotStrikesAfterItsDelayWithAThirdForTheEndBoss) {
    for (bool boss : {false, true}) {
        SCOPED_TRACE(boss ? "boss" : "enemy");
        RecordingEnemy* enemy = EnemyAhead(4);
        enemy->isEndBoss = boss;
        // The impact is expected from this child source, and the log is queried by its path, so a
        // sound played from elsewhere would not count.
        GameObject::Create("Audio", &enemy->gameObject())->AddComponent<AudioSource>()->playOnAwake = false;
        Step();
        AudioSystem* audio = Engine::Get().GetSystem<AudioSystem>();
        // The loop runs twice with one audio system, so the first enemy's sound must be gone
        // before the second is counted.
        audio->ClearLog();
        player->SetEnergy(50);
        psi->ChangePSI("EnergyShot");
        psi->UsePSI();
        GameObject* fx = enemy->gameObject().FindChild("Fx_PsiEnergyShot");
        ASSERT_NE(fx, nullptr) << "the effect rides on its enemy";
        EXPECT_NEAR(fx->transform().position().y - enemy->transform().position().y, PSI::kEffectHeight, 1e-4);
        // Brackets the delay: nothing has landed after 0.35 seconds, and both the sound and the
        // hit have come by 0.45.
        RunFor(0.35f);
        EXPECT_TRUE(enemy->hits.empty());
        EXPECT_EQ(audio->CountPlays("Impact"), 0u);
        RunFor(0.1f);
        EXPECT_EQ(audio->CountPlays("Impact", enemy->gameObject().Path() + "/Audio"), 1u);
        ASSERT_EQ(enemy->hits.size(), 1u);
        EXPECT_FLOAT_EQ(enemy->hits[0].dmg, boss ? 20 : 60);
        EXPECT_EQ(enemy->hits[0].attacker, "Player");
        Step();
        EXPECT_EQ(enemy->gameObject().FindChild("Fx_PsiEnergyShot"), nullptr);
        Destroy(&enemy->gameObject());
        Step();
    }
}

TEST_F(PsiTest, DeadEnemiesAreLeftAloneByEveryPower) {
    // Dying during the energy shot's delay: the blast does not land.
    RecordingEnemy* enemy = EnemyAhead(4);
    Step();
    player->SetEnergy(50);
    psi->ChangePSI("EnergyShot");
    psi->UsePSI();
    // The price is paid at the cast, from 50 to 40. The enemy's death during the delay stops the
    // blast afterwards.
    EXPECT_FLOAT_EQ(player->mp, 40);
    enemy->_death = true;
    RunFor(0.6f);
    EXPECT_TRUE(enemy->hits.empty());

    // Aiming at the dead body: no power takes hold and none costs anything.
    for (const char* power : {"EnergyShot", "BreakMind", "HellFire"}) {
        SCOPED_TRACE(power);
        psi->ChangePSI(power);
        float before = player->mp;
        psi->UsePSI();
        RunFor(0.6f);
        EXPECT_TRUE(enemy->hits.empty());
        EXPECT_FALSE(enemy->breakMind);
        // Hellfire needs no target and costs its 10 even when nobody living is near, so only the
        // aimed powers are checked for an unchanged amount.
        if (std::string(power) != "HellFire") {
            EXPECT_FLOAT_EQ(player->mp, before);
        }
    }
}

TEST_F(PsiTest, ConfusionLastsItsTimeHalvedForAnEnemyThatKeepsAnimatingAndDoesNotStack) {
    for (bool sleeps : {true, false}) {
        SCOPED_TRACE(sleeps ? "disableForOptimization on" : "off");
        RecordingEnemy* enemy = EnemyAhead(4);
        // An enemy with this flag stays confused for the full 6 seconds, one without it for half,
        // 3 seconds.
        enemy->disableForOptimization = sleeps;
        Step();
        player->SetEnergy(50);
        psi->ChangePSI("BreakMind");
        psi->UsePSI();
        EXPECT_TRUE(enemy->breakMind);
        GameObject* aura = enemy->gameObject().FindChild("Fx_PsiBreakMind");
        ASSERT_NE(aura, nullptr);
        EXPECT_EQ(aura->GetComponent<BreakMind>()->targetEnemy.get(), enemy);

        // A second cast on the confused enemy neither costs nor extends.
        Step();
        // The enemy is still confused, so this cast is refused. Energy stays at 40, and if the
        // time were restarted here, the flag would still be set at the last check.
        psi->UsePSI();
        EXPECT_FLOAT_EQ(player->mp, 40);

        float d = sleeps ? 6 : 3;
        // For 6 seconds, one frame has passed already and this adds 354, so 355 of 360 frames are
        // over and the confusion holds. The next 12 frames reach 367 and it must have ended.
        RunFor(d - 0.1f);
        EXPECT_TRUE(enemy->breakMind);
        RunFor(0.2f);
        EXPECT_FALSE(enemy->breakMind);
        EXPECT_EQ(enemy->gameObject().FindChild("Fx_PsiBreakMind"), nullptr);
        Destroy(&enemy->gameObject());
        Step();
    }
}

// The enemies stand at different distances and on different sides, the boss behind the player, so
// the burst must work all round and not along the aim. The far one is 10 units away and out of
// reach. The boss takes a third of 30, which is 10.
TEST_F(PsiTest, HellFireBurnsTheLivingWithinEightUnitsOnceAndTheBossForAThird) {
    auto enemyAt = [](const char* name, Vec3 at) {
        GameObject* g = Box(name, at, {1, 2, 1}, Layers::Enemy);
        g->tag = "Enemy";
        return g->AddComponent<RecordingEnemy>();
    };
    RecordingEnemy* near = enemyAt("Near", {3, 1, 0});
    RecordingEnemy* boss = enemyAt("Boss", {0, 1, -6});
    boss->isEndBoss = true;
    RecordingEnemy* far = enemyAt("Far", {0, 1, 10});
    RecordingEnemy* dead = enemyAt("Dead", {-2, 1, 0});
    dead->_death = true;
    GameObject* crate = Box("Crate", {0, 1, 2}, {1, 1, 1}, Layers::Wall);
    crate->AddComponent<RecordingEnemy>();  // not tagged "Enemy": no body of an enemy
    Step();
    player->SetEnergy(20);
    psi->ChangePSI("HellFire");
    psi->UsePSI();
    // No frame has run since the cast: hellfire strikes within the call, unlike the energy shot.
    ASSERT_EQ(near->hits.size(), 1u);
    EXPECT_FLOAT_EQ(near->hits[0].dmg, 30);
    ASSERT_EQ(boss->hits.size(), 1u);
    EXPECT_FLOAT_EQ(boss->hits[0].dmg, 10);
    EXPECT_TRUE(far->hits.empty());
    EXPECT_TRUE(dead->hits.empty());
    EXPECT_TRUE(crate->GetComponent<RecordingEnemy>()->hits.empty());
    EXPECT_FLOAT_EQ(player->mp, 10);
    EXPECT_NE(GameObject::Find("Fx_PsiHellFire"), nullptr);
    EXPECT_NE(GameObject::Find("Fx_PsiCast"), nullptr) << "the casting flash";
    EXPECT_EQ(Engine::Get().GetSystem<AudioSystem>()->CountPlays("Roar"), 1u);

    // Nobody near: it still costs and still shows.
    Destroy(&near->gameObject());
    Destroy(&boss->gameObject());
    // Waiting for the first burst to vanish makes sure that the effect found after the next cast
    // is a new one.
    RunFor(3);
    EXPECT_EQ(GameObject::Find("Fx_PsiHellFire"), nullptr) << "the burst goes out by itself";
    psi->UsePSI();
    EXPECT_FLOAT_EQ(player->mp, 0);
    EXPECT_NE(GameObject::Find("Fx_PsiHellFire"), nullptr);
}

TEST_F(PsiTest, PowersWorkWithoutTheirEffectTemplates) {
    ui->energyShotFab.clear();
    ui->breakMindFab.clear();
    RecordingEnemy* enemy = EnemyAhead(4);
    // Without this flag the confusion lasts 3 seconds, so 3.1 are enough to see it end.
    enemy->disableForOptimization = false;
    Step();
    player->SetEnergy(50);
    psi->ChangePSI("EnergyShot");
    psi->UsePSI();
    RunFor(0.5f);
    ASSERT_EQ(enemy->hits.size(), 1u);
    psi->ChangePSI("BreakMind");
    psi->UsePSI();
    EXPECT_TRUE(enemy->breakMind);
    RunFor(3.1f);
    // The end of the confusion must not depend on the aura object, since none was created here.
    EXPECT_FALSE(enemy->breakMind);
    // Both casts report their missing template, and the power itself goes on.
    EXPECT_GE(Log::Count("[PSI] no effect template"), 2u);
}

TEST_F(PsiTest, AnUnknownPowerNameChangesNothing) {
    psi->ChangePSI("HellFire");
    psi->ChangePSI("Fireball");
    EXPECT_EQ(psi->activePsi, "HellFire");
    // Writes the field directly, past the check in ChangePSI, to show that UsePSI also refuses a
    // name it does not know and takes no energy.
    psi->activePsi = "Fireball";
    player->SetEnergy(50);
    psi->UsePSI();
    EXPECT_FLOAT_EQ(player->mp, 50);
}

}  // namespace
}  // namespace ash::test
