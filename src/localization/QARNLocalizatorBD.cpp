/*
 * Reads the language table from a JSON file and answers lookups by id and by key. Load resolves
 * the path, looks in the shared cache, and only on a miss reads and parses the file into a Table,
 * which is then shared by every object naming that path. The Find methods read the held table and
 * do not load it, so Load must come first; before that they return null. Once built, a Table is
 * constant, so sharing it needs no copies.
 */
#include "localization/QARNLocalizatorBD.h"

#include "platform/core/Engine.h"
#include "platform/core/Files.h"
#include "platform/core/Log.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace ash {

namespace {

// is_transparent, together with std::equal_to<>, lets byKey.find take a string_view without
// building a std::string. Both types hash equally for the same characters, so the lookup finds
// keys stored as strings.
struct StringHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

std::string ResolvePath(const std::string& file) {
    if (!file.empty() && file.front() == '/') return file;
    Engine* e = Engine::Current();
    // The engine's assets folder wins; the folder set at build time serves when no engine runs or
    // its folder is empty.
    std::string assets = e && !e->assetsDir().empty() ? e->assetsDir() : std::string(ASH_SOURCE_ASSETS_DIR);
    return files::Join(assets, file);
}

}  // namespace

// The maps hold positions in records, not copies, so records must not be reordered or shortened
// after construction.
struct QARNLocalizatorBD::Table {
    std::vector<QARNLocalizatorBDitem> records;
    std::unordered_map<int32_t, uint32_t> byId;
    std::unordered_map<std::string, uint32_t, StringHash, std::equal_to<>> byKey;
    int32_t recordID = 0;
    bool failed = false;

    Table(std::vector<QARNLocalizatorBDitem> r, int32_t nextId, bool f = false)
        : records(std::move(r)), failed(f) {
        // Starting at -1 makes the next free id 0 for an empty table. Ids 3 and 7 give 8, unless
        // the file names a recordID of zero or more, which is used as it stands.
        int32_t maxId = -1;
        for (uint32_t i = 0; i < records.size(); ++i) {
            byId.try_emplace(records[i].id, i);  // keeps the first
            byKey.try_emplace(records[i].key, i);
            maxId = std::max(maxId, records[i].id);
        }
        recordID = nextId >= 0 ? nextId : maxId + 1;
    }
};

namespace {

// bd() returns a reference, so an unloaded table needs an empty list that outlives the call.
const std::vector<QARNLocalizatorBDitem>& NoRecords() {
    static const std::vector<QARNLocalizatorBDitem> none;
    return none;
}

}  // namespace

std::map<std::string, std::shared_ptr<const QARNLocalizatorBD::Table>, std::less<>>&
QARNLocalizatorBD::Cache() {
    static std::map<std::string, std::shared_ptr<const Table>, std::less<>> cache;
    return cache;
}

QARNLocalizatorBD QARNLocalizatorBD::FromRecords(std::vector<QARNLocalizatorBDitem> records,
                                                 int32_t recordID) {
    QARNLocalizatorBD bd("");
    // With table_ already set, Load returns before it looks at the empty path.
    bd.table_ = std::make_shared<const Table>(std::move(records), recordID);
    return bd;
}

void QARNLocalizatorBD::SetFile(std::string file) {
    file_ = std::move(file);
    // Dropping the held table makes the next Load use the new path; until then lookups find
    // nothing.
    table_.reset();
}

bool QARNLocalizatorBD::Load() {
    if (table_) return !table_->failed;
    std::string path = ResolvePath(file_);
    auto& cache = Cache();
    if (auto it = cache.find(path); it != cache.end()) {
        table_ = it->second;
        return !table_->failed;
    }

    std::vector<QARNLocalizatorBDitem> records;
    // Stays -1 when the file gives no recordID, which tells Table to derive it from the largest
    // id.
    int32_t recordID = -1;
    std::vector<std::string> errors;
    bool failed = true;
    auto text = files::ReadAll(path);
    if (!text) {
        Log::Error("Language table '{}' cannot be read", path);
    } else if (!Parse(*text, records, recordID, errors)) {
        // A text that is not a table reports only its last error. In a valid table each skipped
        // record or ignored language gets its own line below.
        Log::Error("Language table '{}': {}", path, errors.empty() ? "not a table" : errors.back());
        records.clear();
    } else {
        failed = false;
        for (auto& e : errors) Log::Error("Language table '{}': {}", path, e);
    }
    // A failed load is cached as an empty table too, so the file is neither read nor logged again
    // for this path until ClearCache.
    table_ = cache[path] = std::make_shared<const Table>(std::move(records), recordID, failed);
    return !failed;
}

const std::vector<QARNLocalizatorBDitem>& QARNLocalizatorBD::bd() const {
    return table_ ? table_->records : NoRecords();
}

int32_t QARNLocalizatorBD::recordID() const {
    return table_ ? table_->recordID : 0;
}

const QARNLocalizatorBDitem* QARNLocalizatorBD::FindById(int32_t id) const {
    if (!table_) return nullptr;
    auto it = table_->byId.find(id);
    return it == table_->byId.end() ? nullptr : &table_->records[it->second];
}

const QARNLocalizatorBDitem* QARNLocalizatorBD::FindByKey(std::string_view key) const {
    if (!table_) return nullptr;
    auto it = table_->byKey.find(key);
    return it == table_->byKey.end() ? nullptr : &table_->records[it->second];
}

bool QARNLocalizatorBD::Parse(std::string_view json, std::vector<QARNLocalizatorBDitem>& records,
                              int32_t& recordID, std::vector<std::string>& errors) {
    // The false argument turns off exceptions: bad JSON comes back as a discarded value, tested on
    // the next line.
    nlohmann::json doc = nlohmann::json::parse(json, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        errors.push_back("not a JSON object");
        return false;
    }
    auto rs = doc.find("records");
    if (rs == doc.end() || !rs->is_array()) {
        errors.push_back("no \"records\" list");
        return false;
    }
    if (auto n = doc.find("recordID"); n != doc.end() && n->is_number_integer()) recordID = n->get<int32_t>();

    records.clear();
    records.reserve(rs->size());
    for (size_t i = 0; i < rs->size(); ++i) {
        const auto& r = (*rs)[i];
        std::string where = "record " + std::to_string(i);
        // A value that is not an object gets an end iterator here, and the next test rejects it
        // before using that iterator.
        auto id = r.is_object() ? r.find("id") : r.end();
        if (!r.is_object() || id == r.end() || !id->is_number_integer()) {
            errors.push_back(where + ": no integer \"id\"; skipped");
            continue;
        }
        QARNLocalizatorBDitem item;
        item.id = id->get<int32_t>();
        where = "id " + std::to_string(item.id);
        // A missing key is accepted and leaves the key empty; only a key of another type drops the
        // record.
        if (auto k = r.find("key"); k != r.end()) {
            if (!k->is_string()) {
                errors.push_back(where + ": \"key\" is not a text; skipped");
                continue;
            }
            item.key = k->get<std::string>();
        }
        if (auto o = r.find("openInEditor"); o != r.end() && o->is_boolean())
            item.openInEditor = o->get<bool>();
        bool ok = true;
        if (auto t = r.find("texts"); t != r.end()) {
            if (!t->is_object()) {
                errors.push_back(where + ": \"texts\" is not an object; skipped");
                continue;
            }
            for (auto& [name, value] : t->items()) {
                auto lang = localization::LanguageFromName(name);
                if (!lang) {
                    errors.push_back(where + ": unknown language '" + name + "' ignored");
                } else if (!value.is_string()) {
                    errors.push_back(where + ": the " + name + " text is not a text; skipped");
                    // One value of the wrong type drops the whole record, while an unknown
                    // language name loses only that entry.
                    ok = false;
                    break;
                } else {
                    item.Text(*lang) = value.get<std::string>();
                }
            }
        }
        if (ok) records.push_back(std::move(item));
    }
    // True even if every record was skipped: the file counts as a table once it has a "records"
    // list.
    return true;
}

void QARNLocalizatorBD::ClearCache() {
    // Objects that already hold a table keep it through their shared_ptr; only a Load without a
    // held table reads the file again.
    Cache().clear();
}

}  // namespace ash
