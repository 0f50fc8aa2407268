#include "flow/AsyncLoadLevel.h"

#include "platform/content/SceneManager.h"
#include "platform/core/Prefs.h"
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
};

TEST_F(FirstStartTest, FirstStartGoesThroughTheLanguageScene) {
    AsyncLoadLevel* loader = StartUp();
    ASSERT_NE(loader, nullptr);
    EXPECT_EQ(loader->levelIndex, 1);
    loader->LoadGame();
    Step(2);
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex(), 1);

    auto* chooser = FindObjectOfType<LanguageScene>();
    ASSERT_NE(chooser, nullptr);
    chooser->ChoseLanguage("German");
    Step(2);
    EXPECT_EQ(Prefs::GetString("Language"), "German");
    EXPECT_EQ(Prefs::GetInt("LanguageScene"), 1);
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex(), 2);
}

TEST_F(FirstStartTest, SecondStartSkipsTheLanguageScene) {
    Prefs::SetInt("LanguageScene", 1);
    AsyncLoadLevel* loader = StartUp();
    ASSERT_NE(loader, nullptr);
    EXPECT_EQ(loader->levelIndex, 2);
    loader->LoadGame();
    Step(2);
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex(), 2);
}

}  // namespace
}  // namespace ash
