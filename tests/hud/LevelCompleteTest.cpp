/*
 * Checks how a finished level is scored, shown and left. The scoring is tested first as plain
 * functions from a tally to texts and credits; the fixture tests then run the same path through
 * the HUD, where LevelComplete fills the panel and adds the bonus and WinPanelClickContinue ends
 * the level. Where that leads depends on the game mode: hub, main menu or scenario engine. Panel
 * and continue calls are repeated, because a double press must not pay or commit twice.
 */
#include "flow/LoadingTips.h"
#include "flow/ScenarioHook.h"
#include "hud/LevelComplete.h"
#include "platform/content/Content.h"
#include "platform/content/SceneManager.h"
#include "platform/core/Log.h"
#include "player/PSI.h"
#include "player/PlayerFixture.h"
#include "progression/WindowText.h"

namespace ash::test {

TEST(LevelResults, TheWinPanelArithmetic) {
    struct Case {
        const char* what;
        LevelTally t;
        std::string accuracy;
        int32_t bonus;
    };
    //            time  kill max  aim  miss dmg  sec max
    const Case cases[] = {
        {"10 hits, 5 misses", {3725.9f, 3, 4, 10, 5, 12, 0, 2}, "50%", 0},
        {"no hits, 3 misses", {0, 0, 1, 0, 3, 1, 0, 1}, "-200%", 0},
        {"no misses", {0, 0, 1, 7, 0, 1, 0, 1}, "100%", 30},
        {"every bonus", {0, 5, 5, 9, 0, 0, 3, 3}, "100%", 80},
        {"one in three missed", {0, 1, 2, 3, 1, 5, 0, 1}, "67%", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LevelResult r = EvaluateLevel(c.t);
        EXPECT_EQ(r.accuracyText, c.accuracy);
        // A level without a miss earns 30. The full 80 also needs all enemies killed, no damage
        // taken and all secrets found.
        EXPECT_EQ(r.bonusCredit, c.bonus);
    }
    // 3725.9 seconds are 1 hour, 2 minutes and 5.9 seconds. The fraction is cut off, not rounded,
    // so 59.99 stays at 59.
    EXPECT_EQ(FormatLevelTime(3725.9f), "1:02:05");
    EXPECT_EQ(FormatLevelTime(59.99f), "0:00:59");
    using D = Provider::GameDifficult;
    using L = LanguageEngine::Language;
    EXPECT_EQ(DifficultyName(D::standart, L::english), "Medium");
    EXPECT_EQ(DifficultyName(D::hard, L::russian), "Сложно");
    // A language without a name for the difficulty gives an empty text, not the English one.
    EXPECT_EQ(DifficultyName(D::easy, L::german), "");
}

// The win panel on the HUD of a level, the player with its firearms, and the power component.
class LevelCompleteTest : public PlayerTest {
  protected:
    void SetUp() override {
        PlayerTest::SetUp();
        MakePlayer();
        psi = player->gameObject().AddComponent<PSI>();
        ASSERT_NE(Content::Instantiate("ui/WinPanel", &ui->gameObject()), nullptr);
        Step(2);
    }
    // Reads the number shown in one row of the panel, so the tests compare what is displayed and
    // not the fields behind it.
    std::string Count(const std::string& row) const {
        return TextAt(GameObject::Find("/UI/WinPanel/INFO/" + row + "/count"), "");
    }
    // Takes hidden parents into account; an empty path asks about the panel itself. A missing
    // object counts as hidden, so for a negative check the path must be spelled right.
    bool Shown(const std::string& path) const {
        GameObject* go = GameObject::Find("/UI/WinPanel/" + path);
        return go && go->activeInHierarchy();
    }
    PSI* psi = nullptr;
};

TEST_F(LevelCompleteTest, ThePanelShowsTheTalliesAndAwardsTheBonusOnce) {
    level->levelTime = 3725.9f;
    // Only the kills are complete here: there are misses, damage and an unfound secret. The bonus
    // is therefore 15, and a second award would make it 30.
    level->killEnemy = level->maxEnemy = 6;
    level->aimShot = 10;
    level->missShot = 5;
    level->getDamage = 12.5f;
    level->currCredit = 3;
    level->maxCredit = 4;
    level->currSecret = 1;
    level->maxSecret = 2;
    provider->gameDifficult = Provider::GameDifficult::hard;
    ui->LevelComplete();
    ui->LevelComplete();  // the notice pressed twice
    EXPECT_TRUE(Shown(""));
    EXPECT_EQ(Count("time"), "1:02:05");
    EXPECT_EQ(Count("enemy"), "6/6");
    EXPECT_EQ(Count("accuracy"), "50%");
    EXPECT_EQ(Count("hits"), "12.5");
    EXPECT_EQ(Count("money"), "3/4");
    EXPECT_EQ(Count("secrets"), "1/2");
    EXPECT_TRUE(Shown("INFO/enemy/bonus"));
    EXPECT_FALSE(Shown("INFO/accuracy/bonus"));
    EXPECT_FALSE(Shown("INFO/secrets/bonus"));
    EXPECT_FALSE(Shown("Head/Type"));
    EXPECT_EQ(level->bonusCredit, 15);
}

TEST_F(LevelCompleteTest, ContinuingCommitsTheLevelOnceAndGoesToTheHub) {
    // The 40 credits already owned plus the full bonus of 80 give the 120 expected below. Zero of
    // zero enemies and secrets counts as complete.
    provider->credit = 40;
    provider->nextLevel = 1;
    provider->stamina = 6;
    player->maxHp = 140;
    player->SetHealth(61);
    Gun("Handgun")->maxAmmo = 145;
    Gun("Handgun")->bagAmmo = 33;
    Gun("Handgun")->totalKill = 9;
    Gun("Automat")->clipAmmo = 40;
    player->automat = true;
    psi->energyShot = true;
    psi->energyShotDamage = 45;
    ui->LevelComplete();  // 0 of 0 enemies and secrets, no misses, no damage: 80
    ui->WinPanelClickContinue();
    ui->WinPanelClickContinue();
    // A third way to end the level, after two presses of continue; the level number must still go
    // up by one only, from 1 to 2.
    ui->EndLevel();
    EXPECT_EQ(provider->nextLevel, 2);
    EXPECT_EQ(provider->credit, 120);
    EXPECT_EQ(provider->maxHp, 140);
    EXPECT_EQ(provider->hp, 61);
    EXPECT_EQ(provider->gunMaxAmmo, 145);
    EXPECT_EQ(provider->gunBagAmmo, 33);
    EXPECT_EQ(provider->gunTotalKill, 9);
    EXPECT_EQ(provider->automatClipAmmo, 40);
    EXPECT_TRUE(provider->automat);
    EXPECT_TRUE(provider->energyShot);
    EXPECT_EQ(provider->energyShotDmg, 45);
    EXPECT_EQ(provider->stamina, 6) << "stamina is not taken back";
    EXPECT_FALSE(Shown("")) << "the loading screen is not hidden behind the panel";
    // Loading takes a number of frames, so the loop steps until the hub is active and gives up
    // after 900.
    for (int i = 0; i < 900 && SceneManager::GetActiveScene().name() != "Hub"; ++i) Step(1);
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "Hub");
    // Arriving in the hub must not advance the level a second time.
    EXPECT_EQ(provider->nextLevel, 2);
}

TEST_F(LevelCompleteTest, ASelectedLevelEndsInTheMenuWithoutCommitting) {
    provider->gameMode = "SelectedLevel";
    provider->credit = 40;
    ui->LevelComplete();
    EXPECT_TRUE(Shown("Head/Type"));
    ui->WinPanelClickContinue();
    EXPECT_EQ(provider->nextLevel, 1);
    // The bonus is shown but not paid: a level picked from the list leaves the saved progress as
    // it was.
    EXPECT_EQ(provider->credit, 40);
    // The way leads to the main menu, where the next game starts from the menu's fresh record.
    for (int i = 0; i < 600 && SceneManager::GetActiveScene().name() != "MainMenu"; ++i) Step(1);
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "MainMenu");
    ASSERT_NE(Provider::InstanceOrNull(), nullptr);
    // The record is fetched again, because the fixture's pointer may not be the one the menu uses.
    EXPECT_EQ(Provider::InstanceOrNull()->credit, 0);
}

namespace {
// Stands in for the scenario engine and counts how often the end of the level is reported.
class RecordingScenarioEngine : public Component, public ScenarioCompleteHook {
  public:
    int completions = 0;
    void OnScenarioCompleteEvent() override { ++completions; }
};
}  // namespace

TEST_F(LevelCompleteTest, AScenarioLevelEndsInItsScenarioEngineOnce) {
    auto* engine = GameObject::Create("ScenarioEngine")->AddComponent<RecordingScenarioEngine>();
    level->levelType = LevelEngine::LevelType::SingleScenario;
    // The level refers to the object, not to the component, so the hook has to be found on it.
    level->scenarioEngine = &engine->gameObject();
    provider->gameMode = "SingleScenario";
    ui->LevelComplete();
    ui->WinPanelClickContinue();
    ui->WinPanelClickContinue();
    EXPECT_EQ(engine->completions, 1);
    EXPECT_EQ(provider->nextLevel, 1);
    // The same record is still in place, so ending a scenario level neither replaces nor drops it.
    EXPECT_EQ(Provider::InstanceOrNull(), provider);
}

}  // namespace ash::test
