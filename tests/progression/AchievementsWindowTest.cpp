// The achievements window built from its template, over a small list.
#include "ProgressionFixture.h"

#include "localization/LanguageEngine.h"
#include "platform/content/Content.h"
#include "platform/core/Registry.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Selectable.h"
#include "progression/AchievementsWindow.h"

namespace ash::test {
namespace {

// The fixture keeps the window closed: SetUp builds the three-entry list and the window but does
// not call ShowWindow, so a test can set progress, write a save file or choose a language before
// the rows are filled.
class AchievementsWindowTest : public ProgressionTest {
  protected:
    void SetUp() override {
        ProgressionTest::SetUp();
        list = MakeList(SmallList());
        GameObject* go = Content::Instantiate("AchievementsWindow");
        ASSERT_NE(go, nullptr);
        window = go->GetComponent<AchievementsWindow>();
        ASSERT_NE(window, nullptr);
        // The tests dereference these links without checking them. A template that lost one fails
        // here with a clear assertion and not later with a null pointer.
        ASSERT_NE(window->content.get(), nullptr);
        ASSERT_NE(window->countText.get(), nullptr);
        ASSERT_NE(window->sliderProgress.get(), nullptr);
    }
    GameObject& Content() { return window->content->gameObject(); }
    // Rows are found by the achievement's ident, which the window gives its row objects as their
    // name. EXPECT is used because ASSERT returns without a value and cannot stand in a function
    // that returns a reference.
    GameObject& Row(const char* ident) {
        GameObject* r = Content().FindChild(ident);
        EXPECT_NE(r, nullptr) << ident;
        return *r;
    }
    // The path is relative to the row, so Part<Text>("Hero", "Name") reads the child "Name" under
    // the row "Hero".
    template <class C>
    C& Part(const char* ident, const char* path) {
        GameObject* g = Row(ident).FindChild(path);
        EXPECT_NE(g, nullptr) << path;
        return *g->GetComponent<C>();
    }
    Achievements* list = nullptr;
    AchievementsWindow* window = nullptr;
};

TEST_F(AchievementsWindowTest, RowsShowProgressFilledOrInPercent) {
    list->AddAchievementProgress("Butcher", 0);  // 1 of 3
    list->AddAchievementProgress("Hero", 0);     // complete
    window->ShowWindow();
    EXPECT_TRUE(window->window->activeInHierarchy());
    // Complete entries alone are counted. Butcher stands at 1 of 3 and adds nothing, Hero is done,
    // so the text is 1 of 3 and the slider 1/3.
    EXPECT_EQ(window->countText->text, "1 / 3");
    EXPECT_NEAR(window->sliderProgress->value(), 1.f / 3.f, 1e-6);

    // The label is in whole percent, 33 for one third, while the fill keeps the exact fraction.
    EXPECT_EQ(Part<Text>("Butcher", "Icon/Progress").text, "33%");
    EXPECT_TRUE(Row("Butcher").FindChild("Icon/Progress")->activeSelf());
    EXPECT_NEAR(Part<Image>("Butcher", "Icon/Fill").fillAmount(), 1.f / 3.f, 1e-6);
    EXPECT_EQ(Part<Image>("Butcher", "Icon").sprite.name, "achievements/Butcher");
    EXPECT_EQ(Part<Image>("Butcher", "Icon/Fill").sprite.name, "achievements/Butcher");

    EXPECT_FLOAT_EQ(Part<Image>("Hero", "Icon/Fill").fillAmount(), 1.f);
    EXPECT_FALSE(Row("Hero").FindChild("Icon/Progress")->activeSelf());

    EXPECT_EQ(Part<Text>("FirstBlood", "Icon/Progress").text, "0%");
    EXPECT_FLOAT_EQ(Part<Image>("FirstBlood", "Icon/Fill").fillAmount(), 0.f);
}

TEST_F(AchievementsWindowTest, AFileMarkedCompleteShowsFilledWithoutPercent) {
    // Progress 1 against a target of 3 would give a third. The Complete flag in the file has to
    // win over that ratio, in the fill as well as in the count.
    WriteFile(MainFile(),
              "<Achievements>\n  <Achievement Ident=\"Butcher\" Progress=\"1\" Complete=\"True\" "
              "/>\n</Achievements>\n");
    list->LoadProgress();
    window->ShowWindow();
    EXPECT_FLOAT_EQ(Part<Image>("Butcher", "Icon/Fill").fillAmount(), 1.f);
    EXPECT_FALSE(Row("Butcher").FindChild("Icon/Progress")->activeSelf());
    EXPECT_EQ(window->countText->text, "1 / 3");
}

TEST_F(AchievementsWindowTest, ReopenedTwiceShowsEachEntryOnce) {
    // The repeated opening would pile up rows if a refresh added to the old ones. The order
    // checked below is that of the list.
    for (int i = 0; i < 3; ++i) {
        window->ShowWindow();
        window->HideWindow();
    }
    window->ShowWindow();
    window->UpdateWindow();
    ASSERT_EQ(Content().childCount(), 3u);
    EXPECT_EQ(Content().GetChild(0)->name, "FirstBlood");
    EXPECT_EQ(Content().GetChild(1)->name, "Butcher");
    EXPECT_EQ(Content().GetChild(2)->name, "Hero");
    // Two further frames let any work left over from the rebuilds run; it may neither add nor
    // remove a row.
    Step(2);
    EXPECT_EQ(Content().childCount(), 3u);
}

TEST_F(AchievementsWindowTest, NamesFollowTheLanguage) {
    auto* lang = GameObject::Create("Lang")->AddComponent<LanguageEngine>();
    lang->language = LanguageEngine::Language::russian;
    window->ShowWindow();
    EXPECT_EQ(Part<Text>("Hero", "Name").text, "ru Hero");
    EXPECT_EQ(Part<Text>("Hero", "Descr").text, "ru descr Hero");
    // The entries carry Russian and English texts alone, so German shows the English ones. The
    // window is already open, and UpdateWindow is what rewrites its rows.
    lang->language = LanguageEngine::Language::german;
    window->UpdateWindow();
    EXPECT_EQ(Part<Text>("Hero", "Name").text, "en Hero");
    EXPECT_EQ(Part<Text>("Hero", "Descr").text, "en descr Hero");
}

TEST_F(AchievementsWindowTest, TheCloseButtonHidesTheWindow) {
    window->ShowWindow();
    Step();
    GameObject* close = window->window->FindChild("Panel/Header/ButtonClose");
    ASSERT_NE(close, nullptr);
    // Press goes through the button's own listeners, so this checks how the template is wired and
    // not just HideWindow.
    close->GetComponent<Button>()->Press();
    EXPECT_FALSE(window->window->activeInHierarchy());
    EXPECT_FALSE(Log::Contains("Error"));
}

}  // namespace
}  // namespace ash::test
