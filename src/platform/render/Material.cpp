/*
 * Reads materials from JSON files and shares them by name as constant objects. Materials::Get
 * looks in a locked cache first, then reads and parses the file, and falls back to the default
 * material when anything fails. Code that wants to change a shared material works on a Clone.
 */
#include "platform/render/Material.h"

#include "platform/core/Engine.h"
#include "platform/core/FieldTraits.h"
#include "platform/core/Files.h"
#include "platform/core/Log.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <mutex>
#include <unordered_map>

namespace ash {

float Material::GetFloat(std::string_view property, float fallback) const {
    auto it = floats_.find(property);
    return it == floats_.end() ? fallback : it->second;
}

// Touch runs only for a new property or a different value, so setting the same value again each
// frame does not count as a change.
void Material::SetFloat(std::string_view property, float value) {
    auto it = floats_.find(property);
    if (it == floats_.end())
        floats_.emplace(std::string(property), value);
    else if (it->second == value)
        return;
    else
        it->second = value;
    Touch();
}

bool Material::HasFloat(std::string_view property) const {
    return floats_.find(property) != floats_.end();
}

std::shared_ptr<Material> Material::Clone() const {
    auto m = std::make_shared<Material>(*this);
    // The suffix is added once, so a clone of a clone keeps the same name.
    if (!name.ends_with(" (Instance)")) m->name = name + " (Instance)";
    m->revision_ = 0;
    return m;
}

// Fills a local material and moves it to `out` only at the end, so a failure leaves `out` as it
// was and puts the reason in `error`.
bool Material::Parse(std::string_view text, const std::string& name, Material& out, std::string& error) {
    // Exceptions are off, so bad text gives a discarded value; comments in the file are allowed.
    nlohmann::json j = nlohmann::json::parse(text, nullptr, false, true);
    if (j.is_discarded() || !j.is_object()) {
        error = "not a JSON object";
        return false;
    }
    Material m;
    m.name = name;
    // Set before the keys are read, so HasFloat finds the property even when the file has no
    // "dissolve".
    m.SetFloat(kDissolveAmount, 0);
    for (auto& [key, value] : j.items()) {
        std::string err;
        bool ok = true;
        if (key == "color")
            ok = FieldTraits<Color>::FromJson(value, m.color, err);
        else if (key == "texture")
            ok = FieldTraits<std::string>::FromJson(value, m.texture, err);
        else if (key == "normalMap")
            ok = FieldTraits<std::string>::FromJson(value, m.normalMap, err);
        else if (key == "tiling") {
            ok = FieldTraits<float>::FromJson(value, m.tiling, err);
            // Written as a negated range so that NaN fails too; 10000 itself is already too large.
            if (ok && !(m.tiling >= 0 && m.tiling < 1e4f)) ok = false, err = "must be 0 or a size in metres";
        } else if (key == "worldAligned")
            ok = FieldTraits<bool>::FromJson(value, m.worldAligned, err);
        else if (key == "emissiveTexture")
            ok = FieldTraits<bool>::FromJson(value, m.emissiveTexture, err);
        else if (key == "emissive")
            ok = FieldTraits<Vec3>::FromJson(value, m.emissive, err);
        else if (key == "transparent")
            ok = FieldTraits<bool>::FromJson(value, m.transparent, err);
        else if (key == "surface") {
            ok = FieldTraits<std::string>::FromJson(value, m.surface, err);
            // It becomes part of a sound's file name.
            if (ok && !std::all_of(m.surface.begin(), m.surface.end(),
                                   [](char c) { return std::isalnum(static_cast<unsigned char>(c)); }))
                ok = false, err = "letters and digits only";
        } else if (key == "dissolve") {
            float d = 0;
            ok = FieldTraits<float>::FromJson(value, d, err);
            m.SetFloat(kDissolveAmount, d);
        } else {
            // A misspelt key fails the whole material instead of being ignored.
            error = "unknown key '" + key + "'";
            return false;
        }
        if (!ok) {
            error = "'" + key + "': " + err;
            return false;
        }
    }
    out = std::move(m);
    return true;
}

namespace {

// The mutex guards both the directory and the map. The entries belong to that one directory.
struct Cache {
    std::mutex mutex;
    std::string assetsDir;
    std::unordered_map<std::string, std::shared_ptr<const Material>> byName;
};

Cache& TheCache() {
    static Cache c;
    return c;
}

std::string AssetsDir() {
    Engine* e = Engine::Current();
    // Without a running engine the directory set at build time is used.
    return e ? e->assetsDir() : std::string(ASH_SOURCE_ASSETS_DIR);
}

std::shared_ptr<const Material> MakeDefault() {
    auto m = std::make_shared<Material>();
    m->name = "Default";
    m->color = Color(0.7f, 0.7f, 0.7f, 1);
    m->SetFloat(Material::kDissolveAmount, 0);
    return m;
}

}  // namespace

std::shared_ptr<const Material> Materials::Default() {
    static const std::shared_ptr<const Material> d = MakeDefault();
    return d;
}

// Never returns null. The lock is held while the file is read, so two threads asking for the same
// name load it once.
std::shared_ptr<const Material> Materials::Get(std::string_view name) {
    if (name.empty()) return Default();
    Cache& c = TheCache();
    std::lock_guard lock(c.mutex);
    std::string dir = AssetsDir();
    // The same name can mean another file in a new directory, so all entries are dropped.
    if (dir != c.assetsDir) {
        c.byName.clear();
        c.assetsDir = dir;
    }
    std::string key(name);
    if (auto it = c.byName.find(key); it != c.byName.end()) return it->second;

    std::shared_ptr<const Material> result = Default();
    if (!files::IsSafeFileName(key)) {
        Log::Error("material '{}': not a material name", key);
    } else {
        std::string path = files::Join(dir, "materials/" + key + ".json");
        auto text = files::ReadAll(path);
        std::string err;
        auto m = std::make_shared<Material>();
        if (!text)
            Log::Error("material '{}': cannot read {}", key, path);
        else if (!Material::Parse(*text, key, *m, err))
            Log::Error("{}: {}", path, err);
        else
            result = m;
    }
    // Failures are stored too, as the default material: a bad name is logged once and not read
    // again until the cache is cleared.
    c.byName.emplace(key, result);
    return result;
}

bool Materials::Exists(std::string_view name) {
    // Looks only at the file, so true does not mean that it parses.
    return files::IsSafeFileName(name) &&
           files::Exists(files::Join(AssetsDir(), "materials/" + std::string(name) + ".json"));
}

void Materials::ClearCache() {
    Cache& c = TheCache();
    std::lock_guard lock(c.mutex);
    // Materials already handed out live on through their shared pointers; only later Get calls
    // read the files again.
    c.byName.clear();
}

// A bare name goes under textures/: "brick.png" becomes "textures/brick.png", while
// "models/brick.png" stays as it is. Absolute paths, backslashes and any ".." give an empty
// string. Whether the file exists is not checked.
std::string Materials::TexturePath(const std::string& t) {
    if (t.empty() || t.front() == '/' || t.find("..") != std::string::npos ||
        t.find('\\') != std::string::npos)
        return "";
    std::string rel = t.find('/') == std::string::npos ? "textures/" + t : t;
    return files::Join(AssetsDir(), rel);
}

}  // namespace ash
