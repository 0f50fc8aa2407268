// Provider's scenario progress files: one small document per scenario level.
#include "platform/core/Files.h"
#include "platform/core/Log.h"
#include "state/Provider.h"
#include "state/SaveRecord.h"

#include <pugixml.hpp>

namespace ash {
namespace {

// Prefixes of the attribute names, as in "EasyComplete". The position is also the index into the
// record's lists, for saving and loading alike: index 1 holds the Medium values. Renaming an entry
// would make existing files fail to load, since each attribute is required.
constexpr const char* kDifficulties[] = {"Easy", "Medium", "Hard"};

// A list shorter than three entries is written out with false or 0, so the file still has every
// attribute the loader requires.
template <class T>
T Entry(const std::vector<T>& list, size_t i) {
    return i < list.size() ? list[i] : T{};
}

}  // namespace

// Writes what scenarioLoadDatas holds for the scene, so the record must be up to date before the
// call. The first record with that name is used.
void Provider::SaveScenarioProgress(const std::string& sceneName) {
    if (!_pathsReady) ComputePaths();
    std::string fileName = sceneName + ".save";
    // The scene name becomes part of a path, so it is checked before anything on disk is touched.
    if (!files::IsSafeFileName(fileName)) {
        Log::Error("[Provider] \"{}\" is not a scenario name; no progress written", sceneName);
        return;
    }
    const ScenarioLevelLoadData* record = nullptr;
    for (const auto& d : scenarioLoadDatas)
        if (d.sceneName == sceneName) {
            record = &d;
            break;
        }
    if (!record) {
        Log::Error("[Provider] no progress of scenario \"{}\" to write", sceneName);
        return;
    }
    if (!files::CreateDirectories(scenariosSavesFolderPath)) return;

    pugi::xml_document doc;
    save::RecordWriter w(doc.append_child("ScenarioProgress").append_child("Data"));
    w.Text("SceneName", record->sceneName);
    for (size_t i = 0; i < 3; ++i) {
        std::string p = kDifficulties[i];
        w.Bool((p + "Complete").c_str(), Entry(record->completes, i));
        w.Int((p + "Enemies").c_str(), Entry(record->enemiesKilles, i));
        w.Int((p + "Credits").c_str(), Entry(record->credits, i));
        w.Int((p + "ZSigils").c_str(), Entry(record->zSigils, i));
        w.Int((p + "Secrets").c_str(), Entry(record->secrets, i));
    }
    std::string path = files::Join(scenariosSavesFolderPath, fileName), error;
    if (!files::WriteAtomic(path, save::ToText(doc), &error)) {
        Log::Error("[Provider] cannot write '{}': {}", path, error);
        // Only a failed write is announced to listeners; the earlier exits do not emit.
        SaveFailed().Emit(SaveFailure{-1, path, error});
    }
}

// Each file stands alone: one that cannot be read is logged and skipped, and the others still
// load.
void Provider::LoadScenariosData() {
    if (!_pathsReady) ComputePaths();
    if (!files::Exists(scenariosSavesFolderPath)) return;
    for (const std::string& path : files::List(scenariosSavesFolderPath, "*.save", true)) {
        if (!files::StaysInside(scenariosSavesFolderPath, path)) {
            Log::Error("[Provider] scenario progress '{}' leads out of the saves folder; skipped", path);
            continue;
        }
        auto text = files::ReadAll(path);
        pugi::xml_document doc;
        if (!text || !doc.load_buffer(text->data(), text->size())) {
            Log::Error("[Provider] scenario progress '{}' is not a whole document; skipped", path);
            continue;
        }
        ScenarioLevelLoadData record;
        // The reader keeps only a pointer to where, so the string has to live outside the loop.
        // error is shared by all reads of the file, which is why a single test after the loop is
        // enough.
        std::string error, where = path + ": Data";
        for (pugi::xml_node data : doc.document_element().children("Data")) {
            save::RecordReader r(data, where.c_str(), &error);
            r.Text("SceneName", record.sceneName);
            for (const char* p : kDifficulties) {
                std::string prefix = p;
                // The results of the reads are not tested here. After a failure these defaults are
                // still pushed, but the whole record is dropped below.
                bool complete = false;
                int32_t enemies = 0, credits = 0, zSigils = 0, secrets = 0;
                r.Bool((prefix + "Complete").c_str(), complete);
                r.Int((prefix + "Enemies").c_str(), enemies);
                r.Int((prefix + "Credits").c_str(), credits);
                r.Int((prefix + "ZSigils").c_str(), zSigils);
                r.Int((prefix + "Secrets").c_str(), secrets);
                record.completes.push_back(complete);
                record.enemiesKilles.push_back(enemies);
                record.credits.push_back(credits);
                record.zSigils.push_back(zSigils);
                record.secrets.push_back(secrets);
            }
        }
        if (!error.empty()) {
            Log::Error("[Provider] scenario progress skipped: {}", error);
            continue;
        }
        scenarioLoadDatas.push_back(std::move(record));
    }
}

}  // namespace ash
