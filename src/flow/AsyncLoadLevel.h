#pragma once
// The start-up scene's loader, and the language scene that the very first start passes through.
#include "platform/core/Component.h"

#include <cstdint>
#include <string>

namespace ash {

class AsyncLoadLevel : public Component {
  public:
    static constexpr int kLanguageSceneIndex = 1;
    static constexpr int kMainMenuIndex = 2;

    int32_t levelIndex = 0;
    // The start-up scene's loader picks the language scene or the main menu by itself.
    bool mainScene = false;

    void Awake() override;
    void LoadGame();
};

class LanguageScene : public Component {
  public:
    // `language` is a preference name: "Russian", "English", ...
    void ChoseLanguage(const std::string& language);
};

}  // namespace ash
