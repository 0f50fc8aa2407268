/*
 * Keeps typed preferences in memory and mirrors them to one XML file. Open reads the file into the
 * shared Store, the getters and setters work on that map alone, and Save writes the whole map back
 * when the dirty flag is set. Values keep their kind, which becomes the element name in the file.
 * Open must come before changes that should last, because without a path Save does nothing and
 * Open discards what was set.
 */
#include "platform/core/Prefs.h"

#include "platform/core/Files.h"
#include "platform/core/Log.h"
#include "platform/core/NumberFormat.h"

#include <pugixml.hpp>

#include <map>
#include <sstream>
#include <variant>

namespace ash {
namespace {

using PrefValue = std::variant<int, float, std::string>;

struct Store {
    std::string path;
    // The transparent comparator lets find take a string_view without building a string; the
    // ordering also writes the file sorted by key.
    std::map<std::string, PrefValue, std::less<>> values;
    bool dirty = false;
};

Store& S() {
    static Store s;
    return s;
}

void Load(Store& s) {
    // Cleared before reading, so a missing or unreadable file leaves an empty store and the
    // getters return their defaults.
    s.values.clear();
    auto text = files::ReadAll(s.path);
    if (!text) return;
    pugi::xml_document doc;
    auto res = doc.load_buffer(text->data(), text->size());
    if (!res) {
        // The file is replaced atomically, so this is outside damage: keep the defaults, keep the file.
        Log::Error("preferences '{}' unreadable at offset {}: {}; using defaults", s.path, res.offset,
                   res.description());
        return;
    }
    for (auto n : doc.child("prefs").children()) {
        std::string key = n.attribute("key").as_string();
        if (key.empty()) continue;
        std::string_view kind = n.name();
        const char* v = n.attribute("value").as_string();
        // An entry whose value does not parse, or whose element name is unknown, is skipped and
        // reads as absent. If a key occurs twice, the last valid entry wins.
        if (kind == "int") {
            int i;
            if (NumberFormat::ParseInt(v, i)) s.values[key] = i;
        } else if (kind == "float") {
            float f;
            if (NumberFormat::ParseFloat(v, f)) s.values[key] = f;
        } else if (kind == "text") {
            s.values[key] = std::string(v);
        }
    }
}

template <class T>
const T* Get(std::string_view key) {
    auto& s = S();
    auto it = s.values.find(key);
    if (it == s.values.end()) return nullptr;
    // get_if gives null when the stored kind differs, so a key saved as int reads through GetFloat
    // as the default, not as a converted number.
    return std::get_if<T>(&it->second);
}

template <class T>
void Set(std::string_view key, T v) {
    auto& s = S();
    auto it = s.values.find(key);
    // Setting an equal value of the same kind leaves the store unmarked and so causes no write. A
    // NaN is unequal to itself and marks it every time.
    if (it != s.values.end() && std::holds_alternative<T>(it->second) && std::get<T>(it->second) == v) return;
    // Also replaces a value of another kind under the same key.
    s.values.insert_or_assign(std::string(key), PrefValue(std::move(v)));
    s.dirty = true;
}

}  // namespace

void Prefs::Open(const std::string& dataDir) {
    auto& s = S();
    // Pending changes belong to the old folder, so they are written before the path moves on.
    if (!s.path.empty() && s.dirty) Save();
    s.path = files::Join(dataDir, "prefs.xml");
    s.dirty = false;
    Load(s);
}

void Prefs::Close() {
    // Save needs both the path and the values, so it runs before they are cleared.
    Save();
    auto& s = S();
    s.values.clear();
    s.path.clear();
    s.dirty = false;
}

std::string Prefs::FilePath() {
    return S().path;
}

int Prefs::GetInt(std::string_view key, int def) {
    const int* v = Get<int>(key);
    return v ? *v : def;
}
float Prefs::GetFloat(std::string_view key, float def) {
    const float* v = Get<float>(key);
    return v ? *v : def;
}
std::string Prefs::GetString(std::string_view key, std::string_view def) {
    const std::string* v = Get<std::string>(key);
    return v ? *v : std::string(def);
}
void Prefs::SetInt(std::string_view key, int v) {
    Set<int>(key, v);
}
void Prefs::SetFloat(std::string_view key, float v) {
    Set<float>(key, v);
}
void Prefs::SetString(std::string_view key, std::string_view v) {
    Set<std::string>(key, std::string(v));
}
std::string Prefs::GetAsText(std::string_view key) {
    auto& s = S();
    auto it = s.values.find(key);
    if (it == s.values.end()) return "";
    if (auto* i = std::get_if<int>(&it->second)) return std::to_string(*i);
    // The same text as in the file, whatever separator is configured for display.
    if (auto* f = std::get_if<float>(&it->second)) return NumberFormat::Invariant(*f);
    return std::get<std::string>(it->second);
}

bool Prefs::HasKey(std::string_view key) {
    return S().values.find(key) != S().values.end();
}

void Prefs::DeleteKey(std::string_view key) {
    auto& s = S();
    auto it = s.values.find(key);
    // Deleting an absent key changes nothing, so it does not ask for a write.
    if (it == s.values.end()) return;
    s.values.erase(it);
    s.dirty = true;
}

void Prefs::DeleteAll() {
    S().values.clear();
    S().dirty = true;
}

bool Prefs::dirty() {
    return S().dirty;
}

bool Prefs::Save() {
    auto& s = S();
    // Nothing to write, or nowhere to write it, counts as success.
    if (!s.dirty || s.path.empty()) return true;
    pugi::xml_document doc;
    auto root = doc.append_child("prefs");
    for (auto& [key, value] : s.values) {
        pugi::xml_node n;
        if (auto* i = std::get_if<int>(&value)) {
            n = root.append_child("int");
            n.append_attribute("key") = key.c_str();
            n.append_attribute("value") = std::to_string(*i).c_str();
        } else if (auto* f = std::get_if<float>(&value)) {
            n = root.append_child("float");
            n.append_attribute("key") = key.c_str();
            // Invariant keeps the file independent of the display separator.
            n.append_attribute("value") = NumberFormat::Invariant(*f).c_str();
        } else {
            n = root.append_child("text");
            n.append_attribute("key") = key.c_str();
            n.append_attribute("value") = std::get<std::string>(value).c_str();
        }
    }
    std::ostringstream out;
    doc.save(out, "  ");
    std::string err;
    // On failure dirty stays set, so a later Save tries again.
    if (!files::WriteAtomic(s.path, out.str(), &err)) {
        Log::Error("preferences not saved to '{}': {}", s.path, err);
        return false;
    }
    s.dirty = false;
    return true;
}

}  // namespace ash
