/*
 * Checks the loading screen: the tip it shows, how its gauge moves, and that the wanted scene runs
 * in the end. StartLoading sets the gauge's range and then either loads at once or first holds a
 * reading pause, during which _process is true. The tests step frames and watch the gauge or the
 * active scene's name. Most use a small HUD built in SetUp, while the last one uses the screen
 * that a real level brings along.
 */
#include "flow/LoadingTips.h"

#include "platform/content/SceneManager.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Selectable.h"
#include "support/TestEngine.h"

#include <gtest/gtest.h>

namespace ash {
namespace {

class LoadingTipsTest : public test::EngineTest {
  protected:
    // A HUD with its language component and an inactive loading screen, as scenes lay it out.
    void SetUp() override {
        EngineTest::SetUp();
        GameObject* ui = GameObject::Create("UI");
        // The language component sits on the screen's parent, and the tip's language is taken from
        // there.
        language = ui->AddComponent<LanguageEngine>();
        GameObject* screen = GameObject::Create("LoadingScreen", ui);
        // Created first because a test reads the background as child 0.
        GameObject::Create("Background", screen)->AddComponent<Image>();
        GameObject* panel = GameObject::Create("TIPS", screen);
        panel->AddComponent<Image>();
        text = GameObject::Create("Text", GameObject::Create("HELP", panel))->AddComponent<Text>();
        slider = GameObject::Create("Slider", screen)->AddComponent<Slider>();
        tips = screen->AddComponent<LoadingTips>();
        tips->loaderSlider = slider;
        // A single tip makes the random choice predictable: the index is 0 each time. The
        // picture's name comes first, then the texts.
        tips->tips = {{{"tips/doors"}, "ru", "en", "de", "fr", "es", "ko"}};
        screen->SetActive(false);
        Step();
    }
    // Frames until `scene` runs (the load goes through every load phase), or -1.
    int FramesUntil(const std::string& scene, int cap = 600) {
        // Counts from 1, so a result above 0 means the scene was reached. The default cap of 600
        // frames is ten seconds.
        for (int i = 1; i <= cap; ++i) {
            Step();
            if (SceneManager::GetActiveScene().name() == scene) return i;
        }
        return -1;
    }
    LanguageEngine* language = nullptr;
    LoadingTips* tips = nullptr;
    Slider* slider = nullptr;
    Text* text = nullptr;
};

TEST_F(LoadingTipsTest, ReadingPauseFillsHalfTheGaugeBeforeLoading) {
    std::string before = SceneManager::GetActiveScene().name();
    tips->StartLoading("Startup", true);
    // One unit of the gauge belongs to the pause and one to the load, so the end of the pause
    // stands at 1 of 2.
    EXPECT_EQ(slider->maxValue(), 2);
    int frames = 0;
    // The cap is twice the expected 200 frames, so a pause that never ends fails the count below
    // instead of hanging.
    while (tips->_process && frames < 400) {
        EXPECT_LE(slider->value(), 1.f);
        Step();
        ++frames;
    }
    // 1 / 0.3 seconds at 60 frames a second.
    EXPECT_NEAR(frames, 200, 2);
    EXPECT_EQ(slider->value() / slider->maxValue(), 0.5f);
    EXPECT_EQ(SceneManager::GetActiveScene().name(), before);
    EXPECT_GT(FramesUntil("Startup"), 0);
}

TEST_F(LoadingTipsTest, WithoutThePauseLoadingStartsAtOnce) {
    tips->StartLoading("Startup", false);
    EXPECT_EQ(slider->maxValue(), 1);
    EXPECT_FALSE(tips->_process);
    int frames = FramesUntil("Startup");
    EXPECT_GT(frames, 0);
    EXPECT_LT(frames, 100);  // well inside what a reading pause would take
}

TEST_F(LoadingTipsTest, TipFollowsTheLanguageOnTheParent) {
    using L = LanguageEngine::Language;
    // The last two languages have no text of their own in the tip and fall back to English.
    std::pair<L, const char*> cases[] = {{L::russian, "ru"},  {L::german, "de"},    {L::french, "fr"},
                                         {L::spanish, "es"},  {L::korean, "ko"},    {L::english, "en"},
                                         {L::japanese, "en"}, {L::portuguese, "en"}};
    for (auto [lang, expected] : cases) {
        language->language = lang;
        EXPECT_EQ(tips->ShowRandomTip(), 0);
        EXPECT_EQ(text->text, expected) << static_cast<int>(lang);
    }
    // The tip's picture has to appear on both the panel and the screen's background.
    EXPECT_EQ(tips->gameObject().FindChild("TIPS")->GetComponent<Image>()->sprite.name, "tips/doors");
    EXPECT_EQ(tips->gameObject().GetChild(0)->GetComponent<Image>()->sprite.name, "tips/doors");
}

TEST_F(LoadingTipsTest, LevelLoadingScreenWaitsHiddenAndFindable) {
    std::string err;
    ASSERT_TRUE(SceneManager::LoadSceneNow("DemonstrationLevel", &err)) << err;
    Step();
    auto* screen = dynamic_cast<LoadingTips*>(FindObjectOfType<SceneLoadScreen>());
    ASSERT_NE(screen, nullptr);
    auto* group = screen->GetComponent<CanvasGroup>();
    ASSERT_NE(group, nullptr);
    // This screen hides by transparency: its alpha is 0 while it waits and 1 once loading starts.
    EXPECT_EQ(group->alpha, 0);
    screen->StartLoading("Startup", false);
    EXPECT_EQ(group->alpha, 1);
    EXPECT_FALSE(screen->gameObject().FindChild("TIPS/HELP/Text")->GetComponent<Text>()->text.empty());
    EXPECT_GT(FramesUntil("Startup"), 0);
}

}  // namespace
}  // namespace ash
