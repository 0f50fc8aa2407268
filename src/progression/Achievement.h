#pragma once
// One entry of the achievement list: what it is called, its icon, and how far the player has got.
#include "platform/core/FieldTraits.h"
#include "platform/ui/Sprite.h"

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <string>

namespace ash {

struct Achievement {
    std::string ident;     // the key game events raise and the progress file names
    std::string googleId;  // the same entry in the platform's achievements service
    Sprite icon;
    std::string ruName, enName;
    std::string ruDescr, enDescr;
    bool complete = false;
    int32_t currProgress = 0;
    int32_t targetProgress = 1;

    // Russian texts for Russian, English for every other language.
    std::string GetName() const;
    std::string GetDescr() const;
    // 0..1
    float GetProgressPercent() const;
};

// The list is authored data: one JSON object per entry with the fields above; "ident" is required and
// "targetProgress" must be at least 1. The progress fields are run-time state that data leaves out.
template <>
struct FieldTraits<Achievement> {
    static constexpr bool kHasRefs = false;
    static std::string Name() { return "Achievement"; }
    static std::string ToString(const Achievement& a);
    static bool FromString(std::string_view s, Achievement& v, std::string& err);
    static bool FromJson(const nlohmann::json& j, Achievement& v, std::string& err);
    static nlohmann::json ToJson(const Achievement& a);
    static bool FromArg(const Arg& a, Achievement& v, std::string& err);
    static void Copy(const Achievement& s, Achievement& d) { d = s; }
};

}  // namespace ash
