/*
 * Loads scenes by index and records the language choice that decides which one comes after
 * start-up.
 */
#include "flow/AsyncLoadLevel.h"

#include "flow/Vibration.h"
#include "platform/content/SceneManager.h"
#include "platform/core/Prefs.h"
#include "platform/core/Registry.h"
#include "platform/core/FieldTraitsJson.h"

namespace ash {

// Overrides the configured levelIndex, so LoadGame must run after this when mainScene is set.
void AsyncLoadLevel::Awake() {
    if (mainScene) levelIndex = Prefs::GetInt("LanguageScene", 0) != 0 ? kMainMenuIndex : kLanguageSceneIndex;
}

void AsyncLoadLevel::LoadGame() {
    SceneManager::LoadScene(levelIndex);
}

// The flag stored here makes a later Awake choose the main menu instead of the language scene.
void LanguageScene::ChoseLanguage(const std::string& language) {
    Prefs::SetString("Language", language);
    Prefs::SetInt("LanguageScene", 1);
    flow::VibrateShortly();
    SceneManager::LoadScene(AsyncLoadLevel::kMainMenuIndex);
}

ASH_REGISTER(AsyncLoadLevel, Component) {
    t.Field("levelIndex", &AsyncLoadLevel::levelIndex);
    t.Field("mainScene", &AsyncLoadLevel::mainScene);
    t.Method("LoadGame", &AsyncLoadLevel::LoadGame);
}

ASH_REGISTER(LanguageScene, Component) {
    t.Method("ChoseLanguage", &LanguageScene::ChoseLanguage);
}

}  // namespace ash
