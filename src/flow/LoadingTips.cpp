/*
 * Covers a scene change with a loading screen that shows a random tip and a progress bar.
 * StartLoading is the way in: with a tip pause, Update first fills sliderValue from 0 to 1 and
 * then starts LoadScene; without one, LoadScene starts at once. LoadScene adds its own progress to
 * sliderValue, so both stages share one bar. If loading fails, the screen is hidden again.
 */
#include "flow/LoadingTips.h"

#include "platform/content/SceneManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Registry.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Selectable.h"
#include "platform/core/FieldTraitsJson.h"

#include <algorithm>

namespace ash {

// Languages without a case here, English among them, get the English text. The reference points
// into this tip and lives no longer than it does.
const std::string& Tips::TextFor(LanguageEngine::Language language) const {
    using L = LanguageEngine::Language;
    switch (language) {
        case L::russian:
            return ruHelp;
        case L::german:
            return gerHelp;
        case L::french:
            return freHelp;
        case L::spanish:
            return spaHelp;
        case L::korean:
            return korHelp;
        default:
            return engHelp;
    }
}

// Returns the index of the tip shown, or -1 with no tips, when pictures and text stay as they
// were. Missing child objects or components are skipped.
int LoadingTips::ShowRandomTip() {
    if (tips.empty()) return -1;
    // The upper bound must be exclusive for the index to be valid: three tips give 0, 1 or 2.
    int i = Random::Range(0, static_cast<int>(tips.size()));
    const Tips& tip = tips[static_cast<size_t>(i)];
    if (GameObject* first = gameObject().GetChild(0))
        if (auto* img = first->GetComponent<Image>()) img->sprite = tip.image;
    if (GameObject* panel = gameObject().FindChild("TIPS"))
        if (auto* img = panel->GetComponent<Image>()) img->sprite = tip.image;
    // The screen's own parent decides; a screen placed elsewhere follows the scene's language.
    GameObject* parent = gameObject().parent();
    LanguageEngine* le = parent ? parent->GetComponent<LanguageEngine>() : nullptr;
    if (!le) le = LanguageEngine::InstanceOrNull();
    LanguageEngine::Language language = le ? le->language : LanguageEngine::Language::english;
    if (GameObject* label = gameObject().FindChild("TIPS/HELP/Text"))
        if (auto* text = label->GetComponent<Text>()) text->SetText(tip.TextFor(language));
    return i;
}

void LoadingTips::Show() {
    // A screen that waits hidden behind its transparency group stays findable by the game state.
    gameObject().SetActive(true);
    if (auto* group = GetComponent<CanvasGroup>()) {
        group->alpha = 1;
        // The visible screen also catches clicks meant for the interface beneath it.
        group->blocksRaycasts = true;
    }
    ShowRandomTip();
}

void LoadingTips::StartLoading(const std::string& sceneName, bool withTipPause) {
    nextSceneName = sceneName;
    sliderValue = 0;
    if (Slider* s = loaderSlider.get()) {
        // With a pause the bar has two halves, the tip filling 0 to 1 and the loading 1 to 2;
        // otherwise loading fills the whole bar.
        s->SetMaxValue(withTipPause ? 2.f : 1.f);
        s->SetValue(0);
    }
    Show();
    if (withTipPause)
        _process = true;
    else
        StartCoroutine(LoadScene());
}

void LoadingTips::Update() {
    if (!_process) return;
    // Real time: a screen shown from a stopped game must still move on.
    sliderValue += 0.3f * Time::unscaledDeltaTime();
    // At 0.3 a second this takes about 3.3 seconds. Clamping to 1 makes loading start at exactly
    // half the bar, and clearing _process keeps the coroutine from being started again next frame.
    if (sliderValue >= 1) {
        sliderValue = 1;
        _process = false;
        StartCoroutine(LoadScene());
    }
    if (Slider* s = loaderSlider.get()) s->SetValue(sliderValue);
}

Task LoadingTips::LoadScene() {
    auto op = SceneManager::LoadSceneAsync(nextSceneName);
    // Activation is held back until progress reaches 0.9, so that value counts as a full bar: 0.45
    // shows as 0.5, or 1.5 after a tip pause.
    op->allowSceneActivation = false;
    while (!op->isDone()) {
        float p = std::clamp(op->progress() / 0.9f, 0.f, 1.f);
        if (Slider* s = loaderSlider.get()) s->SetValue(p + sliderValue);
        if (op->progress() >= 0.9f) op->allowSceneActivation = true;
        co_await NextFrame{};
    }
    if (op->failed()) {
        Log::Error("[LoadingTips] cannot load '{}': {}", nextSceneName, op->error());
        // Undoes what Show did. With a group the object stays active and merely turns transparent;
        // without one it is deactivated.
        if (auto* group = GetComponent<CanvasGroup>()) {
            group->alpha = 0;
            group->blocksRaycasts = false;
        } else {
            gameObject().SetActive(false);
        }
    }
}

ASH_REGISTER(LoadingTips, Component) {
    t.Field("nextSceneName", &LoadingTips::nextSceneName);
    t.Field("loaderSlider", &LoadingTips::loaderSlider);
    t.Field("tips", &LoadingTips::tips);
    t.Field("_process", &LoadingTips::_process, kRuntime);
    t.Field("sliderValue", &LoadingTips::sliderValue, kRuntime);
    t.Method("StartLoading", &LoadingTips::StartLoading);
}

}  // namespace ash
