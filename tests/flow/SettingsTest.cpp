// The settings window in the main menu and inside a level.
#include "MenuFixture.h"

#include "flow/DevelopersCanvas.h"
#include "flow/FpsCounter.h"
#include "hud/UI.h"
#include "online/ContentSelector.h"
#include "localization/LanguageEngine.h"
#include "localization/QARNLocalizator.h"
#include "platform/audio/Audio.h"
#include "platform/core/Files.h"
#include "platform/device/WindowSystem.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderSettings.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Selectable.h"
#include "player/MouseLook.h"
#include "player/Player.h"

namespace ash::test {
namespace {

// Each test takes its window from MenuSettings or LevelSettings, calls the handlers the buttons
// would call, then compares three places: the stored Prefs value, the row's label and whatever
// part of the game the setting drives.
class SettingsTest : public MenuTest {
  protected:
    // The menu is opened on every call, so a test can change services or Prefs first and have the
    // new window meet them.
    GameSettings* MenuSettings() {
        OpenMenu()->ButtonSettings();
        auto* s = Find("/Canvas/SettingsWindow")->GetComponent<GameSettings>();
        EXPECT_TRUE(s->IsOpen());
        return s;
    }
    // In a level the window hangs under /UI instead of /Canvas, and no menu button leads to it, so
    // the helper shows it directly.
    GameSettings* LevelSettings() {
        Open("DemonstrationLevel");
        GameObject* w = Find("/UI/SettingsWindow");
        EXPECT_NE(w, nullptr);
        auto* s = w->GetComponent<GameSettings>();
        EXPECT_TRUE(s->ThisIsLevelScene);
        s->ShowWindow();
        return s;
    }
    static std::string Row(const Ref<GameObject>& row) {
        return row->FindChild("Text")->GetComponent<Text>()->text;
    }
    // Returns every lit marker, so two lit at once or none at all fails a comparison with a single
    // index. The last child of the row is not a marker and is skipped; writing the bound as i + 1
    // < count also gives an empty list for an empty row.
    std::vector<int> AimRowShown(GameSettings* s) {
        std::vector<int> out;
        GameObject* row = s->ButtonAIM.get();
        for (size_t i = 0; i + 1 < row->childCount(); ++i)
            if (row->GetChild(i)->activeSelf()) out.push_back(static_cast<int>(i));
        return out;
    }
};

TEST_F(SettingsTest, RowsShowTheStoredValuesAndTogglesFlipThem) {
    GameSettings* s = MenuSettings();
    EXPECT_EQ(Row(s->ButtonVibration), "Vibration: <b>Off</b>") << "never written: off";
    s->SetVibration();
    EXPECT_EQ(Prefs::GetInt("Vibration"), 1);
    EXPECT_EQ(Row(s->ButtonVibration), "Vibration: <b>On</b>");
    // Quality is stored in tenths, so 7 reads as 70%. The expected text is built from the stored
    // value, which keeps the check independent of the device's default.
    EXPECT_EQ(Row(s->ButtonRenderQuality),
              "Render quality: <b>" +
                  std::to_string(static_cast<int>(Prefs::GetFloat("RenderQuality") * 10)) + "%</b>");
    EXPECT_EQ(Row(s->ButtonInterfaceStyle), "Interface type: <b>Ashvale Style</b>")
        << "the one default layout";
    s->SwitchAutoFire();
    EXPECT_EQ(Prefs::GetString("auto_fire"), "True");
    EXPECT_EQ(Row(s->ButtonAutoFire), "Auto-fire: <b>On</b>");
    s->SetCameraMode();
    // Mode 0 is the horizontal-only view; inside a level it becomes a MouseLook MaximumX of 0.
    EXPECT_EQ(Prefs::GetInt("CameraMode"), 0);
    EXPECT_EQ(Row(s->ButtonCamerMode), "Camera view mode: <b>Only horizontally</b>");

    // The slider runs in percent while the stored value and the mixer use fractions: 35 becomes
    // 0.35. The Sound group must stay at 1, or the two volumes are tied together.
    s->musicSlider->SetValue(35);
    EXPECT_FLOAT_EQ(Prefs::GetFloat("MusicVolume"), 0.35f);
    EXPECT_FLOAT_EQ(AudioSystem::Current()->groupVolume(AudioGroup::Music), 0.35f);
    EXPECT_FLOAT_EQ(AudioSystem::Current()->groupVolume(AudioGroup::Sound), 1.f);
    EXPECT_EQ(s->musicSlider->gameObject().parent()->FindChild("Label")->GetComponent<Text>()->text,
              "Music: <b>35</b>");

    s->RenderQualityWindowChangeQUALITY(7);
    EXPECT_FLOAT_EQ(Prefs::GetFloat("RenderQuality"), 7);
    s->ButtonClickRenderQuaility();
    // Exactly one tick may show, and it follows the stored 7, the button named 70.
    for (int q : {60, 70, 80, 90, 100})
        EXPECT_EQ(
            Shown("/Canvas/SettingsWindow/QualityRenderWindow/Box/Button" + std::to_string(q) + "/Check"),
            q == 70)
            << q;
    // A value out of range is refused, not clamped: 12 leaves 7 in place and does not become 10.
    s->RenderQualityWindowChangeQUALITY(12);
    EXPECT_FLOAT_EQ(Prefs::GetFloat("RenderQuality"), 7) << "only 6 to 10";
}

TEST_F(SettingsTest, TheAimMarkerStepsRoundAndAStoredValueOutsideStartsAgain) {
    GameSettings* s = MenuSettings();
    EXPECT_EQ(AimRowShown(s), std::vector<int>{0});
    // Five markers, 0 to 4. The sixth step checks that counting goes on normally after the wrap
    // from 4 to 0.
    for (int expected : {1, 2, 3, 4, 0, 1}) {
        s->SetAIM();
        EXPECT_EQ(Prefs::GetInt("AIM"), expected);
        EXPECT_EQ(AimRowShown(s), std::vector<int>{expected});
    }
    // Both values must restart at 0. A plain (stored + 1) % 5 would pass for 9, since 10 % 5 is 0,
    // but would give -2 for -3, so the negative case is the one that demands a range check.
    for (int stored : {9, -3}) {
        Prefs::SetInt("AIM", stored);
        // The value was written past SetAIM, so the window has to reread it before the row is
        // checked.
        s->UpdateGameSettings();
        EXPECT_TRUE(AimRowShown(s).empty()) << "no marker stands for " << stored;
        s->SetAIM();
        EXPECT_EQ(Prefs::GetInt("AIM"), 0);
        EXPECT_EQ(AimRowShown(s), std::vector<int>{0});
    }
}

TEST_F(SettingsTest, LanguagesOutsideTheOfferChangeNothingButCloseTheList) {
    GameSettings* s = MenuSettings();
    s->ShowSelectLanguageWindow();
    ASSERT_TRUE(Shown("/Canvas/SettingsWindow/LanguageSelect"));
    // A refused language still counts as a choice for the list, which closes, while the stored
    // name and the localizer both stay English.
    s->SetLanguage("Italian");
    EXPECT_FALSE(Shown("/Canvas/SettingsWindow/LanguageSelect"));
    EXPECT_EQ(Prefs::GetString("Language"), "English");
    EXPECT_EQ(QARNLocalizator::Instance()->currLanguage, QARNLanguage::English);

    // The list is already closed here, so SetLanguage has to work without it being open.
    s->SetLanguage("German");
    EXPECT_EQ(Prefs::GetString("Language"), "German");
    // The current language is held by two objects, each with its own enum. Both must switch, or
    // texts drawn through one would stay in the old language.
    EXPECT_EQ(QARNLocalizator::Instance()->currLanguage, QARNLanguage::German);
    EXPECT_EQ(LanguageEngine::Instance()->language, LanguageEngine::Language::german);
    EXPECT_EQ(Row(s->ButtonLanguage), "Sprache: <b>DEUTSCHE</b>");
    EXPECT_EQ(Find("/Canvas/Main/ButtonNewGame/Text")->GetComponent<Text>()->text, "NEUES SPIEL")
        << "the menu's labels redraw at once";
}

// Going up to 60 only opens a window: the core count notice on 6 cores, the warning on 8. Going
// back down to 30 takes effect without a question.
TEST_F(SettingsTest, SixtyFramesNeedEightCoresAndAConfirmation) {
    struct Case {
        int cores;
        bool warning, coreCount;
    };
    for (Case c : {Case{6, false, true}, Case{8, true, false}}) {
        SCOPED_TRACE(c.cores);
        // The fake device and the starting rate are set before the menu opens, so each round
        // begins at 30 with its own core count.
        Services::Get().Install<FixedDeviceInfo>(c.cores, SystemLanguage::English);
        Prefs::SetFloat("GameFPS", 30);
        GameSettings* s = MenuSettings();
        s->SetFPS();
        EXPECT_EQ(Shown("/Canvas/SettingsWindow/WarningFPS"), c.warning);
        EXPECT_EQ(Shown("/Canvas/SettingsWindow/NoProccessorsCount"), c.coreCount);
        EXPECT_FLOAT_EQ(Prefs::GetFloat("GameFPS"), 30) << "nothing changes before the confirmation";
        if (c.coreCount) {
            EXPECT_EQ(Find("/Canvas/SettingsWindow/NoProccessorsCount/Box/Text")->GetComponent<Text>()->text,
                      "Number of cores on your device: 6");
        }
        if (c.warning) {
            s->Confirm60fps();
            EXPECT_FLOAT_EQ(Prefs::GetFloat("GameFPS"), 60);
            // The cast to a reference throws if another window system is installed, so this check
            // depends on the headless one.
            EXPECT_EQ(dynamic_cast<HeadlessWindowSystem&>(Services::Get().window()).targetFrameRate, 60);
            s->SetFPS();
            EXPECT_FLOAT_EQ(Prefs::GetFloat("GameFPS"), 30);
        }
    }
}

// Slot 1 gets a damaged main copy and keeps a good reserve; slot 2 has both copies damaged. The
// second argument of SlotPath picks the reserve when true.
TEST_F(SettingsTest, RepairReportsSuccessOnlyWhenTheSlotIsWholeAgain) {
    GameSettings* s = MenuSettings();
    Provider* p = Provider::Instance();
    p->SaveGame(1);
    p->SaveGame(2);
    // Read before any damage is done, so the repaired main copy can be compared with it byte for
    // byte.
    const std::string good = files::ReadAll(p->SlotPath(1, true)).value_or("");
    ASSERT_TRUE(files::WriteAtomic(p->SlotPath(1, false), "<GAME>"));
    ASSERT_TRUE(files::WriteAtomic(p->SlotPath(2, false), "<GAME>"));
    ASSERT_TRUE(files::WriteAtomic(p->SlotPath(2, true), "<GAME"));

    s->ShowFixSaveWindow();
    ASSERT_TRUE(Shown("/Canvas/SettingsWindow/FixSaveWindow/ConfirmWindow"));
    // Slot 2 is offered although nothing in it can be rescued; that is only found out by trying.
    // Slots 0 and 3 were not saved here and stay disabled.
    for (int k = 0; k < 4; ++k) EXPECT_EQ(s->fixLoadButtons[k]->interactable, k == 1 || k == 2) << k;

    s->ConfirmFixSaveFile(1);
    EXPECT_TRUE(Shown("/Canvas/SettingsWindow/FixSaveWindow/SuccesfullWindow"));
    EXPECT_FALSE(Shown("/Canvas/SettingsWindow/FixSaveWindow/FailedWindow"));
    EXPECT_EQ(files::ReadAll(p->SlotPath(1, false)).value_or(""), good);

    // Opening the window again must clear the success panel left by slot 1, or both results would
    // show for slot 2.
    s->ShowFixSaveWindow();
    s->ConfirmFixSaveFile(2);
    EXPECT_FALSE(Shown("/Canvas/SettingsWindow/FixSaveWindow/SuccesfullWindow"));
    EXPECT_TRUE(Shown("/Canvas/SettingsWindow/FixSaveWindow/FailedWindow"));
    EXPECT_NE(Find("/Canvas/SettingsWindow/FixSaveWindow/FailedWindow/Box/Text")
                  ->GetComponent<Text>()
                  ->text.find("neither copy"),
              std::string::npos);
}

TEST_F(SettingsTest, HelperNotificationsShowAndStoreEachChoice) {
    // Stored before the window opens, so the panel has an explicit "off" to show beside a row that
    // was never written.
    Prefs::SetInt("helper_hpIncrease", 0);
    GameSettings* s = MenuSettings();
    s->ShowHelperNotificationsPanel();
    ASSERT_TRUE(Shown("/Canvas/SettingsWindow/HelperNotifications"));
    const std::string base = "/Canvas/SettingsWindow/HelperNotifications/Box/Content/";
    // Index 0 is Off and 1 is On, the same numbers the helper_ keys store.
    auto selector = [&](const char* row) {
        return Find(base + row + "/Selector")->GetComponent<ContentSelector>();
    };
    EXPECT_EQ(selector("HpIncrease")->currSelectedElementIndex, 0);
    EXPECT_EQ(selector("SaveReminder")->currSelectedElementIndex, 1) << "on unless switched off";
    Find(base + "HpIncrease/Selector/On")->GetComponent<ContentSelectorItem>()->Click();
    EXPECT_EQ(Prefs::GetInt("helper_hpIncrease"), 1);
    Find(base + "SaveReminder/Selector/Off")->GetComponent<ContentSelectorItem>()->Click();
    EXPECT_EQ(Prefs::GetInt("helper_saveReminder"), 0);
    // The default of 1 lets this pass if the key was never written, and fail if a click on another
    // row stored 0 here.
    EXPECT_EQ(Prefs::GetInt("helper_armorIncrease", 1), 1) << "the others are left alone";
}

TEST_F(SettingsTest, InsideALevelChangesReachThePlayerCameraAndHudAtOnce) {
    // Must precede the loading of the level, which takes its starting distances from this value.
    Prefs::SetFloat("ViewDistance", 30);
    GameSettings* s = LevelSettings();
    Player* player = Player::Instance();
    ASSERT_NE(player, nullptr);
    EXPECT_FLOAT_EQ(player->aimRayDistance, 26) << "a level started with 30";
    // The detour through 31 makes setting 30 a real change of value. The slider then gives 30 - 5
    // = 25 for the aim ray, where the level's start gave 26.
    s->distanceSlider->SetValue(31);
    s->distanceSlider->SetValue(30);
    EXPECT_FLOAT_EQ(player->aimRayDistance, 25) << "the slider's own rule";
    // Fog end and far plane share one value, 30 - 3 = 27, so objects are fully fogged by the
    // distance where the camera cuts them off.
    EXPECT_FLOAT_EQ(RenderSettings::Current()->fogEnd, 27);
    EXPECT_FLOAT_EQ(player->mainCamera->farClipPlane, 27);

    s->sensSlider->SetValue(18);
    MouseLook* look = player->fpsContoller->m_MouseLook.get();
    // Only X is the slider divided by 100; Y comes out at 0.1, so the axes do not share one
    // formula.
    EXPECT_FLOAT_EQ(look->XSensitivity, 0.18f);
    EXPECT_FLOAT_EQ(look->YSensitivity, 0.1f);
    s->SetCameraMode();
    EXPECT_FLOAT_EQ(look->MaximumX, 0);
    s->SetCameraMode();
    EXPECT_FLOAT_EQ(look->MaximumX, 28.5f);
    s->SwitchAutoFire();
    EXPECT_TRUE(player->autoShooting);

    // The layouts exclude each other: switching one on has to switch the other off.
    s->SetInterfaceType("Classic");
    EXPECT_TRUE(Find("/UI/Controller_ClassicStyle")->activeSelf());
    EXPECT_FALSE(Find("/UI/Controller_AshvaleStyle")->activeSelf());
    s->SetInterfaceType("Ashvale");
    EXPECT_TRUE(Find("/UI/Controller_AshvaleStyle")->activeSelf());

    s->SetAIM();
    GameObject* aims = Find("/UI/AIM");
    EXPECT_TRUE(aims->GetChild(1)->activeSelf());
    EXPECT_FALSE(aims->GetChild(0)->activeSelf());
    // The HUD keeps its own pointer to the current marker, which must move together with the
    // active child.
    EXPECT_EQ(UI::Instance()->activeAim.get(), aims->GetChild(1)->GetComponent<Image>());
    s->SetAIM();  // the HUD has fewer markers than the row: none is shown rather than a wrong one
    EXPECT_EQ(UI::Instance()->activeAim.get(),
              aims->GetChild(2) ? aims->GetChild(2)->GetComponent<Image>() : nullptr);

    // Repair is refused inside a level: a notice takes the place of the confirmation.
    s->ShowFixSaveWindow();
    EXPECT_TRUE(Shown("/UI/SettingsWindow/FixSaveWindow/NoInGameMode"));
    EXPECT_FALSE(Shown("/UI/SettingsWindow/FixSaveWindow/ConfirmWindow"));
}

}  // namespace
}  // namespace ash::test

namespace ash::test {
namespace {

// Record is fed frame counts and times directly, so the rounding can be checked exactly before the
// counter is left to run on real steps.
TEST_F(MenuTest, TheFrameRateDisplayRoundsHalvesToEvenAndKeepsFiveValues) {
    GameObject* g = GameObject::Create("FPS");
    auto* text = g->AddComponent<Text>();
    auto* counter = g->AddComponent<FpsCounter>();
    Step();
    EXPECT_FALSE(text->enabled());
    counter->showFps = true;
    Step();
    EXPECT_TRUE(text->enabled());
    struct Case {
        int frames;
        float seconds;
        int shown;
    };
    // Exact halves go to the even neighbour: 61 / 2 = 30.5 shows 30, and 63 / 2 = 31.5 shows 32.
    // Rounding halves up would show 31 for the first.
    for (Case c : {Case{29, 0.5f, 58}, Case{29, 0.4f, 72}, Case{61, 2.f, 30}, Case{63, 2.f, 32},
                   Case{30, 0.5f, 60}, Case{1, 1.f, 1}}) {
        counter->Record(c.frames, c.seconds);
        EXPECT_EQ(counter->fps, c.shown) << c.frames << "/" << c.seconds;
        EXPECT_EQ(text->text, "FPS: " + std::to_string(c.shown));
    }
    // Six values were recorded and five are kept, so the first, 58, is gone. Each number is
    // followed by a space, the last one too.
    EXPECT_EQ(counter->GetLastFps(), "72 30 32 60 1 ") << "the oldest value dropped";

    // Counted live: half a second at 60 frames a second.
    counter->lastFps.clear();
    // One frame more than half a second, so that one measuring period is sure to have ended.
    Step(31);
    ASSERT_FALSE(counter->lastFps.empty());
    EXPECT_NEAR(counter->lastFps.front(), 60, 2);

    GameObject* hidden = GameObject::Create("Hidden");
    auto* quiet = hidden->AddComponent<Text>();
    hidden->AddComponent<FpsCounter>();
    // Forty frames outlast a measuring period, so a counter that wrote while hidden would have
    // done so by now.
    Step(40);
    EXPECT_FALSE(quiet->enabled()) << "shown only when asked for";
    EXPECT_EQ(quiet->text, "");
}

TEST_F(MenuTest, TheCreditsTakeTheDownloadedPortraitsWhenThereAreAny) {
    GameObject* bundle = GameObject::Create("GraphicBundle");
    GameObject::Create("DeveloperPortrait1", bundle)->AddComponent<Image>()->sprite = Sprite{"bundle/dev1"};
    GameObject::Create("DeveloperPortrait2", bundle)->AddComponent<Image>();  // no picture: keep ours
    // Opening the menu changes the scene, which would destroy the bundle before the credits could
    // read it.
    DontDestroyOnLoad(bundle);
    MainMenu* menu = OpenMenu(false);
    auto* credits = Find("/Canvas/Developers")->GetComponent<DevelopersCanvas>();
    ASSERT_NE(credits, nullptr);
    menu->ButtonDevelopers();  // the screen wakes when it is first shown
    EXPECT_TRUE(Shown("/Canvas/Developers"));
    EXPECT_EQ(credits->portrait1->sprite.name, "bundle/dev1");
    EXPECT_EQ(credits->portrait2->sprite.name, "");
}

}  // namespace
}  // namespace ash::test
