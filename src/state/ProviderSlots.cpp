// Provider's save slots: writing both copies, the two load phases, summaries and repair.
#include "platform/content/SceneManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Files.h"
#include "platform/core/Log.h"
#include "state/Provider.h"
#include "state/RecordHandlers.h"
#include "state/SaveFile.h"
#include "state/SaveRecord.h"
#include "state/StateHooks.h"

#include <pugixml.hpp>

#include <chrono>
#include <ctime>
#include <optional>

namespace ash {
namespace {

// With kSlotCount at 4, slots 0 to 3 pass. The lower bound matters because
// GetLastWriteSlotForContinue() answers -1 when it finds no file.
bool ValidSlot(int32_t slot) {
    return slot >= 0 && slot < Provider::kSlotCount;
}

// Fills text only on success and error only on failure. LoadGame() uses this lighter check alone,
// since ApplySaveText() reports its own errors.
bool ReadCopy(const std::string& path, std::string& text, std::string& error) {
    error.clear();
    auto data = files::ReadAll(path);
    if (!data) {
        error = "cannot be read";
        return false;
    }
    if (save::CountLines(*data) < 2) {
        error = "is cut short (fewer than two lines)";
        return false;
    }
    text = std::move(*data);
    return true;
}

// A copy is usable when it is whole: more than one line and every required attribute readable.
bool ReadableCopy(const std::string& path, std::string& text, std::string& error) {
    // The order matters: the validation needs the text that ReadCopy() fills, and error tells of
    // the first stage that failed.
    return ReadCopy(path, text, error) && save::ValidateSaveText(text, error);
}

std::string FormatWriteTime(const std::string& path) {
    auto t = files::LastWriteTime(path);
    if (!t) return {};
    // The file clock may count from another starting point than the system clock, so the time is
    // converted before it becomes a time_t.
    auto sys = std::chrono::file_clock::to_sys(*t);
    std::time_t tt =
        std::chrono::system_clock::to_time_t(std::chrono::time_point_cast<std::chrono::seconds>(sys));
    std::tm local{};
    localtime_r(&tt, &local);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M:%S", &local);
    return buf;
}

// Prefers the loading screen when the scene has one; otherwise the scene is loaded directly.
void StartSceneLoad(const std::string& scene) {
    if (SceneLoadScreen* screen = FindObjectOfType<SceneLoadScreen>())
        screen->StartLoading(scene, true);
    else
        SceneManager::LoadScene(scene);
}

}  // namespace

Signal<const SaveFailure&>& Provider::SaveFailed() {
    // One signal shared by all records, so listeners stay connected when the record is destroyed
    // and a fresh one takes over.
    static Signal<const SaveFailure&> signal;
    return signal;
}

bool Provider::SaveGame(int32_t slot) {
    if (!ValidSlot(slot)) {
        Log::Error("[Provider] SaveGame: there is no slot {}", slot);
        return false;
    }
    // Built once, before any file is touched, so both copies get the same text.
    std::string text = save::BuildSaveText(*this);
    // Main copy first: while it is being replaced the reserve still holds the previous save whole.
    // When the main copy cannot be written the reserve is left alone, so both keep the last good save.
    std::string path = SlotPath(slot, false), error;
    if (!files::WriteAtomic(path, text, &error)) {
        Log::Error("[Provider] slot {} was not saved: cannot write '{}': {}", slot, path, error);
        SaveFailed().Emit(SaveFailure{slot, path, error});
        return false;
    }
    // The save is made once the main copy is whole; a reserve that lags behind is repaired later.
    std::string reserve = SlotPath(slot, true);
    if (!files::WriteAtomic(reserve, text, &error))
        Log::Warn("[Provider] slot {}: the reserve copy '{}' was not updated: {}", slot, reserve, error);
    // Only manual slots outside the hub show the notice; a checkpoint save to slot 0 does not.
    if (slot != 0 && gameType != GameType::Hub)
        if (GameObject* notice = save::FindObjectNamed("SaveNotification")) notice->SetActive(true);
    return true;
}

void Provider::LoadGame(int32_t slot, bool fromReserve) {
    if (!ValidSlot(slot)) {
        Log::Error("[Provider] LoadGame: there is no slot {}", slot);
        return;
    }
    // Fixed before ApplySaveText() gets the record, so the branch below doesn't depend on changes
    // to loadProcess in between.
    const save::LoadPhase phase =
        loadProcess ? save::LoadPhase::LevelObjects : save::LoadPhase::SceneAndState;
    // The asked-for copy first, then the other one; a copy that does not read whole changes nothing.
    std::string failures;
    save::LoadOutcome outcome;
    // With fromReserve true the order is reserve, main; with false it is main, reserve. The first
    // copy that applies ends the loop.
    for (bool reserve : {fromReserve, !fromReserve}) {
        std::string path = SlotPath(slot, reserve), text, error;
        if (ReadCopy(path, text, error)) {
            outcome = save::ApplySaveText(*this, text, phase);
            if (outcome.applied) break;
            error = outcome.error;
        }
        // Gathers one entry for each failed copy, so after a success a non-empty text means that
        // the second copy was used.
        failures += fmt::format("{}'{}' {}", failures.empty() ? "" : "; ", path, error);
    }
    if (!outcome.applied)
        Log::Error("[Provider] slot {} was not loaded: {}", slot, failures);
    else if (!failures.empty())
        Log::Warn("[Provider] slot {} was loaded from its other copy: {}", slot, failures);

    // The first phase ends here, with the new scene requested; the level's objects are handled by
    // a second call made while loadProcess is set.
    if (phase == save::LoadPhase::SceneAndState) {
        if (outcome.applied) loadSlot = slot;
        if (!outcome.sceneToLoad.empty()) StartSceneLoad(outcome.sceneToLoad);
        return;
    }
    // Cleared even when the load failed, so the next call starts with the first phase again. The
    // overlay below is also hidden either way, or it would stay over the game.
    loadProcess = false;
    if (outcome.applied && !loadColors.empty())
        if (SavedFogLayer* fog = save::FindFirstInScene<SavedFogLayer>()) fog->RestoreFogColors(loadColors);
    if (GameObject* overlay = save::FindObjectNamed("LOADING")) overlay->SetActive(false);
}

bool Provider::CheckExistSaveFile(int32_t slot) {
    // Only the main file counts: a slot with nothing but a reserve is taken as empty.
    return ValidSlot(slot) && files::Exists(SlotPath(slot, false));
}

bool Provider::GameHaveSaveFiles() {
    for (int32_t s = 0; s < kSlotCount; ++s)
        if (CheckExistSaveFile(s)) return true;
    return false;
}

bool Provider::CheckSaveFileIsNotBroken(int32_t slot) {
    if (!ValidSlot(slot)) return false;
    std::string text, error;
    return ReadableCopy(SlotPath(slot, false), text, error);
}

// A slot out of range or an unreadable copy gives a default summary. containSave isn't set here;
// GetLoadSlotsData() does that.
LoadSlotData Provider::GetSlotData(int32_t slot, bool fromReserve) {
    LoadSlotData d;
    if (!ValidSlot(slot)) return d;
    std::string path = SlotPath(slot, fromReserve), text, error;
    if (!ReadableCopy(path, text, error)) {
        Log::Warn("[Provider] no summary for slot {}: '{}' {}", slot, path, error);
        return d;
    }
    pugi::xml_document doc;
    // The parse result isn't tested because ReadableCopy() has already validated this same text.
    doc.load_buffer(text.data(), text.size());
    pugi::xml_node root = doc.document_element();
    auto vitals = [&](const pugi::xml_node& e) {
        save::ParseFloat(e.attribute("Health").value(), d.hp);
        // The summary holds a tenth of the saved energy: 50 becomes 5. energy is read only when
        // the parse succeeded.
        if (float energy; save::ParseFloat(e.attribute("Energy").value(), energy)) d.mp = energy / 10;
        save::ParseFloat(e.attribute("Armor").value(), d.armor);
    };
    if (pugi::xml_node p = root.child("Provider")) vitals(p);
    if (pugi::xml_node l = root.child("Level")) {
        d.sceneName = l.attribute("LevelName").value();
        d.levelName = GetLocalizationLevelName(d.sceneName);
        pugi::xml_attribute title = l.attribute("LevelTitle");
        // A file without the attribute gives "none", while an attribute that is present but empty
        // gives an empty title.
        d.levelTitle = title ? title.value() : "none";
    }
    // Read after "Provider" on purpose of order: where both elements give a value, the one from
    // "Player" stays.
    if (pugi::xml_node pl = root.child("Player")) vitals(pl);
    d.saveData = FormatWriteTime(path);
    return d;
}

std::vector<LoadSlotData> Provider::GetLoadSlotsData() {
    // Sized up front, so the index is the slot number and an empty slot keeps its place.
    std::vector<LoadSlotData> out(kSlotCount);
    for (int32_t s = 0; s < kSlotCount; ++s) {
        if (!CheckExistSaveFile(s)) continue;
        out[static_cast<size_t>(s)] = GetSlotData(s, !CheckSaveFileIsNotBroken(s));
        // Set after the summary, because the assignment above replaces the whole entry.
        out[static_cast<size_t>(s)].containSave = true;
    }
    return out;
}

int32_t Provider::GetLastWriteSlotForContinue() {
    std::optional<LoadSlotWithDate> best;
    for (int32_t s = 0; s < kSlotCount; ++s) {
        auto t = files::LastWriteTime(SlotPath(s, false));
        if (!t) continue;
        // The strict comparison lets the lower slot win when two files have the same time. Slots
        // without a main file were skipped above.
        if (!best || *t > best->date) best = LoadSlotWithDate{s, *t};
    }
    return best ? best->slotIndex : -1;
}

bool Provider::RepairSlot(int32_t slot, std::string& why) {
    why.clear();
    if (!ValidSlot(slot)) {
        why = fmt::format("there is no slot {}", slot);
        return false;
    }
    std::string main = SlotPath(slot, false), reserve = SlotPath(slot, true), text, error;
    // Never give up a readable copy for an unreadable one.
    std::string target;
    // text ends up holding the readable copy, ready to be written to the other path.
    if (ReadableCopy(reserve, text, error)) {
        target = main;
    } else if (std::string reserveError = error; ReadableCopy(main, text, error)) {
        target = reserve;
    } else {
        why = fmt::format("neither copy is readable (reserve {}, main {})", reserveError, error);
        Log::Warn("[Provider] slot {} cannot be repaired: {}", slot, why);
        return false;
    }
    if (!files::WriteAtomic(target, text, &error)) {
        why = fmt::format("cannot write '{}': {}", target, error);
        Log::Warn("[Provider] repair of slot {}: {}", slot, why);
        return false;
    }
    return true;
}

// For callers that need only the result; the reason is dropped here, though failures with a
// readable or unreadable copy are still logged.
bool Provider::RepairSlot(int32_t slot) {
    std::string why;
    return RepairSlot(slot, why);
}

}  // namespace ash
