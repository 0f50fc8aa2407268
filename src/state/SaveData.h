#pragma once
// Plain records of the game state: scenario progress, slot summaries, the remembered screen size.
// Each has field traits so the registry, the automation runner and templates can show and set it.
#include "platform/core/FieldTraits.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace ash {

// Progress of one scenario level; every list is indexed by difficulty (0 easy, 1 medium, 2 hard).
struct ScenarioLevelLoadData {
    std::string sceneName;
    std::vector<bool> completes;
    std::vector<int32_t> enemiesKilles;
    std::vector<int32_t> credits;
    std::vector<int32_t> zSigils;
    std::vector<int32_t> secrets;
    bool operator==(const ScenarioLevelLoadData&) const = default;
};

// What the save and load windows show for one slot.
struct LoadSlotData {
    bool containSave = false;
    std::string saveData;  // the file's last write time
    std::string sceneName;
    std::string levelName;
    std::string levelTitle;
    float hp = 0;
    float mp = 0;
    float armor = 0;
};

struct LoadSlotWithDate {
    int32_t slotIndex = 0;
    std::filesystem::file_time_type date{};
};

struct Resolution {
    int32_t width = 0;
    int32_t height = 0;
    bool operator==(const Resolution&) const = default;
};

void to_json(nlohmann::json& j, const ScenarioLevelLoadData& d);
void from_json(const nlohmann::json& j, ScenarioLevelLoadData& d);
void to_json(nlohmann::json& j, const LoadSlotData& d);
void from_json(const nlohmann::json& j, LoadSlotData& d);
void to_json(nlohmann::json& j, const Resolution& r);
void from_json(const nlohmann::json& j, Resolution& r);

// Records shown and set as compact JSON objects.
template <class T>
struct JsonRecordTraits {
    static constexpr bool kHasRefs = false;
    static std::string ToString(const T& v) { return nlohmann::json(v).dump(); }
    static bool FromJson(const nlohmann::json& j, T& v, std::string& err) {
        try {
            v = j.get<T>();
            return true;
        } catch (const nlohmann::json::exception& e) {
            err = e.what();
            return false;
        }
    }
    static bool FromString(std::string_view s, T& v, std::string& err) {
        nlohmann::json j = nlohmann::json::parse(s, nullptr, false);
        if (j.is_discarded()) {
            err = "expected a JSON object";
            return false;
        }
        return FromJson(j, v, err);
    }
    static nlohmann::json ToJson(const T& v) { return v; }
    static bool FromArg(const Arg& a, T& v, std::string& err) {
        if (auto* s = std::get_if<std::string>(&a)) return FromString(*s, v, err);
        err = "expected a JSON object, got " + ArgToString(a);
        return false;
    }
    static void Copy(const T& s, T& d) { d = s; }
};

template <>
struct FieldTraits<ScenarioLevelLoadData> : JsonRecordTraits<ScenarioLevelLoadData> {
    static std::string Name() { return "ScenarioLevelLoadData"; }
};
template <>
struct FieldTraits<LoadSlotData> : JsonRecordTraits<LoadSlotData> {
    static std::string Name() { return "LoadSlotData"; }
};
template <>
struct FieldTraits<Resolution> : JsonRecordTraits<Resolution> {
    static std::string Name() { return "Resolution"; }
};

}  // namespace ash
