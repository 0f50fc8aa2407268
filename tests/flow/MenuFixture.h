/*
 * Gives the menu tests a running engine with a fixed screen size, English text and recorded
 * analytics, and helpers that load a real scene and tell what is visible in it. OpenMenu goes
 * through Open and then, unless told otherwise, steps past the opening, so tests normally begin
 * with a menu ready for use.
 */
#pragma once
// The real main-menu and level scenes, with the device services recorded.
#include "flow/GameSettings.h"
#include "flow/LoadingTips.h"
#include "flow/MainMenu.h"
#include "platform/content/SceneManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Prefs.h"
#include "platform/core/Screen.h"
#include "platform/device/Analytics.h"
#include "platform/device/Services.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "state/Provider.h"
#include "support/TestEngine.h"

#include <gtest/gtest.h>

namespace ash::test {

class MenuTest : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        Screen::SetSize(1280, 720);
        analytics = &Services::Get().Install<RecordingAnalytics>();
        // Tests compare labels with English text, so the language must be set before a scene is
        // opened.
        Prefs::SetString("Language", "English");
    }
    // Loads a scene of the game and runs its first frames.
    void Open(const char* scene) {
        std::string err;
        // A failure ends this helper only, so OpenMenu and the test still run on.
        ASSERT_TRUE(SceneManager::LoadSceneNow(scene, &err)) << err;
        Step(2);
    }
    MainMenu* OpenMenu(bool throughOpening = true) {
        Open("MainMenu");
        if (throughOpening) Step(static_cast<int>((MainMenu::kOpeningSeconds + 0.2f) * 60));
        return MainMenu::Instance();
    }
    static GameObject* Find(const std::string& path) { return GameObject::Find(path); }
    // False for a missing object as well as a hidden one, so a misspelt path also passes a check
    // that something is not shown. An active object under an inactive parent counts as hidden.
    static bool Shown(const std::string& path) {
        GameObject* g = GameObject::Find(path);
        return g && g->activeInHierarchy();
    }
    RecordingAnalytics* analytics = nullptr;
};

}  // namespace ash::test
