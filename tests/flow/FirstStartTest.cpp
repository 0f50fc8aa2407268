/*
 * Walks through the start of the game, from scene 0 through the language choice in scene 1 to
 * scene 2. StartUp loads scene 0 and returns its loader, whose levelIndex depends on the
 * "LanguageScene" preference, so a test sets that preference first. LoadGame and the language
 * choice only begin a change of scene, and frames must be stepped before the active index is
 * checked. The last test opens the quit dialog on the way and answers it by keyboard.
 */
#include "flow/AsyncLoadLevel.h"
#include "flow/LoadingTips.h"
#include "flow/QuitDialog.h"

#include "platform/content/SceneManager.h"
#include "platform/core/Prefs.h"
#include "platform/input/Input.h"
#include "platform/ui/EventSystem.h"
#include "support/TestEngine.h"

#include <gtest/gtest.h>

namespace ash {
namespace {

class FirstStartTest : public test::EngineTest {
  protected:
    AsyncLoadLevel* StartUp() {
        std::string err;
        EXPECT_TRUE(SceneManager::LoadSceneNow(SceneManager::GetSceneNameByBuildIndex(0), &err)) << err;
        return FindObjectOfType<AsyncLoadLevel>();
    }
    // Each press is held for one frame and released for another, so two calls with the same key
    // count as two separate presses.
    void Key(KeyCode k) {
        Input::Backend()->KeyDown(k);
        Step();
        Input::Backend()->KeyUp(k);
        Step();
    }
    int ActiveIndex() { return SceneManager::GetActiveScene().buildIndex(); }
};

TEST_F(FirstStartTest, FirstStartGoesThroughTheLanguageSceneAndTheLoadingScreen) {
    AsyncLoadLevel* loader = StartUp();
    ASSERT_NE(loader, nullptr);
    EXPECT_EQ(loader->levelIndex, 1);
    loader->LoadGame();
    Step(2);
    EXPECT_EQ(ActiveIndex(), 1);

    auto* chooser = FindObjectOfType<LanguageScene>();
    ASSERT_NE(chooser, nullptr);
    chooser->ChoseLanguage("German");
    Step(2);
    EXPECT_EQ(Prefs::GetString("Language"), "German");
    EXPECT_EQ(Prefs::GetInt("LanguageScene"), 1);

    // The tip is read for about 3.3 seconds before the level loads; asking again does not start over.
    auto* screen = FindObjectOfType<LoadingTips>();
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(screen->_process);
    Step(60);
    float read = screen->sliderValue;
    // One second out of about 3.3 is roughly 0.3 of the slider.
    EXPECT_NEAR(read, 0.3f, 0.02f);
    screen->StartLoading(screen->nextSceneName, true);
    // No frame has run since the value was read, so exact equality is right, and a restart would
    // show as a lower value.
    EXPECT_EQ(screen->sliderValue, read);
    Step(2 * 60);
    // Three seconds in all have passed, just short of the 3.3, so the scene has not changed yet.
    // The next 60 frames take it past that.
    EXPECT_EQ(ActiveIndex(), 1);
    EXPECT_EQ(screen->nextSceneName, SceneManager::GetSceneNameByBuildIndex(2));
    Step(60);
    EXPECT_EQ(ActiveIndex(), 2);
}

TEST_F(FirstStartTest, SecondStartSkipsTheLanguageScene) {
    Prefs::SetInt("LanguageScene", 1);
    AsyncLoadLevel* loader = StartUp();
    ASSERT_NE(loader, nullptr);
    EXPECT_EQ(loader->levelIndex, 2);
    loader->LoadGame();
    // Four seconds cover the whole reading time of the loading screen.
    Step(4 * 60);
    EXPECT_EQ(ActiveIndex(), 2);
}

TEST_F(FirstStartTest, EscapeAsksBeforeLeavingAndTheKeyboardAnswers) {
    StartUp()->LoadGame();
    Step(2);
    ASSERT_EQ(ActiveIndex(), 1);
    auto* dialog = FindObjectOfType<QuitDialog>();
    ASSERT_NE(dialog, nullptr);

    Key(KeyCode::Escape);
    EXPECT_TRUE(dialog->IsOpen());
    EXPECT_EQ(Time::timeScale(), 0) << "the game stands still while it asks";
    GameObject* focus = EventSystem::Current()->currentSelectedGameObject();
    ASSERT_NE(focus, nullptr);
    EXPECT_EQ(focus->name, "Stay") << "the safe answer takes the focus";
    Key(KeyCode::Return);
    EXPECT_FALSE(dialog->IsOpen());
    EXPECT_EQ(Time::timeScale(), 1);
    EXPECT_FALSE(Engine::Get().quitRequested());

    Key(KeyCode::Escape);
    Key(KeyCode::Escape);  // back again closes it
    EXPECT_FALSE(dialog->IsOpen());
    Key(KeyCode::Escape);
    // The focus starts on "Stay", so one step to the right reaches the other answer and Space
    // confirms it.
    Key(KeyCode::RightArrow);
    Key(KeyCode::Space);
    EXPECT_TRUE(Engine::Get().quitRequested());
    EXPECT_EQ(Prefs::GetString("Language"), "") << "leaving chose no language";
}

}  // namespace
}  // namespace ash
