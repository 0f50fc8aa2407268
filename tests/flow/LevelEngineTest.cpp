/*
 * Runs LevelEngine frame by frame on a test engine and checks what it does at level start, while
 * paused and while a saved game loads. The small tests build a bare "_ENGINE_" object and set its
 * fields before the first Step, because that Step is where the start logic acts on them. The save
 * and direct-start tests load the whole DemonstrationLevel scene instead. State passes between the
 * level and Provider, which holds the game type, the mode and the save slots, so tests that need a
 * Provider create it before the level runs.
 */
#include "flow/LevelEngine.h"
#include "flow/ScenarioHook.h"

#include "platform/content/Content.h"
#include "platform/content/SceneManager.h"
#include "platform/core/Log.h"
#include "platform/core/Prefs.h"
#include "platform/device/Analytics.h"
#include "platform/device/Services.h"
#include "platform/render/RenderSettings.h"
#include "progression/Achievements.h"
#include "state/Provider.h"
#include "support/TestEngine.h"

#include <gtest/gtest.h>

namespace ash {
namespace {

// Counts its starts, so a test can tell one start from a repeated one.
class TestScenarioEngine : public Component, public ScenarioEngineHook {
  public:
    void InitializeScenario() override { ++started; }
    int started = 0;
};

class LevelEngineTest : public test::EngineTest {
  protected:
    LevelEngine* AddEngine() { return GameObject::Create("_ENGINE_")->AddComponent<LevelEngine>(); }
};

TEST_F(LevelEngineTest, LevelTimeRunsWhileTheGameIsStopped) {
    LevelEngine* le = AddEngine();
    Step();
    le->SetPause(true);
    EXPECT_EQ(Time::timeScale(), 0);
    // The baseline is taken after the pause, so the 60 s below can only come from frames run at
    // time scale 0: 3600 frames of 1/60 s.
    float before = le->levelTime;
    Step(60 * 60);
    EXPECT_NEAR(le->levelTime - before, 60, 0.01);
    le->SetPause(false);
    EXPECT_EQ(Time::timeScale(), 1);
}

TEST_F(LevelEngineTest, TheNamedScenarioEngineIsStartedOnce) {
    GameObject* director = GameObject::Create("Director");
    auto* scenario = director->AddComponent<TestScenarioEngine>();
    AddEngine()->scenarioEngine = director;
    // Three frames rather than one, so that a start repeated on each frame would give 3 instead of
    // 1.
    Step(3);
    EXPECT_EQ(scenario->started, 1);

    RestartEngine();
    AddEngine()->scenarioEngine = GameObject::Create("NoScenarioHere");
    Step();
    EXPECT_TRUE(Log::Contains("did not start")) << "a named object without a scenario engine is reported";
}

// No Step here: the defaults must hold before the component has run a frame.
TEST_F(LevelEngineTest, UntitledLevelIsNamedNone) {
    LevelEngine* le = AddEngine();
    EXPECT_EQ(le->levelNameLocalizationIndex, -1);
    EXPECT_EQ(le->GetLevelName(), "none");
}

TEST_F(LevelEngineTest, LevelStartMarksTheGameAndSetsBrightness) {
    Services::Get().Install<RecordingAnalytics>();
    auto* analytics = dynamic_cast<RecordingAnalytics*>(&Services::Get().analytics());
    ASSERT_NE(analytics, nullptr);
    Prefs::SetFloat("GameBrightness", 0.5f);
    Provider* p = GameObject::Create("Provider")->AddComponent<Provider>();
    // Starts as Hub so that the switch to InGame is visible.
    p->gameType = Provider::GameType::Hub;
    AddEngine();
    Step();
    EXPECT_EQ(p->gameType, Provider::GameType::InGame);
    ASSERT_NE(RenderSettings::Current(), nullptr);
    EXPECT_EQ(RenderSettings::Current()->ambientColor, Color(0.67f, 0.7f, 0.75f, 1));
    // Asserted rather than expected, because back() on an empty event list is undefined.
    ASSERT_EQ(analytics->Count("Level_Start"), 1u);
    EXPECT_EQ(analytics->events.back().payload["level"], SceneManager::GetActiveScene().name());
}

TEST_F(LevelEngineTest, HubEngineLeavesTheGameStateAlone) {
    Services::Get().Install<RecordingAnalytics>();
    Provider* p = GameObject::Create("Provider")->AddComponent<Provider>();
    p->gameType = Provider::GameType::Hub;
    AddEngine()->isHub = true;
    Step();
    EXPECT_EQ(p->gameType, Provider::GameType::Hub);
    EXPECT_EQ(dynamic_cast<RecordingAnalytics*>(&Services::Get().analytics())->Count("Level_Start"), 0u);
}

TEST_F(LevelEngineTest, SavedLevelComesBackThroughBothLoadPhases) {
    Provider* p = GameObject::Create("Provider")->AddComponent<Provider>();
    std::string err;
    ASSERT_TRUE(SceneManager::LoadSceneNow("DemonstrationLevel", &err)) << err;
    Step(2);
    LevelEngine* le = LevelEngine::Instance();
    ASSERT_NE(le, nullptr);
    // Values a freshly loaded level does not have, so finding them later proves they came from the
    // record.
    le->currSecret = 2;
    le->greenCard = true;
    p->SaveGame(1);

    // The first phase reads the record and loads the saved scene through the level's loading screen.
    p->LoadGame(1, false);
    // Stays set across the scene change; it marks that the second phase is still due.
    ASSERT_TRUE(p->loadProcess);
    int frames = 0;
    while (LevelEngine::Instance() == le && frames++ < 600) Step();
    // The wait above ends on a new instance or after 600 frames; this tells the two apart. From
    // here the old pointer must not be dereferenced.
    ASSERT_NE(LevelEngine::Instance(), le);
    le = LevelEngine::Instance();
    Step();
    EXPECT_TRUE(GameObject::Find("/UI/LOADING")->activeSelf());
    // Still the new scene's own value, since only the first phase has run.
    EXPECT_EQ(le->currSecret, 0);
    // Ten frames are about 0.17 s, enough to pass the 0.1 s delay.
    Step(10);  // 0.1 s later the second phase fills the level in
    EXPECT_FALSE(p->loadProcess);
    EXPECT_EQ(le->currSecret, 2);
    EXPECT_TRUE(le->greenCard);
    EXPECT_FALSE(GameObject::Find("/UI/LOADING")->activeSelf());
}

// A game started straight into a level passed no main menu: the level makes the run the menu would
// have made, keeps what was already earned, and saves.
TEST_F(LevelEngineTest, ALevelStartedOnItsOwnMakesAFreshRunThatSaves) {
    // The switch is static and outlives this test. The destructor turns it off even when a failed
    // ASSERT returns early, so later tests do not inherit it.
    struct Guard {
        Guard() { LevelEngine::MakeRunWhenMissing(true); }
        ~Guard() { LevelEngine::MakeRunWhenMissing(false); }
    } guard;
    {
        auto* earned = Content::Instantiate("Achievements")->GetComponent<Achievements>();
        ASSERT_NE(earned, nullptr);
        ASSERT_FALSE(earned->achievementsBD.empty());
        earned->AddAchievementProgress(earned->achievementsBD[0].ident, 0);
        earned->SaveProgress();
    }
    // Drops all live objects, so the progress checked below has to come from what SaveProgress
    // stored.
    RestartEngine();
    std::string err;
    ASSERT_TRUE(SceneManager::LoadSceneNow("DemonstrationLevel", &err)) << err;
    Step(2);
    Provider* p = Provider::InstanceOrNull();
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(Log::Contains("started without a game record"));
    EXPECT_FALSE(Log::Contains("[Provider] Error!"));
    EXPECT_EQ(p->gameMode, "SelectedLevel") << "its end leads back to the main menu, not into a campaign";
    EXPECT_EQ(p->gameDifficult, Provider::GameDifficult::easy);
    EXPECT_EQ(p->gameType, Provider::GameType::InGame);
    Achievements* list = Achievements::InstanceOrNull();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->achievementsBD[0].currProgress, 1) << "the progress earned before is read, not wiped";
    EXPECT_TRUE(p->SaveGame(0));
    EXPECT_EQ(p->GetLastWriteSlotForContinue(), 0);

    // A record already there (the menu's) is the one the level plays on.
    p->gameMode = "Campaign";
    // A run made anew would set gameMode back to "SelectedLevel", so "Campaign" surviving this
    // load shows that the record was kept.
    ASSERT_TRUE(SceneManager::LoadSceneNow("DemonstrationLevel", &err)) << err;
    Step(2);
    EXPECT_EQ(Provider::InstanceOrNull(), p);
    EXPECT_EQ(p->gameMode, "Campaign");
}

// The counterpart with the switch off: a missing Provider stays missing and nothing is logged
// about it.
TEST_F(LevelEngineTest, WithoutTheDirectStartALevelMakesNoRecord) {
    std::string err;
    ASSERT_TRUE(SceneManager::LoadSceneNow("DemonstrationLevel", &err)) << err;
    Step(2);
    EXPECT_EQ(Provider::InstanceOrNull(), nullptr);
    EXPECT_FALSE(Log::Contains("started without a game record"));
}

}  // namespace
}  // namespace ash
