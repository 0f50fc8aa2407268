/*
 * Runs the in-game menu from its enable and disable callbacks plus the handlers its buttons call
 * by name. OnEnable resets the sub-panels, drops held touch input and stops time, and OnDisable
 * undoes the pause, so closing the menu is just deactivating its object. Handlers that lead to
 * another window open it first and close the menu only afterwards. The paused_ flag records
 * whether this menu was the one that stopped time, and the quit path clears it before changing
 * scene.
 */
#include "hud/GameMenu.h"

#include "flow/LevelEngine.h"
#include "flow/Vibration.h"
#include "hud/EditInterfaceScreen.h"
#include "hud/UI.h"
#include "hud/ViewTouchPanel.h"
#include "localization/LanguageEngine.h"
#include "platform/content/SceneManager.h"
#include "platform/core/Engine.h"
#include "platform/core/FieldTraitsJson.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Prefs.h"
#include "platform/core/Registry.h"
#include "platform/render/RenderSettings.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/Selectable.h"
#include "state/Provider.h"

#include <algorithm>
#include <chrono>
#include <ctime>

namespace ash {

namespace {
// Null when no UI instance exists, so callers test the result before searching below it.
GameObject* Hud() {
    UI* ui = UI::InstanceOrNull();
    return ui ? &ui->gameObject() : nullptr;
}
}  // namespace

// Brings the menu to a known state on each opening, whatever was left showing at the last close.
void GameMenu::OnEnable() {
    LevelEngine* level = LevelEngine::InstanceOrNull();
    if (GameObject* ping = pingText.get())
        ping->SetActive(level && level->levelType != LevelEngine::LevelType::Campaign);
    // Setting the slider without notifying keeps its change listeners from firing, so opening the
    // menu doesn't write the preference back. 0.3 is the position shown until a brightness has
    // been stored.
    if (GameObject* s = gameObject().FindChild("Brightness/Slider"))
        if (auto* slider = s->GetComponent<Slider>())
            slider->SetValueWithoutNotify(Prefs::GetFloat("GameBrightness", 0.3f));
    if (GameObject* w = gameObject().FindChild("WarningWindow")) w->SetActive(false);
    if (GameObject* c = confirmPanel.get()) c->SetActive(false);
    // Nothing keeps moving or turning behind the menu.
    if (UI* ui = UI::InstanceOrNull()) {
        // Input already held when the menu opens would otherwise stay in effect: look and stick
        // values are cleared, and the shoot button is released as if the finger had lifted.
        ui->menuOpen = true;
        if (ViewTouchPanel* look = ui->viewTouchField.get()) look->ClearInput();
        for (Joystick* stick : {ui->floatingMoveJoystick.get(), ui->moveJoystick.get()})
            if (stick) stick->ClearInput();
        ui->ShootButtonUp();
    }
    // Time is stopped only if it was running. When something else has already set the scale to 0,
    // paused_ stays false and OnDisable leaves that pause in place.
    if (!paused_ && Time::timeScale() > 0) {
        Time::SetTimeScale(0);
        paused_ = true;
    }
    // Fills in the clock at once, so the menu doesn't appear with the text from its last opening.
    Update();
}

void GameMenu::OnDisable() {
    if (GameObject* c = confirmPanel.get()) c->SetActive(false);
    if (UI* ui = UI::InstanceOrNull()) ui->menuOpen = false;
    // Restores the scale to 1 only for a pause this menu made; the flag is then cleared so the
    // next opening decides afresh.
    if (paused_) {
        Time::SetTimeScale(1);
        paused_ = false;
    }
}

void GameMenu::Update() {
    if (Text* t = systemTimeText.get()) {
        std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
        std::tm local{};
        localtime_r(&now, &local);
        // "%H:%M" gives five characters and a terminator, such as "09:05", which fits the eight
        // bytes. A longer format needs a larger buffer, as strftime leaves the contents
        // unspecified when the result doesn't fit.
        char buf[8];
        std::strftime(buf, sizeof buf, "%H:%M", &local);
        t->SetText(buf);
    }
}

// Deactivating the object triggers OnDisable, which is where the pause ends and menuOpen is
// cleared.
void GameMenu::CloseGameMenu() {
    if (GameObject* c = confirmPanel.get()) c->SetActive(false);
    gameObject().SetActive(false);
}

void GameMenu::ContinueGame() {
    CloseGameMenu();
    flow::VibrateShortly();
}

void GameMenu::QuitTheGame() {
    // Unsaved progress is left behind: the main menu starts from a fresh record.
    Provider::DestroyRecord();
    // The loading overlay goes up before the scene change is requested; a HUD without one still
    // quits.
    if (GameObject* hud = Hud())
        if (GameObject* loading = hud->FindChild("LOADING")) loading->SetActive(true);
    flow::VibrateShortly();
    // Time has to run again before the main menu loads, since the scale is global and not part of
    // the scene. With paused_ cleared, OnDisable has no pause left to undo.
    paused_ = false;
    Time::SetTimeScale(1);
    SceneManager::LoadScene("MainMenu");
}

// Finds the window below the HUD by path, picks the component whose registered type name equals
// `component`, and calls `operation` on it through the registry. This file therefore needs no
// header for the windows, but the strings must match their registered names exactly.
void GameMenu::OpenWindow(const char* path, const char* component, const char* operation) {
    GameObject* hud = Hud();
    GameObject* w = hud ? hud->FindChild(path) : nullptr;
    Component* c = nullptr;
    if (w)
        for (auto& comp : w->components())
            if (const TypeInfo* type = Registry::Get().Find(std::type_index(typeid(*comp)));
                type && type->name == component)
                c = comp.get();
    std::string result, error;
    // A missing HUD, window or component ends here with `error` still empty, so the path is logged
    // instead. Returning early keeps the menu open and the game paused.
    if (!c || !Registry::Invoke(*c, operation, {}, result, error)) {
        Log::Warn("[GameMenu] the HUD has no {} window to open ({})", component,
                  error.empty() ? path : error);
        return;
    }
    CloseGameMenu();
}

void GameMenu::ButtonSaveGame() {
    OpenWindow("SaveGameWindow", "SaveGameWindow", "ShowWindow");
}

void GameMenu::ButtonLoadGame() {
    OpenWindow("LoadGameWindow", "LoadGameWindow", "ShowWindow");
}

void GameMenu::ButtonSettings() {
    OpenWindow("SettingsWindow", "GameSettings", "ShowWindow");
}

void GameMenu::ButtonAchievements() {
    OpenWindow("AchievementsWindow", "AchievementsWindow", "ShowWindow");
}

void GameMenu::ButtonEditInterface() {
    // Only the layout with free buttons can be rearranged; the default layout is the one the player
    // sees when the preference is unset.
    bool classic = Prefs::GetString("InterfaceStyle", "Ashvale") == "Classic";
    GameObject* hud = Hud();
    GameObject* editor = hud ? hud->FindChild("EDIT_INTERFACE_WINDOW") : nullptr;
    // Both refusals show the same warning and leave the menu open. OnEnable hides the warning
    // again on the next opening.
    if (!classic || !editor) {
        if (GameObject* w = gameObject().FindChild("WarningWindow")) w->SetActive(true);
        return;
    }
    if (auto* screen = editor->GetComponent<EditInterfaceScreen>()) screen->ShowScreen();
    CloseGameMenu();
}

// Falls back to English without a language engine and for languages that have no case here.
std::string GameMenu::ConfirmQuestion() {
    LanguageEngine* le = LanguageEngine::InstanceOrNull();
    switch (le ? le->language : LanguageEngine::Language::english) {
        case LanguageEngine::Language::russian:
            return "Вы действительно хотите выйти в меню?";
        case LanguageEngine::Language::german:
            return "Möchtest du wirklich zum Menü gehen?";
        case LanguageEngine::Language::french:
            return "Voulez-vous vraiment aller au menu ?";
        case LanguageEngine::Language::korean:
            return "정말 메뉴로 나가시겠습니까?";
        default:
            return "Do you really want to go to the menu?";
    }
}

// Prepares the confirmation before showing it: question, button state and listener are set on each
// call, so nothing from an earlier use carries over.
void GameMenu::ButtonInMenu() {
    if (Text* t = confirmText.get()) t->SetText(ConfirmQuestion());
    if (Button* b = confirmButton.get()) {
        b->SetInteractable(true);
        if (GameObject* timer = b->gameObject().FindChild("TimerText")) timer->SetActive(false);
        // However often the panel opens, the button leaves exactly once.
        b->onClick.RemoveAllListeners();
        // The listener captures this menu by raw pointer, so it must not be invoked after the menu
        // is destroyed.
        b->onClick.AddListener([this] { QuitTheGame(); });
    }
    if (GameObject* c = confirmPanel.get()) {
        if (GameObject* wait = c->FindChild("ButtonNoWantWait")) wait->SetActive(false);
        c->SetActive(true);
    }
    flow::VibrateShortly();
}

// The value is clamped to 0..1 before it is stored, so 1.4 is remembered as 1. It is saved even
// when no render settings are current; only the immediate change of light is skipped then.
void GameMenu::SetBrightness(float value) {
    value = std::clamp(value, 0.f, 1.f);
    Prefs::SetFloat("GameBrightness", value);
    if (RenderSettings* rs = RenderSettings::Current()) rs->ambientColor = LevelEngine::AmbientFor(value);
}

// The quoted names are what lookups by name match, so changing one breaks whatever refers to it,
// even though the code still compiles.
ASH_REGISTER(GameMenu, Component) {
    t.Field("confirmPanel", &GameMenu::confirmPanel);
    t.Field("confirmButton", &GameMenu::confirmButton);
    t.Field("confirmText", &GameMenu::confirmText);
    t.Field("pingText", &GameMenu::pingText);
    t.Field("systemTimeText", &GameMenu::systemTimeText);
    t.Field("batteryText", &GameMenu::batteryText);
    t.Method("CloseGameMenu", &GameMenu::CloseGameMenu);
    t.Method("ContinueGame", &GameMenu::ContinueGame);
    t.Method("QuitTheGame", &GameMenu::QuitTheGame);
    t.Method("ButtonSaveGame", &GameMenu::ButtonSaveGame);
    t.Method("ButtonLoadGame", &GameMenu::ButtonLoadGame);
    t.Method("ButtonSettings", &GameMenu::ButtonSettings);
    t.Method("ButtonAchievements", &GameMenu::ButtonAchievements);
    t.Method("ButtonEditInterface", &GameMenu::ButtonEditInterface);
    t.Method("ButtonInMenu", &GameMenu::ButtonInMenu);
    t.Method("SetBrightness", &GameMenu::SetBrightness);
}

}  // namespace ash
