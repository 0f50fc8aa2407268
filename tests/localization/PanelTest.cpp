/*
 * Checks that the language notice opens once for a flagged language and then stays closed, even
 * after a restart. The panel compares the localizator's current language with its own flags and
 * records the showing in the preferences.
 */
#include "LocalizationFixture.h"

#include "localization/QARNLocalizatorLanguageWarningPanel.h"
#include "platform/core/Prefs.h"

namespace ash::test {
namespace {

using Panel = QARNLocalizatorLanguageWarningPanel;

class WarningPanelTest : public LocalizationTest {
  protected:
    void MakeScene(const char* language) {
        Prefs::SetString("Language", language);
        loc = AddLocalizator();
        GameObject* g = GameObject::Create("LanguageWarning");
        // The object starts hidden, so only ShowPanel() can make shown() true.
        g->SetActive(false);
        panel = g->AddComponent<Panel>();
        // Portuguese is the one language flagged here, so English must not open the notice.
        panel->Portuguese = true;
        Step();
    }
    bool shown() const { return panel->gameObject().activeSelf(); }

    QARNLocalizator* loc = nullptr;
    Panel* panel = nullptr;
};

TEST_F(WarningPanelTest, ShowsOncePerInstallation) {
    MakeScene("Portuguese");
    panel->ShowPanel();
    EXPECT_TRUE(shown());
    EXPECT_EQ(Prefs::GetInt(Panel::kPrefKey), 1);

    panel->gameObject().SetActive(false);
    loc->SetGameLanguage(QARNLanguage::English);
    loc->SetGameLanguage(QARNLanguage::Portuguese);
    panel->ShowPanel();
    EXPECT_FALSE(shown());

    Step();
    // The preference outlives the restart, and the new panel finds it and stays closed.
    RestartEngine();
    MakeScene("Portuguese");
    panel->ShowPanel();
    EXPECT_FALSE(shown());
}

TEST_F(WarningPanelTest, UnflaggedLanguageLeavesTheNoticeForLater) {
    MakeScene("English");
    panel->ShowPanel();
    EXPECT_FALSE(shown());
    // The default of -1 tells a value that was never written from a stored 0.
    EXPECT_EQ(Prefs::GetInt(Panel::kPrefKey, -1), -1);

    loc->SetGameLanguage(QARNLanguage::Portuguese);
    panel->ShowPanel();
    EXPECT_TRUE(shown());
}

}  // namespace
}  // namespace ash::test
