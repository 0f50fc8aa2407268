/*
 * Drives the main menu by showing and hiding named child panels, and hands the player's choices to
 * the game record before a level loads. A new game passes through Difficult, CameraMode and
 * InterfaceType, and NewGame at the end turns the answers into a record and a scene. Awake hides
 * the panels and starts Opening, which lifts the cover and decides whether continuing is offered.
 * The members diff and _demonstration carry the choices from one panel to the next, so they must
 * be set before the panel that reads them. Continuing a game skips the questions and loads the
 * last written slot.
 */
#include "flow/MainMenu.h"

#include "flow/GameSettings.h"
#include "flow/LoadingTips.h"
#include "flow/SettingsKeys.h"
#include "flow/Vibration.h"
#include "localization/QARNLocalizator.h"
#include "localization/QARNLocalizatorText.h"
#include "platform/animation/Animation.h"
#include "platform/audio/Audio.h"
#include "platform/content/SceneManager.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Prefs.h"
#include "platform/core/Registry.h"
#include "platform/device/Analytics.h"
#include "platform/device/Browser.h"
#include "platform/device/Services.h"
#include "platform/device/WindowSystem.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Selectable.h"
#include "progression/Achievements.h"
#include "progression/AchievementsWindow.h"
#include "state/Provider.h"
#include "platform/core/FieldTraitsJson.h"

namespace ash {

namespace {
// These three tables are indexed by difficulty 0 to 2 and must keep the same order.
const char* const kDifficultyButtons[] = {"ButtonEasy", "ButtonMedium", "ButtonHard"};
const char* const kCompletePrefs[] = {"game_easy_complete", "game_medium_complete", "game_hard_complete"};
const char* const kDifficultyNames[] = {"easy", "medium", "hard"};
constexpr Color kCompleteColor{0.36f, 0.86f, 0.42f, 1};
constexpr Color kOpenColor{0.72f, 0.74f, 0.78f, 1};

// A panel's parts may sit inside its frame ("Difficult/Box/ButtonHard").
GameObject* FindUnder(GameObject* root, const std::string& name) {
    // Accepting null lets callers pass the result of FindChild directly; a missing panel then
    // simply gives no match.
    if (!root) return nullptr;
    // The search goes depth first and does not test root itself. A match deep inside an earlier
    // child wins over a direct child that comes later, so names should be unique within a panel.
    for (size_t i = 0; i < root->childCount(); ++i) {
        GameObject* c = root->GetChild(i);
        if (c->name == name) return c;
        if (GameObject* deeper = FindUnder(c, name)) return deeper;
    }
    return nullptr;
}
}  // namespace

void MainMenu::Awake() {
    // Coming back from a game: whatever record survived the way here gives way to this scene's fresh one.
    if (!provider) provider = GetComponent<Provider>();
    // The whole object carrying another record is destroyed, not just the component, so anything
    // else on that object goes with it.
    for (Provider* p : FindObjectsOfType<Provider>())
        if (p != provider.get()) Destroy(&p->gameObject());
    // The cover stays up and the music stays off until Opening has waited; both are optional in
    // the scene.
    if (GameObject* cover = awakeBlackScreen.get()) cover->SetActive(true);
    if (GameObject* m = music.get()) m->SetActive(false);
    // Panels are recognised by exact name. A new panel that should start hidden must be added to
    // this list, or it keeps the state the scene gave it.
    for (size_t i = 0; i < gameObject().childCount(); ++i) {
        GameObject* panel = gameObject().GetChild(i);
        // Panels start hidden except "Main"; "Version" is a label that stays.
        if (panel->name == "Difficult" || panel->name == "CameraMode" || panel->name == "InterfaceType" ||
            panel->name == "ExtraMenu" || panel->name == "ExtraSelect" || panel->name == "LoadGame" ||
            panel->name == "LevelSelectorHelp" || panel->name == "ScenariosLevelSelector")
            panel->SetActive(false);
    }
    // This comes after the hiding loop, which leaves "Main" alone, so the menu opens on it even if
    // the scene stored it inactive.
    ShowPanel("Main");
    // The continue button waits for the opening to know whether there is anything to continue.
    if (GameObject* c = gameObject().FindChild("Main/ButtonContinue")) c->SetActive(false);
    if (GameObject* video = cameraModeVideoPlayer.get()) video->SetActive(false);
    StartCoroutine(Opening());
}

void MainMenu::Start() {
    // A reward still pending from the last game is dropped once the menu is back.
    if (Provider* p = provider.get()) p->pendingRewardItem.clear();
    if (GameObject* v = gameObject().FindChild("Version"))
        if (Text* t = v->GetComponentInChildren<Text>())
            t->SetText(QARNLocalizator::Text(36) + ": " + ASH_GAME_VERSION);
    // Shown once, after the game has been finished: the preference is set as soon as the panel
    // opens, so later visits to the menu pass it by.
    if (Prefs::GetInt("LevelSelectorHelp", 0) == 0 && Prefs::GetInt("EndGame", 0) == 1) {
        ShowPanel("LevelSelectorHelp");
        Prefs::SetInt("LevelSelectorHelp", 1);
    }
    StartCoroutine(ApplyFrameRate());
}

Task MainMenu::Opening() {
    // Real time is used so that a time scale of 0, as LevelEngine::SetPause sets it, cannot hold
    // the opening back.
    co_await WaitForSecondsRealtime(kOpeningSeconds);
    if (GameObject* cover = awakeBlackScreen.get()) {
        // With a "Fade" clip the cover stays active while it plays, so its canvas group must stop
        // catching input; without one the cover is switched off at once.
        auto* anim = cover->GetComponent<Animation>();
        if (anim && anim->GetClip("Fade")) {
            anim->Play("Fade");
            // Fading out, the cover no longer stands between the player and the menu.
            if (auto* group = cover->GetComponent<CanvasGroup>()) group->blocksRaycasts = false;
        } else {
            cover->SetActive(false);
        }
    }
    if (GameObject* m = music.get()) m->SetActive(true);
    if (Achievements* a = Achievements::InstanceOrNull())
        a->LoadProgress();
    else
        Log::Warn("[MainMenu] the scene has no achievements list; their progress is not loaded");
    Provider* p = provider.get();
    if (p) p->LoadScenariosData();
    // The slot is -1 when there is nothing to continue, and the button then stays hidden as Awake
    // left it.
    bool canContinue = p && p->GetLastWriteSlotForContinue() != -1;
    if (GameObject* c = gameObject().FindChild("Main/ButtonContinue")) c->SetActive(canContinue);
    // Set last, so whoever sees openingDone true also finds the continue button in its settled
    // state and the progress load already attempted.
    openingDone_ = true;
}

Task MainMenu::ApplyFrameRate() {
    co_await WaitForSecondsRealtime(1);
    // The preference is stored as a float and cut to a whole number, so 59.9 becomes 59; without a
    // stored value the target is 60.
    Services::Get().window().SetTargetFrameRate(static_cast<int>(Prefs::GetFloat("GameFPS", 60)));
}

AudioSource* MainMenu::Source() {
    // Looked up at each use and possibly null, so callers test it before playing a sound.
    return GetComponent<AudioSource>();
}

void MainMenu::Click() {
    // The vibration follows even when there is no source or no clip.
    if (AudioSource* a = Source(); a && clickSound) a->PlayOneShot(clickSound);
    flow::VibrateShortly();
}

// ---- panels ---------------------------------------------------------------------------------

void MainMenu::ShowPanel(const std::string& name) {
    // The name may also be a path below this object, as in "Main/ButtonContinue". Showing one
    // panel does not hide another; each handler does both halves itself.
    if (GameObject* p = gameObject().FindChild(name))
        p->SetActive(true);
    else
        Log::Warn("[MainMenu] there is no panel '{}'", name);
}

void MainMenu::HidePanel(const std::string& name) {
    // Unlike ShowPanel, a missing panel passes without a warning.
    if (GameObject* p = gameObject().FindChild(name)) p->SetActive(false);
}

bool MainMenu::PanelShown(const std::string& name) const {
    GameObject* p = gameObject().FindChild(name);
    // This reads the panel's own switch, so it can be true while a parent is inactive.
    return p && p->activeSelf();
}

void MainMenu::ShowDifficultPanel() {
    // Use this instead of a plain ShowPanel when entering the question, because the marks depend
    // on _demonstration and on stored results; _demonstration must be set beforehand.
    ShowPanel("Difficult");
    for (int d = 0; d < 3; ++d) {
        GameObject* button = FindUnder(gameObject().FindChild("Difficult"), kDifficultyButtons[d]);
        // The mark must be a direct child of its button, while the button may sit deeper in the
        // panel. A missing part skips that difficulty and leaves the others working.
        GameObject* mark = button ? button->FindChild("_complete") : nullptr;
        Text* label = mark ? mark->GetComponent<Text>() : nullptr;
        if (!label) continue;
        // The marks tell of the campaign; the demonstration level has nothing to finish.
        if (_demonstration) {
            // The text is emptied rather than the object hidden, so the next campaign visit only
            // has to write it again.
            label->SetText("");
            continue;
        }
        bool complete = Prefs::GetInt(kCompletePrefs[d], 0) != 0;
        label->SetText(localization::ToUpper(QARNLocalizator::Text(complete ? 189 : 188)));
        label->SetColor(complete ? kCompleteColor : kOpenColor);
    }
}

// ---- new game -------------------------------------------------------------------------------

void MainMenu::ButtonNewGame() {
    Click();
    // Clears what an earlier, abandoned demonstration start may have left; otherwise NewGame would
    // start the demonstration level.
    _demonstration = false;
    HidePanel("Main");
    // Once the game has been finished, an extra choice between the level selector and a new game
    // comes before the difficulty.
    if (Prefs::GetInt("EndGame", 0) == 1) {
        ShowPanel("ExtraMenu");
        // The level selector comes with its own window; until the scene has it the entry stays greyed.
        if (GameObject* b = FindUnder(gameObject().FindChild("ExtraMenu"), "ButtonSelector"))
            if (auto* button = b->GetComponent<Button>())
                button->SetInteractable(gameObject().FindChild("ExtraSelect"));
    } else {
        ShowDifficultPanel();
    }
}

void MainMenu::ButtonDemonstration() {
    Click();
    // From here the demonstration shares the new game's questions; this flag changes the marks on
    // the difficulty panel and the branch taken in NewGame.
    _demonstration = true;
    HidePanel("Main");
    ShowDifficultPanel();
}

void MainMenu::ExtraMenuShowSelector() {
    Click();
    // Checked before anything is hidden, so the player keeps the "ExtraMenu" panel when there is
    // no selector to open.
    if (!gameObject().FindChild("ExtraSelect")) {
        Log::Warn("[MainMenu] the level selector is not in this scene");
        return;
    }
    ShowPanel("ExtraSelect");
    HidePanel("ExtraMenu");
}

void MainMenu::ExtraMenuShowNewGame() {
    Click();
    // Must come before ShowDifficultPanel, which reads it to decide whether to write the marks.
    _demonstration = false;
    ShowDifficultPanel();
    HidePanel("ExtraMenu");
}

void MainMenu::ExtraMenuClose() {
    Click();
    ShowPanel("Main");
    HidePanel("ExtraMenu");
}

void MainMenu::SetDifficult(int32_t value) {
    // diff later indexes kDifficultyNames and is cast to the record's difficulty, so anything
    // outside 0 to 2 is turned away here, before the click and the panel change.
    if (value < 0 || value > 2) {
        Log::Warn("[MainMenu] difficulty {} is not 0, 1 or 2", value);
        return;
    }
    Click();
    diff = value;
    ShowPanel("CameraMode");
    // The preview player is a separate object, not a child of the panel, so showing the panel does
    // not switch it on.
    if (GameObject* video = cameraModeVideoPlayer.get()) video->SetActive(true);
    HidePanel("Difficult");
}

void MainMenu::ButtonCloseDifficult() {
    Click();
    // Leads to "Main" even when the question was reached through "ExtraMenu".
    ShowPanel("Main");
    HidePanel("Difficult");
}

void MainMenu::SetCameraMode(int32_t mode) {
    // Stored at once, so the choice stays even if the player then backs out. Any value but 0
    // counts as 1: mode 5 stores 1.
    Prefs::SetInt("CameraMode", mode == 0 ? 0 : 1);
    flow::VibrateShortly();
    HidePanel("CameraMode");
    // The last question: the control layout, the stored one offered first.
    ShowPanel("InterfaceType");
    // The stored layout only decides which button gets the focus, and only while the event system
    // shows focus; nothing is saved until a button is pressed.
    const bool ashvale = settings::InterfaceStyle() == settings::kAshvaleStyle;
    if (GameObject* b =
            FindUnder(gameObject().FindChild("InterfaceType"), ashvale ? "ButtonAshvale" : "ButtonClassic"))
        if (EventSystem* es = EventSystem::Current(); es && es->focusVisible()) es->SetSelectedGameObject(b);
}

void MainMenu::ButtonCloseCameraMode() {
    Click();
    // A plain ShowPanel is enough on the way back, as the marks still hold what ShowDifficultPanel
    // wrote on the way in.
    ShowPanel("Difficult");
    HidePanel("CameraMode");
}

void MainMenu::ButtonCloseInterfaceType() {
    Click();
    HidePanel("InterfaceType");
    ShowPanel("CameraMode");
}

void MainMenu::SetInterfaceType(const std::string& style) {
    // Only the two known style names go further, so NewGame does not store an unknown one from
    // this path.
    if (style != settings::kAshvaleStyle && style != settings::kClassicStyle) {
        Log::Warn("[MainMenu] '{}' is not a control layout", style);
        return;
    }
    NewGame(style);
}

std::string MainMenu::FirstLevelScene() {
    // A negative build index means the scene is not in the build list. The fallback is returned
    // without the same test.
    if (SceneManager::GetBuildIndexByName(kFirstLevel) >= 0) return kFirstLevel;
    Log::Warn("[MainMenu] the first level '{}' is not built yet; starting '{}' instead", kFirstLevel,
              kFallbackFirstLevel);
    return kFallbackFirstLevel;
}

void MainMenu::NewGame(const std::string& interfaceStyle) {
    Provider* p = provider.get();
    // The assigned record comes first and the shared instance is the fallback. With neither, the
    // method returns before any preference or panel changes.
    if (!p) p = Provider::Instance();
    if (!p) return;
    // Called before gameMode is set below, so the demonstration's mode has the last word over the
    // fresh values.
    p->SetNewGameValues(static_cast<Provider::GameDifficult>(diff));
    // The layout is written only once the game really starts; closing the last question leaves the
    // old one in place.
    Prefs::SetString(settings::kInterfaceStyle, interfaceStyle);
    std::string level;
    if (_demonstration) {
        // A lone level as the level selector starts one: a new game's kit, and its end leads back here.
        p->gameMode = "SelectedLevel";
        level = kDemonstrationLevel;
        Analytics::Report("Start Selected Level", {{"Target Level", level}});
        Log::Info("[MainMenu] the demonstration level starts on {}", kDifficultyNames[diff]);
    } else {
        // Counts campaign starts on this device: the first reports 1, the next 2. A demonstration
        // start does not touch the count.
        int count = Prefs::GetInt("CHOOSE_DIFFICULT", 0) + 1;
        Prefs::SetInt("CHOOSE_DIFFICULT", count);
        Analytics::Report("choose_difficult", {{"choose_number", count}, {"difficult", kDifficultyNames[diff]}});
        Analytics::Report("Start New Game Count", {{"increment", 1}});
        level = FirstLevelScene();
        Log::Info("[MainMenu] a new game on {} starts in '{}'", kDifficultyNames[diff], level);
    }
    if (AudioSource* a = Source(); a && startSound) a->PlayOneShot(startSound);
    HidePanel("InterfaceType");
    // The loading screen shows a tip, with its reading pause requested, and switches scenes
    // itself; without one the level is loaded directly.
    if (LoadingTips* l = loader.get())
        l->StartLoading(level, true);
    else
        SceneManager::LoadScene(level);
}

// ---- continue and load ----------------------------------------------------------------------

void MainMenu::ButtonContinueGame() {
    Provider* p = provider.get();
    if (!p) return;
    // Asked again here instead of trusting the button, because the saves may have changed since
    // Opening showed it.
    int32_t slot = p->GetLastWriteSlotForContinue();
    if (slot < 0) {
        // Nothing was saved since the menu opened: there is nothing to continue.
        Log::Warn("[MainMenu] continue: there is no saved game");
        if (GameObject* c = gameObject().FindChild("Main/ButtonContinue")) c->SetActive(false);
        return;
    }
    // Both fields are set before the load begins; in the loaded level, LevelEngine::Start takes
    // the slot from loadSlot for its own part of a pending load.
    p->ThisIsNewGame = false;
    p->loadSlot = slot;
    // The second argument is true when the check calls this slot's save broken.
    p->LoadGame(slot, !p->CheckSaveFileIsNotBroken(slot));
    if (AudioSource* a = Source(); a && startSound) a->PlayOneShot(startSound);
}

void MainMenu::ButtonLoadGame() {
    Click();
    HidePanel("Main");
    ShowPanel("LoadGame");
}

void MainMenu::ClickSingleLevels() {
    // The panel is tested first, so a scene without the selector gives one warning that says so.
    // "Main" is not hidden here, and the selector opens on top of it.
    if (!gameObject().FindChild("ScenariosLevelSelector")) {
        Log::Warn("[MainMenu] the scenario selector is not in this scene");
        return;
    }
    ShowPanel("ScenariosLevelSelector");
}

void MainMenu::ButtonAchievements() {
    Click();
    // The achievements and settings windows are referenced components that open themselves, not
    // panels switched by name; when one is not assigned, the click still sounds and a warning is
    // logged.
    if (AchievementsWindow* w = achievementsWindow.get())
        w->ShowWindow();
    else
        Log::Warn("[MainMenu] the scene has no achievements window");
}

void MainMenu::ButtonSettings() {
    Click();
    if (GameSettings* s = settingPanel.get())
        s->ShowWindow();
    else
        Log::Warn("[MainMenu] the scene has no settings window");
}

void MainMenu::ButtonDevelopers() {
    Click();
    // The credits live on an object of their own, so "Main" stays as it is beneath them; an
    // unassigned reference is passed over silently.
    if (GameObject* d = developersCanvas.get()) d->SetActive(true);
}

void MainMenu::ButtonCloseDevelopers() {
    Click();
    if (GameObject* d = developersCanvas.get()) d->SetActive(false);
}

// ---- links and quit -------------------------------------------------------------------------

void MainMenu::ButtonOurGames() {
    Click();
    // This address and the two social ones are registered fields, so a scene can set them without
    // a code change.
    Services::Get().browser().Open(ourGamesUrl);
}

void MainMenu::ButtonFacebook() {
    // Reported before the browser opens, so the event is handed over before the player leaves the
    // game.
    Analytics::Report("SocialButton", {{"TargetSocial", "Facebook"}});
    Services::Get().browser().Open(facebookUrl);
}

void MainMenu::ButtonVK() {
    Analytics::Report("SocialButton", {{"TargetSocial", "Vkontakte"}});
    Services::Get().browser().Open(vkUrl);
}

void MainMenu::ButtonQuit() {
    Click();
    // Logged before the request to quit, so the log shows that the player chose to leave.
    Log::Info("[MainMenu] the player left the game");
    Services::Get().window().Quit();
}

void MainMenu::ToHub() {
    // Loads directly, without the loading screen or any change to the game record.
    SceneManager::LoadScene("Hub");
}

void MainMenu::SendAnalyticFirstStart() {
    Analytics::Report("First_Start");
}

ASH_REGISTER(MainMenu, Component) {
    using M = MainMenu;
    t.Field("awakeBlackScreen", &M::awakeBlackScreen);
    t.Field("music", &M::music);
    t.Field("achievementsWindow", &M::achievementsWindow);
    t.Field("settingPanel", &M::settingPanel);
    t.Field("loader", &M::loader);
    t.Field("cameraModeVideoPlayer", &M::cameraModeVideoPlayer);
    t.Field("developersCanvas", &M::developersCanvas);
    t.Field("startSound", &M::startSound);
    t.Field("clickSound", &M::clickSound);
    t.Field("provider", &M::provider);
    // Holds the answer between two panels, hence kRuntime; the other fields are references, clips
    // and addresses that the scene supplies.
    t.Field("diff", &M::diff, kRuntime);
    t.Field("ourGamesUrl", &M::ourGamesUrl);
    t.Field("facebookUrl", &M::facebookUrl);
    t.Field("vkUrl", &M::vkUrl);
    // Methods are registered under string names, which do not follow a C++ rename; anything that
    // calls one by name depends on the string staying the same.
    t.Method("ShowPanel", &M::ShowPanel);
    t.Method("HidePanel", &M::HidePanel);
    t.Method("PanelShown", &M::PanelShown);
    t.Method("ButtonNewGame", &M::ButtonNewGame);
    t.Method("ButtonDemonstration", &M::ButtonDemonstration);
    t.Method("ExtraMenuShowSelector", &M::ExtraMenuShowSelector);
    t.Method("ExtraMenuShowNewGame", &M::ExtraMenuShowNewGame);
    t.Method("ExtraMenuClose", &M::ExtraMenuClose);
    t.Method("SetDifficult", &M::SetDifficult);
    t.Method("ButtonCloseDifficult", &M::ButtonCloseDifficult);
    t.Method("SetCameraMode", &M::SetCameraMode);
    t.Method("ButtonCloseCameraMode", &M::ButtonCloseCameraMode);
    t.Method("ButtonCloseInterfaceType", &M::ButtonCloseInterfaceType);
    t.Method("SetInterfaceType", &M::SetInterfaceType);
    t.Method("ButtonContinueGame", &M::ButtonContinueGame);
    t.Method("ButtonLoadGame", &M::ButtonLoadGame);
    t.Method("ClickSingleLevels", &M::ClickSingleLevels);
    t.Method("ButtonAchievements", &M::ButtonAchievements);
    t.Method("ButtonSettings", &M::ButtonSettings);
    t.Method("ButtonDevelopers", &M::ButtonDevelopers);
    t.Method("ButtonCloseDevelopers", &M::ButtonCloseDevelopers);
    t.Method("ButtonOurGames", &M::ButtonOurGames);
    t.Method("ButtonFacebook", &M::ButtonFacebook);
    t.Method("ButtonVK", &M::ButtonVK);
    t.Method("ButtonQuit", &M::ButtonQuit);
    t.Method("NewGame", &M::NewGame);
    t.Method("ToHub", &M::ToHub);
    t.Method("SendAnalyticFirstStart", &M::SendAnalyticFirstStart);
    t.Method("openingDone", &M::openingDone);
}

}  // namespace ash
