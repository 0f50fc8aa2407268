/*
 * Converts scenario progress, slot summaries and screen sizes to and from JSON. nlohmann::json
 * finds the overloads by argument type, so they must stay in namespace ash beside their structs,
 * and both functions of a pair must use the same keys. A missing key reads as its default, while a
 * value of the wrong type throws.
 */
#include "state/SaveData.h"

namespace ash {

void to_json(nlohmann::json& j, const ScenarioLevelLoadData& d) {
    j = {{"sceneName", d.sceneName}, {"completes", d.completes}, {"enemiesKilles", d.enemiesKilles},
         {"credits", d.credits},     {"zSigils", d.zSigils},     {"secrets", d.secrets}};
}

void from_json(const nlohmann::json& j, ScenarioLevelLoadData& d) {
    // Filled apart and moved in last, so a throw on a bad value leaves d as it was.
    ScenarioLevelLoadData out;
    out.sceneName = j.value("sceneName", std::string());
    out.completes = j.value("completes", std::vector<bool>());
    out.enemiesKilles = j.value("enemiesKilles", std::vector<int32_t>());
    out.credits = j.value("credits", std::vector<int32_t>());
    out.zSigils = j.value("zSigils", std::vector<int32_t>());
    out.secrets = j.value("secrets", std::vector<int32_t>());
    d = std::move(out);
}

void to_json(nlohmann::json& j, const LoadSlotData& d) {
    // Drops whatever j held before, so the keys below are all it contains.
    j = nlohmann::json::object();
    j["containSave"] = d.containSave;
    j["saveData"] = d.saveData;
    j["sceneName"] = d.sceneName;
    j["levelName"] = d.levelName;
    j["levelTitle"] = d.levelTitle;
    j["hp"] = d.hp;
    j["mp"] = d.mp;
    j["armor"] = d.armor;
}

void from_json(const nlohmann::json& j, LoadSlotData& d) {
    LoadSlotData out;
    out.containSave = j.value("containSave", false);
    out.saveData = j.value("saveData", std::string());
    out.sceneName = j.value("sceneName", std::string());
    out.levelName = j.value("levelName", std::string());
    out.levelTitle = j.value("levelTitle", std::string());
    out.hp = j.value("hp", 0.f);
    out.mp = j.value("mp", 0.f);
    out.armor = j.value("armor", 0.f);
    d = std::move(out);
}

void to_json(nlohmann::json& j, const Resolution& r) {
    j = {{"width", r.width}, {"height", r.height}};
}

void from_json(const nlohmann::json& j, Resolution& r) {
    // A missing size becomes 0, not the value r had.
    r.width = j.value("width", 0);
    r.height = j.value("height", 0);
}

}  // namespace ash
