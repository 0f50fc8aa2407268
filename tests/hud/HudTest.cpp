/*
 * Drives the in-game HUD through its public handlers and checks what the player would see:
 * notices, clip gauge, inventory, chest window, death and resurrection panels, rescue buttons and
 * the mapping from typed text to a level scene. Tests build the few named elements they need, set
 * state on the shared provider and player, call a handler, advance frames with Step and read the
 * elements back. Handlers are often called twice or while their button is hidden, because a press
 * may arrive late and must change nothing. The last test loads a real scene and checks that its
 * layout holds the names and links it is expected to have.
 */
#include "hud/HudFixture.h"

#include "hud/EditInterfaceScreen.h"
#include "hud/NotificationFab.h"
#include "hud/ViewTouchPanel.h"
#include "platform/ui/Joystick.h"
#include "platform/content/Content.h"
#include "localization/LanguageEngine.h"
#include "progression/AchievementNotices.h"
#include "platform/core/Prefs.h"
#include "platform/content/SceneManager.h"
#include "world/ItemChest.h"

#include <cmath>

namespace ash::test {

namespace {
// Blended colours pass through float arithmetic, so an exact compare could fail on rounding. Alpha
// is compared too, since the gauge is expected to keep 0.8 at any fill.
bool Near(const Color& a, const Color& b) {
    return std::fabs(a.r - b.r) < 1e-4f && std::fabs(a.g - b.g) < 1e-4f && std::fabs(a.b - b.b) < 1e-4f &&
           std::fabs(a.a - b.a) < 1e-4f;
}
}  // namespace

TEST_F(HudTest, SixTextNoticeFollowsTheLanguageAndEachCopyLeavesOnItsOwnTime) {
    // The language component is created here so that the loop can switch the language between two
    // notices while the earlier ones are still on screen.
    auto* lang = GameObject::Create("_LANG")->AddComponent<LanguageEngine>();
    hud->notificationFab = "hud/Notification";
    hud->notificationPanel = GameObject::Create("NotificationPanel", &hud->gameObject());
    GameObject* panel = hud->notificationPanel.get();
    using L = LanguageEngine::Language;
    // An empty Korean text falls back to the second argument, the English one, but an empty
    // Russian text stays empty. Languages without an argument of their own, such as Japanese and
    // Arabic here, get the English text.
    struct Case {
        L language;
        const char* ru;
        const char* kor;
        const char* shown;
    };
    for (Case c : {Case{L::korean, "ру", "", "en"}, Case{L::korean, "ру", "ko", "ko"},
                   Case{L::russian, "", "ko", ""}, Case{L::russian, "ру", "", "ру"},
                   Case{L::japanese, "ру", "ko", "en"}, Case{L::arabic, "ру", "ko", "en"}}) {
        lang->language = c.language;
        // The Korean text is the sixth argument. The three empty ones between it and the English
        // text have to stay in place, or the wrong string would be tested.
        hud->ShowNotification(c.ru, "en", "", "", "", c.kor);
        // New notices are appended to the panel, so the last child is the one just made, and the
        // earlier ones keep the text of their own language.
        GameObject* last = panel->GetChild(panel->childCount() - 1);
        EXPECT_EQ(last->FindChild("Text")->GetComponent<Text>()->text, c.shown)
            << static_cast<int>(c.language) << " ru=" << c.ru << " kor=" << c.kor;
    }
    // All six are on screen together, then go after their display time and hide clip.
    Step();
    EXPECT_EQ(panel->childCount(), 6u);
    // The display time is read from the live notice, so the wait follows the template if its
    // duration changes. All six were made before the same Step, so the timer of the oldest serves
    // for the rest.
    float shown = panel->GetChild(0)->GetComponent<NotificationFab>()->timer;
    // Half a second is added for the hide clip, and the sum is turned into frames at 60 per
    // second: a timer of 3 would give 210 frames.
    Step(static_cast<int>((shown + 0.5f) * 60));
    EXPECT_EQ(panel->childCount(), 0u);
}

TEST_F(HudTest, CompletedAchievementsAndPickupsShowTheirNotices) {
    // Template name and container are set first because the notices are instantiated from the one
    // into the other.
    hud->unblockedAchievementNotificationFab = "hud/AchievementNotification";
    hud->achievementNotificationContainer =
        GameObject::Create("AchievementNotifications", &hud->gameObject());
    hud->pickupNotificationFab = "hud/PickupNotification";
    hud->pickupNotificationPanel = GameObject::Create("PickupNotifications", &hud->gameObject());
    Achievement a;
    a.ident = "TreasureHunter";
    a.enName = "Treasure hunter";
    a.ruName = "Кладоискатель";
    // The achievement goes through the shared event and not through a HUD method, so this also
    // proves that the HUD has subscribed to it.
    AchievementNotices::Unblocked().Emit(a);
    GameObject* shown = hud->achievementNotificationContainer->GetChild(0);
    // A fatal check, because the next line dereferences the child.
    ASSERT_NE(shown, nullptr);
    // Comparing with GetName keeps the check valid in whichever language the engine is running.
    EXPECT_EQ(shown->FindChild("Info/Name")->GetComponent<Text>()->text, a.GetName());

    const Color blue{0.2f, 0.8f, 1, 1};
    hud->ShowPickupNotification(Sprite{"hud/Bullet"}, blue, "15");
    GameObject* pickup = hud->pickupNotificationPanel->GetChild(0);
    ASSERT_NE(pickup, nullptr);
    Text* count = pickup->FindChild("Container/Text")->GetComponent<Text>();
    // The caller passes the bare "15"; the plus sign is added by the HUD.
    EXPECT_EQ(count->text, "+15");
    EXPECT_EQ(count->color, blue);
    EXPECT_EQ(pickup->FindChild("Container/Icon")->GetComponent<Image>()->sprite.name, "hud/Bullet");
    // Once the HUD is gone a completion is silent instead of reaching a dead component.
    Engine::Get().DestroyImmediate(&hud->gameObject());
    // No expectation follows: the check is that emitting returns normally with the HUD destroyed.
    // The child pointers taken above must not be used from here on.
    AchievementNotices::Unblocked().Emit(a);
}

TEST_F(HudTest, ClipGaugeBlendsFromRedToBlueAndAnEmptyCapacityReadsEmpty) {
    GameObject* layout = Obj("Controller_AshvaleStyle");
    Image* gauge = Add<Image>("Controller_AshvaleStyle/ShootButton/ClipGauge");
    // The gauge is added to the layout before binding, so that it is there to be found when the
    // HUD takes over the layout's elements.
    hud->BindController(layout);
    const Color empty{1, 0, 0, 0.8f}, full{0.22f, 0.85f, 1, 0.8f};
    // The midpoint of the two end colours: red (1 + 0.22) / 2 = 0.61, green 0.85 / 2 = 0.425, blue
    // 1 / 2 = 0.5, with the alpha unchanged.
    const Color half{0.61f, 0.425f, 0.5f, 0.8f};
    struct Case {
        int clip, capacity;
        float fill;
        Color color;
    };
    // The last two cases have a capacity of 0, where clip / capacity has no usable value. Both 0/0
    // and 5/0 must read as an empty red gauge.
    for (Case c : {Case{0, 12, 0, empty}, Case{6, 12, 0.5f, half}, Case{12, 12, 1, full},
                   Case{0, 0, 0, empty}, Case{5, 0, 0, empty}}) {
        hud->UpdateMainShootButtonInfo(c.clip, c.capacity);
        SCOPED_TRACE(std::to_string(c.clip) + "/" + std::to_string(c.capacity));
        EXPECT_FLOAT_EQ(gauge->fillAmount(), c.fill);
        EXPECT_TRUE(Near(gauge->color, c.color))
            << gauge->color.r << " " << gauge->color.g << " " << gauge->color.b << " " << gauge->color.a;
    }
}

TEST_F(HudTest, TheInventoryShowsOnlyTheRedShotgunWhenBothAreOwned) {
    // Ownership is set on the provider before the player is made, so both flags are already in
    // place when the player and its weapons start up.
    provider->shotgun = true;
    provider->redShotgun = true;
    // The highlight starts hidden, otherwise the later check that opening the inventory shows it
    // would pass without the HUD doing anything.
    Add<Image>("ButtonInventory/_active")->gameObject().SetActive(false);
    MakePlayer();
    Step();
    hud->ShowInventory();
    EXPECT_TRUE(inventory->activeSelf());
    EXPECT_TRUE(Shown("ButtonInventory/_active"));
    // The red shotgun takes the place of the plain one, so the plain button stays hidden although
    // that weapon is owned too. The handgun is shown without any flag being set here, and the
    // quasar stays hidden.
    EXPECT_FALSE(inventory->FindChild("ButtonShotgun")->activeSelf());
    EXPECT_TRUE(inventory->FindChild("ButtonRedShotgun")->activeSelf());
    EXPECT_TRUE(inventory->FindChild("ButtonHandgun")->activeSelf());
    EXPECT_FALSE(inventory->FindChild("ButtonQuasar")->activeSelf());
    // The same call closes an open inventory, and the highlight has to go with it.
    hud->ShowInventory();
    EXPECT_FALSE(inventory->activeSelf());
    EXPECT_FALSE(Shown("ButtonInventory/_active"));
}

TEST_F(HudTest, TheChestWindowGivesOnlyWhileItIsOpen) {
    MakePlayer();
    GameObject* window = GameObject::Create("ItemSelector", &hud->gameObject());
    window->SetActive(false);
    // The window starts inactive and the HUD holds a reference to it, so ShowItemSelector is what
    // makes it visible in the loop below.
    hud->itemSelectorWindow = window;
    // The item "templates": marked with an outline so their copies can be counted.
    GameObject* medkit = GameObject::Create("Medkit");
    medkit->AddComponent<Outline>();
    GameObject* ammo = GameObject::Create("Ammo");
    ammo->AddComponent<Outline>();
    ItemChest* chest = GameObject::Create("ItemChest")->AddComponent<ItemChest>();
    Step();
    chest->item1 = medkit;
    chest->item2 = ammo;
    // Inactive objects are included in the search, and the two templates are subtracted, which
    // leaves the number of copies. The templates must therefore outlive the loop, or the
    // subtraction is off.
    auto copies = [] { return FindObjectsOfType<Outline>(true).size() - 2; };

    struct Case {
        int take;  // -1: both
        size_t made;
    };
    // Only 0 and 1 name an item. Indexes 2 and -2 give nothing but still close the window, so a
    // bad index cannot leave the player stuck in it.
    for (Case c : {Case{2, 0}, Case{-1, 2}, Case{0, 1}, Case{1, 1}, Case{-2, 0}}) {
        // Counted again for each case, so copies left by earlier cases do not matter; only the
        // difference is compared.
        size_t before = copies();
        hud->ShowItemSelector(chest);
        EXPECT_TRUE(window->activeSelf());
        if (c.take == -1)
            hud->TakeBothItems();
        else
            hud->TakeItem(c.take);
        EXPECT_EQ(copies() - before, c.made) << c.take;
        EXPECT_FALSE(window->activeSelf());
        // A late second press on the closed window copies nothing more.
        hud->TakeItem(0);
        hud->TakeBothItems();
        EXPECT_EQ(copies() - before, c.made) << c.take;
        // The HUD lets go of the chest when the window closes, which leaves the late presses above
        // with nothing to give.
        EXPECT_EQ(hud->currChest.get(), nullptr);
    }
}

// Adds the resurrection and death panels to the HUD and a player whose health is zero, the state
// in which those panels come up. Both panels start hidden, so a later visible panel is the work of
// the handler under test. Health is set after the first Step, once the player has started.
class ResurrectionTest : public HudTest {
  protected:
    void SetUp() override {
        HudTest::SetUp();
        Add<Text>("ResurrectPanel/MAIN/ButtonResurrect/_count");
        Add<Text>("ResurrectPanel/TIMER/_time");
        Add<Image>("DeathPanel/ButtonLoadGameFromLastSave/Warning");
        Add<Button>("DeathPanel/ButtonLoadGameFromLastSave");
        Add<Image>("DeathPanel/ButtonLoadGameFromCheckpoint/Warning");
        Add<Button>("DeathPanel/ButtonLoadGameFromCheckpoint");
        Obj("ResurrectPanel")->SetActive(false);
        Obj("DeathPanel")->SetActive(false);
        MakePlayer();
        Step();
        player->SetHealth(0);
    }
};

TEST_F(ResurrectionTest, TheCountdownRunsOnRealTimeWhilePausedAndSpendsOneAllowance) {
    provider->resurrectBonusLimit = 2;
    // Opening the panel stops game time, so a countdown driven by scaled time would never advance
    // from here.
    hud->ShowResurrectPanel();
    EXPECT_TRUE(Shown("ResurrectPanel"));
    EXPECT_EQ(Time::timeScale(), 0);
    // Just the end of the label is compared, because the words before the colon are not what is
    // being tested.
    EXPECT_TRUE(TextAt("ResurrectPanel/MAIN/ButtonResurrect/_count").ends_with(": 2/2"));
    hud->ResurrectPanelClickContinue();
    EXPECT_FALSE(Shown("ResurrectPanel/MAIN"));
    EXPECT_EQ(TextAt("ResurrectPanel/TIMER/_time"), "3");
    // 0.1 s frames of real time: the count shows each whole second, never 0.
    std::string seen;
    // The loop is capped at 40 frames, about 4 seconds, so a countdown that never ends fails the
    // checks below and does not hang the run.
    for (int frame = 0; frame < 40 && Shown("ResurrectPanel"); ++frame) {
        Step(1, 0.1f);
        std::string now = TextAt("ResurrectPanel/TIMER/_time");
        // Appends the text only when its last digit changes, which turns thirty or so frames into
        // one string. A count that reached zero would make it "3210", and a skipped second "31".
        if (seen.empty() || seen.back() != now.back()) seen += now;
        // Frame 27 ends 2.8 seconds after the press, so the panel must still be up. The last
        // frames before 3 seconds are left unchecked because rounding of the 0.1 steps may move
        // the end by a frame.
        if (frame < 28) {
            EXPECT_TRUE(Shown("ResurrectPanel")) << frame;
        }
    }
    EXPECT_EQ(seen, "321");
    EXPECT_FALSE(Shown("ResurrectPanel"));
    EXPECT_EQ(Time::timeScale(), 1);
    EXPECT_FLOAT_EQ(player->hp, 50);
    // One continue costs one allowance, 2 to 1. The panel shown next reads 1/2: the first number
    // follows the allowance while the second, the maximum, stays.
    EXPECT_EQ(provider->resurrectBonusLimit, 1);
    hud->ShowResurrectPanel();
    EXPECT_TRUE(TextAt("ResurrectPanel/MAIN/ButtonResurrect/_count").ends_with(": 1/2"));
}

TEST_F(ResurrectionTest, DecliningDiesExactlyOnce) {
    provider->resurrectBonusLimit = 2;
    // The death count lives in the preferences and may already hold a value, so the test compares
    // with what it finds and does not assume zero.
    int deaths = Prefs::GetInt("PLAYER_DEATH_COUNT", 0);
    hud->ShowResurrectPanel();
    hud->ResurrectPanelClickDeath();
    // The second press must not count another death or send another analytics event.
    hud->ResurrectPanelClickDeath();
    Step();
    EXPECT_EQ(Prefs::GetInt("PLAYER_DEATH_COUNT", 0), deaths + 1);
    EXPECT_TRUE(player->_death);
    EXPECT_TRUE(Shown("DeathPanel"));
    EXPECT_FALSE(Shown("ResurrectPanel"));
    // Time runs again once death is chosen, although the resurrection panel had stopped it. The
    // allowance stays at 2, because declining costs nothing.
    EXPECT_EQ(Time::timeScale(), 1);
    EXPECT_EQ(provider->resurrectBonusLimit, 2);
    EXPECT_EQ(analytics->Count("Player_Death"), 1u);
}

TEST_F(ResurrectionTest, WithoutSavesTheDeathPanelMarksBothLoadChoicesUnusable) {
    hud->ShowDeathPanel();
    for (const char* choice :
         {"DeathPanel/ButtonLoadGameFromLastSave", "DeathPanel/ButtonLoadGameFromCheckpoint"}) {
        // Asked of the button itself, since a visible warning alone would not stop a press.
        EXPECT_FALSE(Obj(choice)->GetComponent<Button>()->IsInteractable()) << choice;
        EXPECT_TRUE(Shown(std::string(choice) + "/Warning")) << choice;
    }
    // A press anyway loads nothing and reports nothing.
    hud->DeathPanelLoadFromCheckpoint();
    // Both handlers are called directly, past the disabled buttons, so they have to check for a
    // save themselves before loading or reporting.
    hud->DeathPanelLoadFromLastSave();
    EXPECT_EQ(analytics->Count("death_window_action"), 0u);
}

TEST_F(HudTest, RescueButtonsGiveOnlyWhileTheirAllowanceLasts) {
    Add<Text>("BonusHealthButton/_count");
    Add<Text>("BonusPistolAmmoButton/_count");
    MakePlayer();
    Step();
    struct Case {
        int allowance;
        float hpAfter;
        int allowanceAfter;
        int bagAfter;
    };
    // Health rises by 30, from 40 to 70, and 15 rounds go to the bag, each for one allowance. At 0
    // or -1 nothing is given and the allowance is not lowered further, so -1 stays -1.
    for (Case c : {Case{5, 70, 4, 15}, Case{1, 70, 0, 15}, Case{0, 40, 0, 0}, Case{-1, 40, -1, 0}}) {
        SCOPED_TRACE(c.allowance);
        player->SetHealth(40);
        // A capacity of 100 with no ammunition leaves room for the full 15 rounds, so the limit
        // does not cut the gift short.
        Gun("Handgun")->maxAmmo = 100;
        Gun("Handgun")->SetAmmo(0);
        provider->healthBonusLimit = c.allowance;
        provider->ammoBonusLimit = c.allowance;
        hud->ShowBonusHealthButton();
        EXPECT_EQ(Shown("BonusHealthButton"), c.allowance > 0);
        if (c.allowance > 0) {
            EXPECT_TRUE(
                TextAt("BonusHealthButton/_count").ends_with(": " + std::to_string(c.allowance) + "/5"));
        }
        // Called also when the button was never shown: the click checks the allowance again and
        // does not rely on the button being hidden.
        hud->ClickBonusHealthButton();
        EXPECT_FLOAT_EQ(player->hp, c.hpAfter);
        EXPECT_EQ(provider->healthBonusLimit, c.allowanceAfter);
        // One click hides the button even when allowance is left, as in the first case with 4
        // remaining.
        EXPECT_FALSE(Shown("BonusHealthButton"));
        hud->ShowBonusAmmoButton();
        EXPECT_EQ(Shown("BonusPistolAmmoButton"), c.allowance > 0);
        hud->ClickBonusAmmoButton();
        EXPECT_EQ(Gun("Handgun")->bagAmmo, c.bagAfter);
        EXPECT_EQ(provider->ammoBonusLimit, c.allowanceAfter);
        EXPECT_FALSE(Shown("BonusPistolAmmoButton"));
    }
}

TEST_F(HudTest, OnlyDigitsNamingALevelOfTheBuildListSelectALevel) {
    assetsDir = FixtureDir("hud");
    // The restart comes after the new assets directory is set, so that the engine starts up on the
    // fixture's build list. LevelSceneFor is static, so no object from before the restart is
    // needed.
    RestartEngine();
    struct Case {
        const char* typed;
        const char* scene;
    };
    // "3" is a clean number but names no level in the list. Spaces, signs, letters and path parts
    // are refused outright, and the twenty nines are too large for a 64-bit integer, so an
    // overflow must not wrap into a valid level.
    for (Case c : {Case{"2", "Level2"}, Case{"10", "Level10"}, Case{"3", ""}, Case{"", ""}, Case{"1New", ""},
                   Case{"2 ", ""}, Case{"-2", ""}, Case{"../MainMenu", ""}, Case{"2/../../x", ""},
                   Case{"99999999999999999999", ""}})
        EXPECT_EQ(UI::LevelSceneFor(c.typed), c.scene) << c.typed;
}

// Starts from the bare engine, without the HUD built by the fixture, because the interface has to
// come from the loaded scene.
class HudLayoutTest : public EngineTest {};

// The HUD template holds every element the game looks up by name, and its own links resolve.
TEST_F(HudLayoutTest, TheLayoutHasEveryNamedElementAndItsEditorPairsResolve) {
    std::string error;
    ASSERT_TRUE(SceneManager::LoadSceneNow("DemonstrationLevel", &error)) << error;
    Step();
    GameObject* root = GameObject::Find("/UI");
    ASSERT_NE(root, nullptr);
    // Both controller styles must offer the same controls, since either can be the one in use. The
    // checks are not fatal, so one run lists all missing paths.
    for (const char* style : {"Controller_AshvaleStyle", "Controller_ClassicStyle"})
        for (const char* control : {"RunButton", "ShootButton", "ShootButton/Pressed", "ShootButton/CurrAmmo",
                                    "ShootButton/BagAmmo", "ShootButton/WeaponIcon", "ShootButton/ClipGauge",
                                    "ShootButton2/CurrAmmo", "ShootButton2/BagAmmo", "PsiButton/Icon",
                                    "ReloadButton", "ReloadSlider", "RotateButton"})
            EXPECT_NE(root->FindChild(std::string(style) + "/" + control), nullptr)
                << style << "/" << control;
    for (const char* path : {"AIM",
                             "PlayerStatus/GreenCard",
                             "PlayerStatus/BlueCard",
                             "PlayerStatus/RedCard",
                             "HP_FX",
                             "MP_FX",
                             "HitFX",
                             "WeaponInventory/ButtonRedShotgun/Text",
                             "WeaponInventory/PsiContent/ButtonHellFire",
                             "ButtonInventory/_active",
                             "ButtonWeaponNext",
                             "ButtonWeaponPrevious",
                             "MenuWindow/ButtonSaveGame",
                             "ButtonSave",
                             "LOADING",
                             "SaveNotification",
                             "ItemSelector/Item1/Icon",
                             "ItemSelector/Item2/Icon",
                             "ItemSelector/STATUS/CHARACTER/MP/_value",
                             "ItemSelector/STATUS/AMMO/QuasarAmmo/Bag",
                             "EDIT_INTERFACE_WINDOW",
                             "ResurrectPanel/MAIN/ButtonResurrect/_count",
                             "ResurrectPanel/TIMER/_time",
                             "DeathPanel/ButtonLoadGameFromLastSave/Warning",
                             "DeathPanel/ButtonLoadGameFromCheckpoint/Warning",
                             "BonusHealthButton/_count",
                             "BonusPistolAmmoButton/_count",
                             "FloatingMoveJoystick",
                             "MoveJoystick",
                             "ViewTouchField",
                             "MapUI/CreditCount/Count",
                             "MapUI/ZCount/Count",
                             "MapUI/SecretCount/Count",
                             "MenuWindow/WarningWindow",
                             "MenuWindow/Brightness/Slider"})
        EXPECT_NE(root->FindChild(path), nullptr) << path;
    EXPECT_EQ(root->FindChild("AIM")->childCount(), 5u);
    UI* hud = root->GetComponent<UI>();
    ASSERT_NE(hud, nullptr);
    // These are references stored in the scene, not names looked up at run time, so a path check
    // alone would not notice a broken link.
    EXPECT_TRUE(hud->healthBar && hud->staminaBar && hud->menuWindow && hud->itemSelectorWindow &&
                hud->notificationPanel && hud->pickupNotificationPanel &&
                hud->achievementNotificationContainer && hud->mapUI && hud->mapHeightSlider &&
                hud->autoHeightMapToggle && hud->floatingMoveJoystick && hud->viewTouchField &&
                hud->checkpointNotification && hud->secretAlarmNotification && hud->winNotification);
    // Templates are stored by name, so a mistyped one would otherwise show up only when the first
    // notice is due.
    for (const std::string& fab :
         {hud->notificationFab, hud->pickupNotificationFab, hud->unblockedAchievementNotificationFab})
        EXPECT_TRUE(Content::HasTemplate(fab)) << fab;
    auto* editor = root->FindChild("EDIT_INTERFACE_WINDOW")->GetComponent<EditInterfaceScreen>();
    ASSERT_NE(editor, nullptr);
    EXPECT_FALSE(editor->synchronizeElements.empty());
    // Each control that can be moved also needs a default place to go back to.
    EXPECT_EQ(editor->resetPosition.size(), editor->synchronizeElements.size());
    for (auto& pair : editor->synchronizeElements) {
        ASSERT_TRUE(pair.originElement && pair.editElement);
        // The control and its copy in the editor share a name. Comparing the names catches a pair
        // that resolves but is crossed with another control.
        EXPECT_EQ(pair.originElement->gameObject().name, pair.editElement->gameObject().name);
    }
}

}  // namespace ash::test
