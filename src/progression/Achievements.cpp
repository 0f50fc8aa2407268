/*
 * Keeps the achievement list, counts progress on it and stores that progress as XML in a main and
 * a reserve file. AddAchievementProgress changes the list in memory and starts a delay; Update
 * counts it down and then writes both copies, and OnDestroy writes them early if a save is still
 * waiting. LoadProgress takes the first copy that parses and changes the list only once the whole
 * text has been read. A duplicate component flags itself on waking, and its later callbacks do
 * nothing.
 */
#include "progression/Achievements.h"

#include "platform/core/Engine.h"
#include "platform/core/Files.h"
#include "platform/core/Log.h"
#include "platform/core/FieldTraitsJson.h"
#include "platform/core/Registry.h"
#include "progression/AchievementNotices.h"
#include "state/SaveRecord.h"

#include <pugixml.hpp>

#include <algorithm>

namespace ash {

// The signal is created on the first call and the same one is returned from then on, so those who
// connect and those who emit need no set-up order.
Signal<const Achievement&>& AchievementNotices::Unblocked() {
    static Signal<const Achievement&> s;
    return s;
}

void Achievements::OnAwakeInternal() {
    // One list for the whole run: a scene that brings its own copy (the main menu, entered again)
    // keeps the living one and its unsaved progress.
    if (Achievements* living = InstanceOrNull(); living && living != this) {
        // Set before Destroy because Awake, Update and OnDestroy may still be called on this
        // component, and they test the flag. Returning here also skips the base class's step,
        // which only the surviving list performs.
        _duplicate = true;
        Destroy(this);
        return;
    }
    SingleInstance::OnAwakeInternal();
}

void Achievements::Awake() {
    if (_duplicate) return;
    // Only a root object can outlive its scene; a list placed deeper lives as long as that scene.
    if (!gameObject().parent()) DontDestroyOnLoad(&gameObject());
    ComputePaths();
}

void Achievements::ComputePaths() {
    const std::string& base = Engine::Get().dataDir();
    savePath = files::Join(base, kMainFile);
    savePathReserv = files::Join(base, kReserveFile);
}

void Achievements::Update() {
    if (_duplicate || !_saveDelayProcess) return;
    // The frame that uses up the timer only subtracts; the write follows on the next Update. A
    // delay of 0 therefore also waits for the next Update.
    if (_saveDelayTimer > 0) {
        _saveDelayTimer -= Time::deltaTime();
        return;
    }
    FlushPendingSave();
}

void Achievements::OnDestroy() {
    // Quitting inside the delay would otherwise lose the last progress.
    if (_duplicate || !_saveDelayProcess) return;
    FlushPendingSave();
}

// Adds one step. An unknown ident is logged, and a completed entry is ignored without scheduling a
// save. Each accepted step restarts the timer with the latest caller's delay.
void Achievements::AddAchievementProgress(const std::string& ident, float saveDelay) {
    auto it = std::find_if(achievementsBD.begin(), achievementsBD.end(),
                           [&](const Achievement& a) { return a.ident == ident; });
    if (it == achievementsBD.end()) {
        Log::Warn("[Achievements] no achievement '{}'", ident);
        return;
    }
    if (it->complete) return;
    it->currProgress += 1;
    // With a target of 3, the third call completes the entry. The flag is set before the signal,
    // so listeners see a finished entry, and the early return above keeps the notice from being
    // repeated.
    if (it->currProgress >= it->targetProgress) {
        it->currProgress = it->targetProgress;
        it->complete = true;
        AchievementNotices::Unblocked().Emit(*it);
    }
    _saveDelayTimer = saveDelay;
    _saveDelayProcess = true;
}

// The copies are written one after the other, so while one is being replaced the other is not
// being touched.
void Achievements::FlushPendingSave() {
    SaveProgress();
    SaveProgressReserv();
    _saveDelayProcess = false;
}

int32_t Achievements::GetCompleteCount() const {
    return static_cast<int32_t>(std::count_if(achievementsBD.begin(), achievementsBD.end(),
                                              [](const Achievement& a) { return a.complete; }));
}

// The pointer refers into the vector and is valid only until the list is resized or replaced. An
// unknown ident gives null.
const Achievement* Achievements::Find(std::string_view ident) const {
    for (const Achievement& a : achievementsBD)
        if (a.ident == ident) return &a;
    return nullptr;
}

// Stores only the ident and the player's state; names, icons and targets stay in the authored list
// and can change without touching old files.
std::string Achievements::BuildProgressText() const {
    pugi::xml_document doc;
    pugi::xml_node root = doc.append_child("Achievements");
    for (const Achievement& a : achievementsBD) {
        save::RecordWriter w(root.append_child("Achievement"));
        w.Text("Ident", a.ident);
        w.Int("Progress", a.currProgress);
        w.Bool("Complete", a.complete);
    }
    return save::ToText(doc);
}

bool Achievements::WriteCopy(const std::string& path) {
    std::string error;
    if (files::WriteAtomic(path, BuildProgressText(), &error)) return true;
    Log::Error("[Achievements] cannot write '{}': {}", path, error);
    return false;
}

void Achievements::SaveProgress() {
    // The paths are still empty if this is called before Awake, as can happen through the
    // registered method.
    if (savePath.empty()) ComputePaths();
    if (WriteCopy(savePath)) Log::Info("[Ashvale] Achievements Progress Was Saved");
}

void Achievements::SaveProgressReserv() {
    if (savePathReserv.empty()) ComputePaths();
    WriteCopy(savePathReserv);
}

// Changes nothing in the list: it returns positions in achievementsBD with the values to put
// there, so the list must not be altered before they are applied. On failure it returns nothing
// and describes the reason in error.
std::optional<std::vector<Achievements::StagedEntry>> Achievements::ParseProgressText(
    std::string_view text, std::string& error) const {
    pugi::xml_document doc;
    pugi::xml_parse_result parsed = doc.load_buffer(text.data(), text.size());
    if (!parsed) {
        error = fmt::format("not well-formed XML at byte {}: {}", parsed.offset, parsed.description());
        return std::nullopt;
    }
    pugi::xml_node root = doc.document_element();
    if (std::string_view(root.name()) != "Achievements") {
        error = fmt::format("the root element is '{}', not 'Achievements'", root.name());
        return std::nullopt;
    }
    std::vector<StagedEntry> staged;
    long index = 0;
    for (pugi::xml_node e : root.children("Achievement")) {
        save::RecordReader r(e, "Achievement", &error, index++);
        std::string ident;
        int32_t progress = 0;
        bool complete = false;
        r.Text("Ident", ident);
        r.Int("Progress", progress);
        r.Bool("Complete", complete);
        // One bad entry rejects the whole text, which lets LoadProgress turn to the reserve
        // instead of applying half a file.
        if (!r.ok()) return std::nullopt;
        auto it = std::find_if(achievementsBD.begin(), achievementsBD.end(),
                               [&](const Achievement& a) { return a.ident == ident; });
        if (it == achievementsBD.end()) continue;  // dropped from the list since the file was written
        staged.push_back({static_cast<size_t>(it - achievementsBD.begin()), progress, complete});
    }
    return staged;
}

void Achievements::LoadProgress() {
    if (savePath.empty()) ComputePaths();
    // The list is ahead of the file while a save waits; write it first so nothing is rolled back.
    if (_saveDelayProcess) FlushPendingSave();
    if (!files::Exists(savePath)) {
        Log::Info("[Achievements] no progress file '{}': progress starts afresh", savePath);
        return;
    }
    std::optional<std::vector<StagedEntry>> staged;
    std::string failures;
    for (const std::string* path : {&savePath, &savePathReserv}) {
        // This wording stands only if the file cannot be read. It is cleared before parsing so
        // that the parser's own message replaces it.
        std::string error = "cannot be read";
        if (auto text = files::ReadAll(*path)) {
            error.clear();
            staged = ParseProgressText(*text, error);
        }
        if (staged) {
            if (path == &savePathReserv)
                Log::Warn("[Achievements] progress read from the reserve copy: {}", failures);
            break;
        }
        // Collects one reason per failed copy, parted by semicolons, for the warning or the final
        // error.
        failures += fmt::format("{}'{}' {}", failures.empty() ? "" : "; ", *path, error);
    }
    if (!staged) {
        Log::Error("[Achievements] progress was not loaded: {}", failures);
        return;
    }
    for (const StagedEntry& s : *staged) {
        Achievement& a = achievementsBD[s.index];
        // The target may have been lowered since the save: a stored 30 against a target of 20
        // becomes 20. The complete flag is taken as stored, and entries the file does not mention
        // keep their current values.
        a.currProgress = std::clamp(s.progress, 0, a.targetProgress);
        a.complete = s.complete;
    }
}

// The list is registered as ordinary data, while the paths and the pending-save state are marked
// kRuntime because they are worked out during the run.
ASH_REGISTER(Achievements, Component) {
    t.Field("achievementsBD", &Achievements::achievementsBD);
    t.Field("savePath", &Achievements::savePath, kRuntime);
    t.Field("savePathReserv", &Achievements::savePathReserv, kRuntime);
    t.Field("_saveDelayProcess", &Achievements::_saveDelayProcess, kRuntime);
    t.Field("_saveDelayTimer", &Achievements::_saveDelayTimer, kRuntime);
    t.Method("AddAchievementProgress", &Achievements::AddAchievementProgress);
    t.Method("LoadProgress", &Achievements::LoadProgress);
    t.Method("SaveProgress", &Achievements::SaveProgress);
    t.Method("SaveProgressReserv", &Achievements::SaveProgressReserv);
    t.Method("GetCompleteCount", &Achievements::GetCompleteCount);
}

}  // namespace ash
