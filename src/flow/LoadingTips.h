#pragma once
// The loading screen: a random tip in the player's language, an optional reading pause, then the
// next scene loaded in the background with a progress gauge, switched to once it is ready. The screen
// waits either inactive or hidden by a CanvasGroup at alpha 0 (then the game state can find it).
#include "localization/LanguageEngine.h"
#include "platform/core/Component.h"
#include "platform/core/Coroutine.h"
#include "platform/ui/Sprite.h"
#include "state/StateHooks.h"

#include <string>
#include <vector>

namespace ash {

class Slider;

// One tip: a picture and its text in six languages.
struct Tips {
    Sprite image;
    std::string ruHelp, engHelp, gerHelp, freHelp, spaHelp, korHelp;

    const std::string& TextFor(LanguageEngine::Language language) const;
    bool operator==(const Tips&) const = default;
};

class LoadingTips : public Component, public SceneLoadScreen {
  public:
    std::string nextSceneName;
    Ref<Slider> loaderSlider;
    std::vector<Tips> tips;
    bool _process = false;
    float sliderValue = 0;

    void Update() override;

    void StartLoading(const std::string& sceneName, bool withTipPause) override;
    // Shows the screen (activating it, or opening its transparency group) with a new tip.
    void Show();
    // Shows one of `tips` on the screen; the index chosen, or -1 without tips.
    int ShowRandomTip();

  private:
    Task LoadScene();
};

// {"image": "tips/doors", "ruHelp": "...", "engHelp": "...", ...}; absent texts are empty.
ASH_STRUCT_FIELDS(Tips, image, ruHelp, engHelp, gerHelp, freHelp, spaHelp, korHelp);

}  // namespace ash
