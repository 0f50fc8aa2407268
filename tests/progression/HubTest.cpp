/*
 * Drives the hub scene, the stop between two levels, through the calls its buttons make, and
 * checks what it shows, pays, saves and loads next. Nearly all the state lives in two objects the
 * fixture makes before the scene loads: the `Provider` with the game's record and the achievement
 * list. A test sets fields on the provider, calls `EnterHub()` so that the hub reads them, acts on
 * `hub`, then looks at the provider, the preferences, the files or the objects under `/HUB`. One
 * frame counts as 1/60 s, so a step count divided by 60 gives seconds.
 */
#include "flow/LoadingTips.h"
#include "platform/content/SceneManager.h"
#include "platform/core/Files.h"
#include "platform/core/Prefs.h"
#include "platform/core/Random.h"
#include "platform/device/Services.h"
#include "platform/device/Browser.h"
#include "platform/ui/Graphic.h"
#include "progression/Hub.h"
#include "world/Display.h"
#include "progression/ProgressionFixture.h"
#include "progression/WindowText.h"
#include "state/Provider.h"

#include <filesystem>
#include <set>

namespace ash::test {

namespace fs = std::filesystem;

// `hub` is null until `EnterHub()` has run, and each later call points it at the hub of the newly
// loaded scene. `list` and `provider` are set in `SetUp()` and again by `UseAssetsWithLevel2()`,
// so a test changes provider fields after that call, not before it.
class HubTest : public ProgressionTest {
  protected:
    void SetUp() override {
        ProgressionTest::SetUp();
        list = MakeList({Entry("FirstSteps", 10), Entry("FarGone", 10), Entry("FinishLine", 10)});
        provider = GameObject::Create("Provider")->AddComponent<Provider>();
        Step(1);
    }
    // Enters the hub as the end of a level does, and lets it start.
    void EnterHub() {
        std::string err;
        // A failed ASSERT leaves only this helper; the calling test runs on, with `hub` as it was
        // before.
        ASSERT_TRUE(SceneManager::LoadSceneNow("Hub", &err)) << err;
        Step(1);
        hub = Hub::Instance();
        ASSERT_NE(hub, nullptr);
    }
    GameObject* At(const std::string& path) const { return GameObject::Find("/HUB/" + path); }
    // A missing object counts as not shown, and an active object under an inactive parent does
    // too. A false result therefore also fits a mistyped path.
    bool Shown(const std::string& path) const {
        GameObject* go = At(path);
        return go && go->activeInHierarchy();
    }
    // The entry must be in `list`, since the result of `Find` is used without a check.
    int Progress(const char* ident) const { return list->Find(ident)->currProgress; }
    // Assets with a second campaign level beside the hub, for the way out of it, and a main menu
    // unless asked for a build without one.
    void UseAssetsWithLevel2(bool withMenu = true) {
        // Everything but the scenes folder is linked to the real assets; that folder is built by
        // hand, so that the test decides which scenes exist.
        const std::string dir = MakeTempDir("ashvale-hub-assets");
        for (const auto& e : fs::directory_iterator(AssetsDir()))
            if (e.path().filename() != "scenes")
                fs::create_directory_symlink(e.path(), fs::path(dir) / e.path().filename());
        fs::create_directory(dir + "/scenes");
        // A copy, not a link: scene files may not lead out of their folder.
        fs::copy_file(AssetsDir() + "/scenes/Hub.json", dir + "/scenes/Hub.json");
        ASSERT_TRUE(
            files::WriteAtomic(dir + "/scenes/Level2.json", R"({"objects": [{"name": "Level2Marker"}]})"));
        if (withMenu) {
            ASSERT_TRUE(files::WriteAtomic(dir + "/scenes/MainMenu.json",
                                           R"({"objects": [{"name": "MenuMarker"}]})"));
        }
        // `Level3` is listed but gets no scene file, which gives the tests a level that is
        // announced and cannot be loaded.
        ASSERT_TRUE(files::WriteAtomic(dir + "/scenes/build.json",
                                       withMenu ? R"({"scenes": ["MainMenu", "Hub", "Level2", "Level3"]})"
                                                : R"({"scenes": ["Hub", "Level2", "Level3"]})"));
        // The folder has to be set before the restart for the new engine to start on it. The list
        // and the provider belong to the engine that ends here, so both are made again.
        assetsDir = dir;
        RestartEngine();
        list = MakeList({Entry("FirstSteps", 10), Entry("FarGone", 10), Entry("FinishLine", 10)});
        provider = GameObject::Create("Provider")->AddComponent<Provider>();
        Step(1);
    }

    Achievements* list = nullptr;
    Provider* provider = nullptr;
    Hub* hub = nullptr;
};

TEST_F(HubTest, TheBoardShowsTheLevelsFinishedAndPulsesTheNext) {
    struct Case {
        int32_t nextLevel;
        int finished;
        int pulsing;  // -1: none
        int firstSteps, farGone;
    };
    // With `nextLevel` 5, levels 1 to 4 are finished and the icon at index 4, the fifth, pulses.
    // 13 and 40 both stop at the twelve icons with none left to pulse, and -3 counts as nothing
    // finished.
    const Case cases[] = {
        {1, 0, 0, 0, 0}, {5, 4, 4, 1, 1}, {13, 12, -1, 1, 1}, {40, 12, -1, 1, 1}, {-3, 0, -1, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE("nextLevel " + std::to_string(c.nextLevel));
        // The list outlives each scene load, so without this reset the progress of one case would
        // add to the next.
        for (Achievement& a : list->achievementsBD) a.currProgress = 0;
        provider->nextLevel = c.nextLevel;
        EnterHub();
        EXPECT_EQ(provider->gameType, Provider::GameType::Hub);
        GameObject* icons = At("Menu/LevelsIcons");
        ASSERT_EQ(icons->childCount(), 12u);
        int finished = 0, pulsing = -1;
        for (size_t i = 0; i < icons->childCount(); ++i) {
            GameObject* icon = icons->GetChild(i);
            if (icon->FindChild("Complete")->activeSelf()) {
                ++finished;
                EXPECT_EQ(icon->FindChild("Text")->GetComponent<Text>()->color, (Color{0, 1, 0, 1}));
            }
            if (icon->FindChild("Image")->GetComponent<PingPongColor>()->enabled())
                pulsing = static_cast<int>(i);
        }
        EXPECT_EQ(finished, c.finished);
        EXPECT_EQ(pulsing, c.pulsing);
        EXPECT_EQ(Progress("FirstSteps"), c.firstSteps);
        EXPECT_EQ(Progress("FarGone"), c.farGone);
        EXPECT_EQ(Progress("FinishLine"), c.nextLevel > 10 ? 1 : 0);
    }
}

TEST_F(HubTest, EachEntrySavesTheCheckpointOnceAfterAThirdOfASecond) {
    // 77 is a marker to look for in the saved file.
    provider->credit = 77;
    EnterHub();
    const std::string slot = provider->SlotPath(0, false);
    // With the frame `EnterHub()` runs, 13 frames have passed here, about 0.22 s, and 20 after the
    // next step, about 0.33 s.
    Step(12);  // 0.2 s
    EXPECT_FALSE(files::Exists(slot));
    Step(7);  // past 0.3 s
    ASSERT_TRUE(files::Exists(slot));
    EXPECT_TRUE(Shown("Menu/CheckpointNotification"));
    EXPECT_NE(files::ReadAll(slot)->find("77"), std::string::npos);
    // With the first save deleted, a file found later can only come from a second one.
    files::Delete(slot);
    Step(180);  // 3 s
    EXPECT_FALSE(files::Exists(slot)) << "a second save";
    EXPECT_FALSE(Shown("Menu/CheckpointNotification")) << "the notice goes again";
}

TEST_F(HubTest, TheCreditBonusesPayOnceEachAndFollowTheSavedCount) {
    EnterHub();
    hub->ClickRewardCreditButton();
    // The handler is called directly, so the hidden button cannot stop the second click; the hub
    // itself must refuse to pay again.
    hub->ClickRewardCreditButton();
    EXPECT_EQ(provider->credit, 50);
    EXPECT_FALSE(Shown("Menu/BonusContainer/ButtonBONUS_Credit"));
    EXPECT_TRUE(Shown("Menu/BonusContainer/ButtonBONUS_Credit2"));
    hub->ClickRewardCreditButtonSecond();
    hub->ClickRewardCreditButtonSecond();
    EXPECT_EQ(provider->credit, 100);
    EXPECT_EQ(provider->GetBonusCreditInHub, 2);
    EXPECT_EQ(TextAt(At("Menu/BonusContainer/Credit/Count"), ""), "+100$");
    EXPECT_EQ(TextAt(At("HubScreen/StatusPanel/CreditSegment/Count"), ""), "100");

    // A save taken after the first bonus and loaded again: the first button stays spent.
    provider->credit = 50;
    // A count of 1 means the first bonus is spent: its click leaves the credit at 50, and the
    // second bonus brings it to 100.
    provider->GetBonusCreditInHub = 1;
    EnterHub();
    EXPECT_FALSE(Shown("Menu/BonusContainer/ButtonBONUS_Credit"));
    EXPECT_TRUE(Shown("Menu/BonusContainer/ButtonBONUS_Credit2"));
    hub->ClickRewardCreditButton();
    EXPECT_EQ(provider->credit, 50);
    hub->ClickRewardCreditButtonSecond();
    EXPECT_EQ(provider->credit, 100);
}

TEST_F(HubTest, PastTheLastLevelTheHubSaysSoAndStays) {
    provider->nextLevel = 13;
    // Starting a level would set this to 2, so a 0 afterwards shows that none was begun.
    provider->resurrectBonusLimit = 0;
    EnterHub();
    hub->ButtonNextLevel();
    EXPECT_TRUE(Shown("Menu/NOT_LEVEL"));
    EXPECT_EQ(provider->resurrectBonusLimit, 0);
    Step(300);
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "Hub");
}

TEST_F(HubTest, TheNextLevelStartsWithFreshAllowancesOrNotAtAllWhenMissing) {
    UseAssetsWithLevel2();
    provider->nextLevel = 3;  // listed but not shipped
    provider->resurrectBonusLimit = 0;
    EnterHub();
    hub->ButtonNextLevel();
    EXPECT_TRUE(Log::Contains("'Level3' is not in this build"));
    EXPECT_EQ(provider->resurrectBonusLimit, 0) << "a level that cannot start keeps the hub as it was";

    provider->nextLevel = 2;
    // Each value differs from the fresh one expected below, so an allowance that is not reset
    // shows up.
    provider->healthBonusLimit = 1;
    provider->weaponForIncreasePower = "Pistol";
    provider->GetBonusCreditInHub = 2;
    hub->ButtonNextLevel();
    EXPECT_EQ(provider->resurrectBonusLimit, 2);
    EXPECT_EQ(provider->healthBonusLimit, 5);
    EXPECT_EQ(provider->GetBonusCreditInHub, 0);
    EXPECT_EQ(provider->weaponForIncreasePower, "");
    auto* screen = FindObjectOfType<LoadingTips>();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->nextSceneName, "Level2");
    // The limit of 600 frames, 10 s, turns a load that never ends into a failed check instead of a
    // hang.
    for (int i = 0; i < 600 && SceneManager::GetActiveScene().name() != "Level2"; ++i) Step(1);
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "Level2");
}

TEST_F(HubTest, WithoutAMenuTheHubKeepsItsGame) {
    UseAssetsWithLevel2(false);
    EnterHub();
    hub->ButtonInMenu();
    Step(2);
    EXPECT_TRUE(Log::Contains("cannot go to 'MainMenu'"));
    // Comparing pointers shows that it is the same record, not a new one in its place.
    EXPECT_EQ(Provider::InstanceOrNull(), provider) << "the hub keeps its game";
}

TEST_F(HubTest, BackToTheMenuStartsTheNextGameFresh) {
    UseAssetsWithLevel2();
    EnterHub();
    hub->ButtonInMenu();
    for (int i = 0; i < 600 && SceneManager::GetActiveScene().name() != "MainMenu"; ++i) Step(1);
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "MainMenu");
    EXPECT_EQ(Provider::InstanceOrNull(), nullptr) << "the next game starts from a fresh record";
}

TEST_F(HubTest, TheRatingRewardIsPaidOnce) {
    auto& browser = Services::Get().Install<RecordingBrowser>();
    // 0 stands for a prompt not yet answered; `Rate()` moves it to 2.
    Prefs::SetInt("RateTheGame", 0);
    EnterHub();
    EXPECT_TRUE(Shown("HubScreen/RateUsPanel"));
    hub->SetRating(5);
    hub->Rate();
    ASSERT_EQ(browser.opened.size(), 1u);
    EXPECT_EQ(browser.opened[0], hub->storePage);
    EXPECT_EQ(Prefs::GetInt("RateTheGame", 0), 2);
    hub->GetRateGameReward();
    EXPECT_EQ(provider->credit, 0) << "not before the reward step";
    Step(220);  // 3.5 s
    EXPECT_TRUE(Shown("HubScreen/RateUsPanel/Reward"));
    hub->GetRateGameReward();
    hub->GetRateGameReward();
    EXPECT_EQ(provider->credit, 150);
}

TEST_F(HubTest, TheRatingPromptReturnsOnlyAfterLater) {
    // Plain functions, not member pointers: GCC's undefined-behaviour check reports a member-pointer
    // call taken from a structured binding as a misaligned access.
    struct Answer {
        void (*give)(Hub&);
        bool again;
    } answers[] = {{[](Hub& h) { h.RateLater(); }, true}, {[](Hub& h) { h.NeverRate(); }, false}};
    for (const Answer& a : answers) {
        const bool again = a.again;
        // Each answer starts from an unanswered prompt. The preference is not reset before the
        // second entry, so what shows there follows from the answer given.
        Prefs::SetInt("RateTheGame", 0);
        EnterHub();
        ASSERT_TRUE(Shown("HubScreen/RateUsPanel"));
        a.give(*hub);
        EXPECT_FALSE(Shown("HubScreen/RateUsPanel"));
        EnterHub();
        EXPECT_EQ(Shown("HubScreen/RateUsPanel"), again);
    }
}

TEST_F(HubTest, BonusItemsComeFromWhatThePlayerOwns) {
    EnterHub();
    std::set<std::string> given;
    for (int seed = 0; seed < 60; ++seed) {
        Random::Seed(static_cast<uint32_t>(seed));
        // `CalculateReward()` hides the button, so it is shown again for each draw.
        hub->rewardButton->SetActive(true);
        hub->CalculateReward();
        given.insert(provider->pendingRewardItem);
    }
    const std::set<std::string> allowed{
        At("HubScreen/WeaponContent/Pistol")->GetComponent<RewardItem>()->rewardItem, hub->statusReward[0],
        hub->statusReward[1]};
    // Equal sets prove two things: nothing outside the three items is given, and each of the three
    // turns up within the 60 seeds.
    EXPECT_EQ(given, allowed) << "pistol only and no energy shot: never the third status reward";
    EXPECT_TRUE(Shown("Menu/BonusContainer/Item"));
    EXPECT_FALSE(hub->rewardButton->activeSelf());
}

TEST_F(HubTest, ACompletedAchievementIsAnnouncedInTheHub) {
    // The target is 1, so a single point of progress completes the entry.
    list->achievementsBD.push_back(Entry("Tourist", 1));
    EnterHub();
    GameObject* notices = At("HubScreen/AchievementNotifications");
    ASSERT_NE(notices, nullptr);
    EXPECT_EQ(notices->childCount(), 0u);
    list->AddAchievementProgress("Tourist", 1);
    // No frame runs between the progress and this check, so the notice has to be added within the
    // call itself.
    ASSERT_EQ(notices->childCount(), 1u);
    EXPECT_EQ(TextAt(notices->GetChild(0), "Info/Name"), "en Tourist");
    Step(300);  // 5 s: the notice goes
    EXPECT_EQ(notices->childCount(), 0u);
}

// Needs no engine, as the check is a static function. Refused are another scheme, an address with
// nothing after the scheme, a space, quote or line break inside it, and anything in front of the
// scheme.
TEST(SystemBrowser, OnlyWebAddressesAreOpened) {
    const std::pair<const char*, bool> cases[] = {
        {"https://example.org/page", true},    {"http://example.org", true},
        {"https://example.org/a b", false},    {"file:///etc/passwd", false},
        {"https://x.org/\"; rm -rf ~", false}, {"https://", false},
        {"https://x.org/\n--help", false},     {"-https://x.org", false},
    };
    for (auto [address, safe] : cases) EXPECT_EQ(SystemBrowser::IsWebAddress(address), safe) << address;
}

}  // namespace ash::test
