/*
 * Lists the save slots in two windows and starts the load of a chosen one. Each window's Fill()
 * reads the summaries into datas, and later slot checks and titles use that snapshot, not the
 * disk, so it has to run before a slot is chosen. In LoadGameWindow a choice takes two steps:
 * ShowConfirmWindow() parks the slot in _loadSlot, then Confirm() takes it and passes it to the
 * HUD or, without one, to the Provider. MainMenuLoadGame has no such step and goes straight to the
 * Provider.
 */
#include "state/LoadGameWindow.h"

#include "flow/Vibration.h"
#include "hud/UI.h"
#include "platform/audio/Audio.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Registry.h"
#include "platform/device/Analytics.h"
#include "platform/ui/Selectable.h"
#include "state/MainMenuLoadGame.h"
#include "state/Provider.h"
#include "state/SaveGameWindow.h"
#include "platform/core/FieldTraitsJson.h"

namespace ash {

namespace {

// Both load windows: button k shows slot k and is usable only with a save in it.
void FillLoadButtons(const std::vector<Ref<Button>>& buttons, const std::vector<LoadSlotData>& datas) {
    // The shorter list sets the end, and an unset button is skipped without shifting the others,
    // so index and slot stay equal.
    for (size_t k = 0; k < buttons.size() && k < datas.size(); ++k)
        if (Button* b = buttons[k].get()) {
            slots::FillSlotButton(b->gameObject(), datas[k]);
            b->SetInteractable(datas[k].containSave);
        }
}

// The range tests come first because && stops early: -1 fails at once and is never turned into a
// huge index.
bool HoldsSave(const std::vector<LoadSlotData>& datas, int32_t slot) {
    return slot >= 0 && static_cast<size_t>(slot) < datas.size() &&
           datas[static_cast<size_t>(slot)].containSave;
}

// Asks only for a valid index, not for a save; a slot outside the list gives an empty title.
std::string TitleOf(const std::vector<LoadSlotData>& datas, int32_t slot) {
    if (slot < 0 || static_cast<size_t>(slot) >= datas.size()) return {};
    return slots::GetLevelTitle(datas[static_cast<size_t>(slot)]);
}

// A load as every caller makes it: the reserve copy when the main file is broken.
void LoadSlot(Provider& p, int32_t slot) {
    p.ThisIsNewGame = false;
    p.loadSlot = slot;
    // A broken main file turns into true here, so LoadGame() begins with the reserve.
    p.LoadGame(slot, !p.CheckSaveFileIsNotBroken(slot));
}

}  // namespace

// ---- LoadGameWindow -------------------------------------------------------------------------

void LoadGameWindow::Fill() {
    datas = slots::ReadSummaries();
    FillLoadButtons(buttons, datas);
}

void LoadGameWindow::ShowWindow() {
    // Read again at each opening, so a save made since the last one shows up.
    Fill();
    _loadSlot = -1;
    if (GameObject* c = confirmWindow.get()) c->SetActive(false);
    gameObject().SetActive(true);
    if (UI* ui = UI::InstanceOrNull(); ui && ui->menuButtonSound)
        if (auto* a = ui->GetComponent<AudioSource>()) a->PlayOneShot(ui->menuButtonSound);
    flow::VibrateShortly();
}

void LoadGameWindow::HideWindow() {
    if (GameObject* c = confirmWindow.get()) c->SetActive(false);
    _loadSlot = -1;
    gameObject().SetActive(false);
    flow::VibrateShortly();
}

void LoadGameWindow::ShowConfirmWindow(int32_t slot) {
    // An empty slot's button is disabled, but the method can also be called directly, so the slot
    // is checked again before it is parked.
    if (!HoldsSave(datas, slot)) {
        Log::Warn("[LoadGameWindow] slot {} holds no save", slot);
        return;
    }
    _loadSlot = slot;
    if (GameObject* c = confirmWindow.get()) c->SetActive(true);
    flow::VibrateShortly();
}

void LoadGameWindow::Confirm() {
    // Taken and cleared before anything else, so a second Confirm() finds -1 and starts no second
    // load.
    int32_t slot = _loadSlot;
    _loadSlot = -1;
    if (GameObject* c = confirmWindow.get()) c->SetActive(false);
    if (slot < 0) {
        Log::Warn("[LoadGameWindow] nothing waits to be loaded");
        return;
    }
    // Reported only while the death panel is visible, and before the load begins to change the
    // scene.
    if (GameObject* death = GameObject::Find("DeathPanel"); death && death->activeInHierarchy())
        Analytics::Report("death_window_action", "action", "load_from_slot");
    gameObject().SetActive(false);
    // Through the HUD's load button where there is a HUD; the same steps on the game state elsewhere.
    if (UI* ui = UI::InstanceOrNull())
        ui->ButtonLoadGame(slot);
    else if (Provider* p = Provider::Instance())
        LoadSlot(*p, slot);
}

void LoadGameWindow::CancelOverwrite() {
    _loadSlot = -1;
    if (GameObject* c = confirmWindow.get()) c->SetActive(false);
    flow::VibrateShortly();
}

std::string LoadGameWindow::GetLevelTitle(int32_t slot) const {
    return TitleOf(datas, slot);
}

// ---- MainMenuLoadGame -----------------------------------------------------------------------

void MainMenuLoadGame::Fill() {
    datas = slots::ReadSummaries();
    FillLoadButtons(loadButtons, datas);
}

void MainMenuLoadGame::LoadGame(int32_t slot) {
    // Judged by the last Fill(), which OnEnable() runs each time the panel is enabled.
    if (!HoldsSave(datas, slot)) {
        Log::Warn("[MainMenuLoadGame] slot {} holds no save", slot);
        return;
    }
    if (Provider* p = Provider::Instance()) LoadSlot(*p, slot);
}

void MainMenuLoadGame::HideWindow() {
    gameObject().SetActive(false);
    // "Main" is looked up under this panel's own parent; if either is absent, the panel just
    // closes.
    if (GameObject* menu = gameObject().parent())
        if (GameObject* main = menu->FindChild("Main")) main->SetActive(true);
    flow::VibrateShortly();
}

std::string MainMenuLoadGame::GetLevelTitle(int32_t slot) const {
    return TitleOf(datas, slot);
}

ASH_REGISTER(LoadGameWindow, Component) {
    t.Field("buttons", &LoadGameWindow::buttons);
    t.Field("confirmWindow", &LoadGameWindow::confirmWindow);
    // datas and _loadSlot are set afresh by ShowWindow(), hence marked as run-time state.
    t.Field("datas", &LoadGameWindow::datas, kRuntime);
    t.Field("_loadSlot", &LoadGameWindow::_loadSlot, kRuntime);
    t.Method("ShowWindow", &LoadGameWindow::ShowWindow);
    t.Method("HideWindow", &LoadGameWindow::HideWindow);
    t.Method("ShowConfirmWindow", &LoadGameWindow::ShowConfirmWindow);
    t.Method("Confirm", &LoadGameWindow::Confirm);
    t.Method("CancelOverwrite", &LoadGameWindow::CancelOverwrite);
    t.Method("GetLevelTitle", &LoadGameWindow::GetLevelTitle);
}

ASH_REGISTER(MainMenuLoadGame, Component) {
    t.Field("loadButtons", &MainMenuLoadGame::loadButtons);
    t.Field("datas", &MainMenuLoadGame::datas, kRuntime);
    t.Method("Fill", &MainMenuLoadGame::Fill);
    t.Method("LoadGame", &MainMenuLoadGame::LoadGame);
    t.Method("HideWindow", &MainMenuLoadGame::HideWindow);
    t.Method("GetLevelTitle", &MainMenuLoadGame::GetLevelTitle);
}

}  // namespace ash
