// The main menu scene as a player meets it.
#include "MenuFixture.h"

#include "platform/device/Browser.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Selectable.h"

namespace ash::test {
namespace {

TEST_F(MenuTest, ContinueStaysHiddenWithoutASaveAndLoadsTheLatestOtherwise) {
    // Stops short of the opening, so that the black cover can still be seen.
    MainMenu* menu = OpenMenu(false);
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(Shown("/Canvas/BlackCover"));
    // Seconds turned into frames at 60 a second, with 0.2 seconds, or 12 frames, to spare beyond
    // the opening.
    Step(static_cast<int>((MainMenu::kOpeningSeconds + 0.2f) * 60));
    EXPECT_TRUE(menu->openingDone());
    EXPECT_FALSE(Shown("/Canvas/Main/ButtonContinue"));
    EXPECT_TRUE(Shown("/Music"));

    // Continue with nothing saved loads nothing.
    menu->ButtonContinueGame();
    EXPECT_TRUE(Log::Contains("continue: there is no saved game"));
    EXPECT_TRUE(menu->loader->nextSceneName.empty());

    Provider* p = Provider::Instance();
    // Both games are saved while the menu is the running scene, which is why Continue later asks
    // for MainMenu. Slot 3 is written last and so counts as the latest.
    p->SaveGame(2);
    p->SaveGame(3);
    menu = OpenMenu();
    EXPECT_TRUE(Shown("/Canvas/Main/ButtonContinue"));
    // The record is fetched again because reopening the menu brings a new one; the earlier pointer
    // must not be used from here on.
    EXPECT_EQ(Provider::Instance()->GetLastWriteSlotForContinue(), 3);
    menu->ButtonContinueGame();
    EXPECT_EQ(Provider::Instance()->loadSlot, 3);
    EXPECT_EQ(menu->loader->nextSceneName, "MainMenu")
        << "the saved scene, through the menu's loading screen";
}

TEST_F(MenuTest, AFinishedCampaignOpensTheExtraMenuAndTheHintOnce) {
    // Set before the menu opens, because the menu decides on the hint while opening.
    Prefs::SetInt("EndGame", 1);
    MainMenu* menu = OpenMenu();
    EXPECT_TRUE(Shown("/Canvas/LevelSelectorHelp"));
    // Showing the hint stores this flag, and the flag keeps the hint away when the menu opens
    // again below.
    EXPECT_EQ(Prefs::GetInt("LevelSelectorHelp"), 1);
    // With a finished campaign, New Game leads to the extra menu first, and the difficulty panel
    // is one step further on.
    menu->ButtonNewGame();
    EXPECT_FALSE(Shown("/Canvas/Main"));
    EXPECT_TRUE(Shown("/Canvas/ExtraMenu"));
    EXPECT_FALSE(Shown("/Canvas/Difficult"));
    EXPECT_FALSE(Find("/Canvas/ExtraMenu/Box/ButtonSelector")->GetComponent<Button>()->interactable)
        << "the level selector is not in this scene yet";
    menu->ExtraMenuShowNewGame();
    EXPECT_TRUE(Shown("/Canvas/Difficult"));
    EXPECT_FALSE(Shown("/Canvas/ExtraMenu"));

    OpenMenu();
    EXPECT_FALSE(Shown("/Canvas/LevelSelectorHelp")) << "the hint is shown once";
}

TEST_F(MenuTest, DifficultyButtonsSayWhichCampaignsWereFinished) {
    // One campaign of the three is marked, so a label that read the wrong key would show.
    Prefs::SetInt("game_medium_complete", 1);
    MainMenu* menu = OpenMenu();
    menu->ButtonNewGame();
    auto label = [](const char* b) {
        return Find(std::string("/Canvas/Difficult/Box/") + b + "/_complete")->GetComponent<Text>();
    };
    EXPECT_EQ(label("ButtonEasy")->text, "NOT COMPLETED");
    EXPECT_EQ(label("ButtonMedium")->text, "COMPLETED");
    EXPECT_EQ(label("ButtonHard")->text, "NOT COMPLETED");
    // Compares green with red instead of an exact colour, so the shade can change without breaking
    // the test.
    EXPECT_GT(label("ButtonMedium")->color.g, label("ButtonMedium")->color.r) << "finished is green";
}

TEST_F(MenuTest, HardWithHorizontalLookStartsTheFirstLevelWithTheChosenLayout) {
    MainMenu* menu = OpenMenu();
    menu->ButtonNewGame();
    // The choices follow the order of the panels: 2 is hard, then 0 is horizontal look, then the
    // layout starts the game.
    menu->SetDifficult(2);
    EXPECT_TRUE(Shown("/Canvas/CameraMode"));
    menu->SetCameraMode(0);
    // The fallback is 1, so a value that was never stored cannot pass for the chosen 0.
    EXPECT_EQ(Prefs::GetInt("CameraMode", 1), 0);
    EXPECT_TRUE(Shown("/Canvas/InterfaceType"));
    menu->SetInterfaceType("Sideways");  // not a layout: nothing starts
    EXPECT_TRUE(menu->loader->nextSceneName.empty());
    menu->SetInterfaceType("Classic");

    Provider* p = Provider::Instance();
    EXPECT_EQ(p->gameDifficult, Provider::GameDifficult::hard);
    EXPECT_TRUE(p->ThisIsNewGame);
    EXPECT_EQ(Prefs::GetString("InterfaceStyle"), "Classic");
    EXPECT_EQ(Prefs::GetInt("CHOOSE_DIFFICULT"), 1);
    ASSERT_EQ(analytics->Count("choose_difficult"), 1u);
    // Other events may have been recorded as well, so the payload is checked on the entry with
    // this name.
    for (const AnalyticsEvent& e : analytics->events)
        if (e.name == "choose_difficult") {
            EXPECT_EQ(e.payload["difficult"], "hard");
            EXPECT_EQ(e.payload["choose_number"], 1);
        }
    EXPECT_TRUE(menu->loader->_process) << "through the loading screen with its reading pause";
    EXPECT_EQ(menu->loader->nextSceneName, MainMenu::FirstLevelScene());
    // Until the campaign's first level is built the stand-in is played, and the log says so.
    if (SceneManager::GetBuildIndexByName(MainMenu::kFirstLevel) < 0) {
        EXPECT_TRUE(Log::Contains("the first level 'Level1New' is not built yet"));
    }
    // Five seconds cover the reading pause of about 3.3 seconds and leave some 1.7 seconds for the
    // load itself.
    Step(5 * 60);
    EXPECT_EQ(SceneManager::GetActiveScene().name(), MainMenu::FirstLevelScene());
    EXPECT_TRUE(GameObject::Find("/UI/Controller_ClassicStyle")->activeSelf());
    // The pointer was taken in the menu, so equality means that the same record survived the scene
    // change with the player's choices in it.
    EXPECT_EQ(Provider::Instance(), p) << "the record came along";
}

TEST_F(MenuTest, ComingBackLeavesOnlyTheMenusFreshRecord) {
    GameObject* old = GameObject::Create("Provider");
    Provider* stale = old->AddComponent<Provider>();
    // A mark to tell the old record from the menu's own, whose credit is 0.
    stale->credit = 777;
    Step();
    OpenMenu();
    auto records = FindObjectsOfType<Provider>();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0]->credit, 0);
    EXPECT_EQ(Provider::Instance(), records[0]);
}

TEST_F(MenuTest, LinksOpenOnlyWebAddresses) {
    MainMenu* menu = OpenMenu();
    // Casting to a reference throws if some other kind of browser is installed, so the test cannot
    // go on with the wrong one.
    auto& browser = dynamic_cast<RecordingBrowser&>(Services::Get().browser());
    menu->ButtonOurGames();
    menu->ButtonFacebook();
    ASSERT_EQ(browser.opened.size(), 2u);
    EXPECT_EQ(browser.opened[0], menu->ourGamesUrl);
    // Two pages were opened but one event is expected, so not every link is reported under this
    // name.
    EXPECT_EQ(analytics->Count("SocialButton"), 1u);
    menu->vkUrl = "file:///etc/passwd";
    menu->ButtonVK();
    // Each string breaks a different condition: another scheme, no host, a space, a line break,
    // and nothing at all. The count after the loop confirms that none of them was recorded as
    // opened.
    for (const char* bad : {"javascript:alert(1)", "https://", "http://a b", "https://x\n--flag", ""})
        EXPECT_FALSE(browser.Open(bad)) << bad;
    EXPECT_EQ(browser.opened.size(), 2u);
}

TEST_F(MenuTest, EveryPanelClosesWithEscape) {
    MainMenu* menu = OpenMenu();
    // The release gets a frame of its own, so that the next call is seen as a new key press and
    // not as a key still held.
    auto escape = [this] {
        Input::Backend()->KeyDown(KeyCode::Escape);
        Step();
        Input::Backend()->KeyUp(KeyCode::Escape);
        Step();
    };
    // Goes three panels deep, so that each Escape can be seen to go back exactly one panel.
    menu->ButtonNewGame();
    menu->SetDifficult(1);
    menu->SetCameraMode(1);
    ASSERT_TRUE(Shown("/Canvas/InterfaceType"));
    escape();
    EXPECT_TRUE(Shown("/Canvas/CameraMode"));
    escape();
    EXPECT_TRUE(Shown("/Canvas/Difficult"));
    escape();
    EXPECT_TRUE(Shown("/Canvas/Main"));
    for (auto open : {&MainMenu::ButtonSettings, &MainMenu::ButtonLoadGame, &MainMenu::ButtonDevelopers,
                      &MainMenu::ButtonAchievements}) {
        (menu->*open)();
        escape();
        EXPECT_TRUE(Shown("/Canvas/Main"));
        // All four windows are checked after each round, so a window left open by an earlier round
        // is noticed as well.
        EXPECT_FALSE(Shown("/Canvas/SettingsWindow"));
        EXPECT_FALSE(Shown("/Canvas/LoadGame"));
        EXPECT_FALSE(Shown("/Canvas/Developers"));
        EXPECT_FALSE(Shown("/Canvas/AchievementsWindow/Window"));
    }
    // On the main panel Escape asks whether to leave.
    escape();
    EXPECT_TRUE(Shown("/Canvas/QuitDialog/Window"));
}

}  // namespace
}  // namespace ash::test
