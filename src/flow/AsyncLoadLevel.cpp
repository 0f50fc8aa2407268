#include "flow/AsyncLoadLevel.h"

#include "flow/LoadingTips.h"
#include "flow/Vibration.h"
#include "platform/content/SceneManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Prefs.h"
#include "platform/core/Registry.h"
#include "platform/core/FieldTraitsJson.h"

namespace ash {

void AsyncLoadLevel::Awake() {
    if (mainScene) levelIndex = Prefs::GetInt("LanguageScene", 0) != 0 ? kMainMenuIndex : kLanguageSceneIndex;
}

namespace {
// Through the scene's loading screen with its reading pause when the scene has one.
void LoadThroughScreen(int buildIndex) {
    std::string name = SceneManager::GetSceneNameByBuildIndex(buildIndex);
    if (auto* screen = FindObjectOfType<LoadingTips>(); screen && !name.empty())
        screen->StartLoading(name, true);
    else
        SceneManager::LoadScene(buildIndex);
}
}  // namespace

void AsyncLoadLevel::LoadGame() {
    // Tips need a language: the way to the language scene has none to show.
    if (levelIndex == kLanguageSceneIndex)
        SceneManager::LoadScene(levelIndex);
    else
        LoadThroughScreen(levelIndex);
}

void LanguageScene::ChoseLanguage(const std::string& language) {
    Prefs::SetString("Language", language);
    Prefs::SetInt("LanguageScene", 1);
    flow::VibrateShortly();
    LoadThroughScreen(AsyncLoadLevel::kMainMenuIndex);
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
