/*
 * Fills the slot buttons from the saves' summaries and writes the running game into the slot the
 * player picks. A slot without a save is written at once; for one that holds a save, SaveGame only
 * notes its number in overwriteSlot and opens the question, and the write then happens in Confirm
 * or is dropped by CancelOverwrite. After a press the window closes only when the written file has
 * passed the game state's checks.
 */
#include "state/SaveGameWindow.h"

#include "flow/Vibration.h"
#include "hud/UI.h"
#include "platform/audio/Audio.h"
#include "platform/core/Files.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/NumberFormat.h"
#include "platform/core/Registry.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Selectable.h"
#include "state/Provider.h"
#include "platform/core/FieldTraitsJson.h"

namespace ash {

namespace slots {

// An empty title counts like "none", so the slot still gets a name to show.
std::string GetLevelTitle(const LoadSlotData& d) {
    return d.levelTitle == "none" || d.levelTitle.empty() ? d.levelName : d.levelTitle;
}

namespace {
// The path is looked up inside child 1, the summary block. A missing block, object or Text ends in
// the same warning, and the other texts are still filled.
void SetText(GameObject& button, const char* path, const std::string& text) {
    GameObject* block = button.GetChild(1);
    GameObject* g = block ? block->FindChild(path) : nullptr;
    if (Text* t = g ? g->GetComponent<Text>() : nullptr)
        t->SetText(text);
    else
        Log::Warn("[SaveWindow] {} has no text '{}'", button.Path(), path);
}
}  // namespace

// Both blocks are switched each time, because the same button is filled again at every showing.
// For an empty slot the old texts simply stay in the hidden summary.
void FillSlotButton(GameObject& button, const LoadSlotData& d) {
    GameObject* summary = button.GetChild(1);
    GameObject* empty = button.GetChild(2);
    if (summary) summary->SetActive(d.containSave);
    if (empty) empty->SetActive(!d.containSave);
    if (!d.containSave) return;
    SetText(button, "Info/Name", GetLevelTitle(d));
    SetText(button, "Info/Date", d.saveData);
    // Health and armour are shown whole, cut rather than rounded; energy keeps its tenths.
    SetText(button, "Info/HealthSegment/Count", std::to_string(static_cast<int>(d.hp)));
    SetText(button, "Info/ArmorSegment/Count", std::to_string(static_cast<int>(d.armor)));
    SetText(button, "Info/EnergySegment/Count", NumberFormat::Format(d.mp));
}

std::vector<LoadSlotData> ReadSummaries() {
    if (Provider* p = Provider::Instance()) return p->GetLoadSlotsData();
    return std::vector<LoadSlotData>(Provider::kSlotCount);
}

}  // namespace slots

// datas is indexed by slot but buttons from zero, so buttons[0] shows datas[1], and datas[0] gets
// no button here. Null buttons and those past the last summary are left as they are.
void SaveGameWindow::Fill() {
    datas = slots::ReadSummaries();
    for (size_t k = 0; k < buttons.size(); ++k) {
        Button* b = buttons[k].get();
        if (!b || k + 1 >= datas.size()) continue;
        slots::FillSlotButton(b->gameObject(), datas[k + 1]);
        b->SetInteractable(true);
    }
}

void SaveGameWindow::ShowWindow() {
    Fill();
    overwriteSlot = -1;
    if (GameObject* c = confirmWindow.get()) c->SetActive(false);
    gameObject().SetActive(true);
    if (UI* ui = UI::InstanceOrNull(); ui && ui->menuButtonSound)
        if (auto* a = ui->GetComponent<AudioSource>()) a->PlayOneShot(ui->menuButtonSound);
    flow::VibrateShortly();
}

void SaveGameWindow::HideWindow() {
    if (GameObject* c = confirmWindow.get()) c->SetActive(false);
    overwriteSlot = -1;
    gameObject().SetActive(false);
    flow::VibrateShortly();
}

// Takes the slot number, not the button index, and answers from datas as last filled; while that
// is empty, every slot gives an empty text.
std::string SaveGameWindow::GetLevelTitle(int32_t slot) const {
    if (slot < 0 || static_cast<size_t>(slot) >= datas.size()) return {};
    return slots::GetLevelTitle(datas[static_cast<size_t>(slot)]);
}

// Whether the HUD wrote is judged by the file's time before and after the call; no time before and
// one after counts as a change too. If it changed, the broken-file check alone gives the result.
// Otherwise the game state saves directly, and the file must then exist and pass the same check.
bool SaveGameWindow::Write(int32_t slot, bool throughHud) {
    Provider* p = Provider::Instance();
    if (!p) return false;
    if (UI* ui = throughHud ? UI::InstanceOrNull() : nullptr) {
        auto before = files::LastWriteTime(p->SlotPath(slot, false));
        ui->ButtonSaveGame(slot);
        auto after = files::LastWriteTime(p->SlotPath(slot, false));
        if (after && after != before) return p->CheckSaveFileIsNotBroken(slot);
        Log::Warn("[SaveGameWindow] the HUD did not write slot {}; saving through the game state", slot);
    }
    p->SaveGame(slot);
    return p->CheckExistSaveFile(slot) && p->CheckSaveFileIsNotBroken(slot);
}

void SaveGameWindow::SaveGame(int32_t slot) {
    if (slot < 1 || slot > 3) {
        Log::Warn("[SaveGameWindow] slot {} is not a manual slot", slot);
        return;
    }
    Provider* p = Provider::Instance();
    if (!p) return;
    if (p->CheckExistSaveFile(slot)) {
        overwriteSlot = slot;
        if (GameObject* c = confirmWindow.get()) c->SetActive(true);
        flow::VibrateShortly();
        return;
    }
    if (Write(slot, false))
        HideWindow();
    else
        Log::Error("[SaveGameWindow] slot {} was not saved", slot);
}

// The waiting number is taken out first, so a second press finds -1 and ends in the warning
// instead of writing again.
void SaveGameWindow::Confirm() {
    int32_t slot = overwriteSlot;
    overwriteSlot = -1;
    if (GameObject* c = confirmWindow.get()) c->SetActive(false);
    if (slot < 1 || slot > 3) {
        Log::Warn("[SaveGameWindow] nothing waits to be overwritten");
        return;
    }
    if (!Write(slot, true)) {
        // The window stays open: closing it would tell the player the game was saved.
        Log::Error("[SaveGameWindow] slot {} was not saved", slot);
        // Reads the summaries again, as the failed attempt may have changed the slot's file.
        Fill();
        return;
    }
    HideWindow();
}

// Drops only the question; the save window stays open for another choice.
void SaveGameWindow::CancelOverwrite() {
    overwriteSlot = -1;
    if (GameObject* c = confirmWindow.get()) c->SetActive(false);
    flow::VibrateShortly();
}

ASH_REGISTER(SaveGameWindow, Component) {
    t.Field("buttons", &SaveGameWindow::buttons);
    t.Field("confirmWindow", &SaveGameWindow::confirmWindow);
    t.Field("datas", &SaveGameWindow::datas, kRuntime);
    t.Field("overwriteSlot", &SaveGameWindow::overwriteSlot, kRuntime);
    t.Method("ShowWindow", &SaveGameWindow::ShowWindow);
    t.Method("HideWindow", &SaveGameWindow::HideWindow);
    t.Method("SaveGame", &SaveGameWindow::SaveGame);
    t.Method("Confirm", &SaveGameWindow::Confirm);
    t.Method("CancelOverwrite", &SaveGameWindow::CancelOverwrite);
    t.Method("GetLevelTitle", &SaveGameWindow::GetLevelTitle);
}

}  // namespace ash
