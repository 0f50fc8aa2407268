/*
 * Chooses the language of an achievement's texts, works out its share of progress and converts
 * entries to and from JSON. Text and argument input both end in FromJson, which fills a separate
 * entry and moves it into the destination only after the checks have passed, so a failed read
 * leaves the destination unchanged. ToJson writes the same keys that FromJson reads, and the two
 * must be changed together.
 */
#include "progression/Achievement.h"

#include "localization/LanguageEngine.h"
#include "platform/core/Prefs.h"

#include <nlohmann/json.hpp>

namespace ash {

namespace {

// A living language engine decides alone. The stored preference is read only without one, and a
// name that is not recognised counts as not Russian, which gives the English texts.
bool RussianIsCurrent() {
    if (LanguageEngine* engine = LanguageEngine::InstanceOrNull())
        return engine->language == LanguageEngine::Language::russian;
    // Screens outside a scene with the language engine follow the stored choice.
    auto l = LanguageEngine::FromPreferenceName(Prefs::GetString(LanguageEngine::kPrefKey));
    return l && *l == LanguageEngine::Language::russian;
}

}  // namespace

std::string Achievement::GetName() const {
    return RussianIsCurrent() ? ruName : enName;
}

std::string Achievement::GetDescr() const {
    return RussianIsCurrent() ? ruDescr : enDescr;
}

float Achievement::GetProgressPercent() const {
    // Guards the division; with no usable target only the complete flag can tell 0 from 1.
    // Otherwise 3 of 12 gives 0.25, and the casts keep the division from being done in integers.
    if (targetProgress <= 0) return complete ? 1.f : 0.f;
    return static_cast<float>(currProgress) / static_cast<float>(targetProgress);
}

std::string FieldTraits<Achievement>::ToString(const Achievement& a) {
    return ToJson(a).dump();
}

bool FieldTraits<Achievement>::FromString(std::string_view s, Achievement& v, std::string& err) {
    // The last argument turns exceptions off, so malformed text comes back as a discarded value,
    // tested next.
    nlohmann::json j = nlohmann::json::parse(s, nullptr, false);
    if (j.is_discarded()) {
        err = "expected a JSON object";
        return false;
    }
    return FromJson(j, v, err);
}

bool FieldTraits<Achievement>::FromJson(const nlohmann::json& j, Achievement& v, std::string& err) {
    if (!j.is_object()) {
        err = "expected an object";
        return false;
    }
    Achievement a;
    // A missing key counts as success and leaves the default in place; only a value of the wrong
    // type fails.
    auto text = [&](const char* key, std::string& out) {
        auto it = j.find(key);
        if (it == j.end()) return true;
        if (!it->is_string()) {
            err = std::string("\"") + key + "\" must be text";
            return false;
        }
        out = it->get<std::string>();
        return true;
    };
    std::string icon;
    if (!text("ident", a.ident) || !text("googleId", a.googleId) || !text("icon", icon) ||
        !text("ruName", a.ruName) || !text("enName", a.enName) || !text("ruDescr", a.ruDescr) ||
        !text("enDescr", a.enDescr))
        return false;
    // Catches a missing key as well as an empty one, since text() lets a missing key through.
    if (a.ident.empty()) {
        err = "\"ident\" is missing";
        return false;
    }
    a.icon.name = icon;
    if (auto it = j.find("targetProgress"); it != j.end()) {
        // The range is checked in 64 bits before narrowing, so 3000000000 is refused instead of
        // wrapping to a negative number. A fraction such as 1.5 fails the integer test.
        if (!it->is_number_integer() || it->get<int64_t>() < 1 || it->get<int64_t>() > INT32_MAX) {
            err = "\"targetProgress\" of '" + a.ident + "' must be a whole number of at least 1";
            return false;
        }
        a.targetProgress = it->get<int32_t>();
    }
    // Must come after targetProgress, which is the upper bound: 15 with a target of 10 becomes 10.
    if (auto it = j.find("currProgress"); it != j.end() && it->is_number_integer())
        a.currProgress = std::clamp(it->get<int32_t>(), 0, a.targetProgress);
    if (auto it = j.find("complete"); it != j.end() && it->is_boolean()) a.complete = it->get<bool>();
    v = std::move(a);
    return true;
}

nlohmann::json FieldTraits<Achievement>::ToJson(const Achievement& a) {
    return {{"ident", a.ident},
            {"googleId", a.googleId},
            {"icon", a.icon.name},
            {"ruName", a.ruName},
            {"enName", a.enName},
            {"ruDescr", a.ruDescr},
            {"enDescr", a.enDescr},
            {"targetProgress", a.targetProgress},
            {"currProgress", a.currProgress},
            {"complete", a.complete}};
}

bool FieldTraits<Achievement>::FromArg(const Arg& a, Achievement& v, std::string& err) {
    if (auto* s = std::get_if<std::string>(&a)) return FromString(*s, v, err);
    err = "expected a JSON object, got " + ArgToString(a);
    return false;
}

}  // namespace ash
