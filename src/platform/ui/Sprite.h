#pragma once
// A picture by name: a texture under assets/textures (without extension), drawn by the renderer.
// Empty means none. Data writes the name as text.
#include "platform/core/FieldTraits.h"

#include <string>

namespace ash {

struct Sprite {
    std::string name;
    bool empty() const { return name.empty(); }
    explicit operator bool() const { return !name.empty(); }
    bool operator==(const Sprite&) const = default;
};

template <>
struct FieldTraits<Sprite> {
    static constexpr bool kHasRefs = false;
    static std::string Name() { return "sprite"; }
    static std::string ToString(const Sprite& s) { return s.name; }
    static bool FromString(std::string_view s, Sprite& v, std::string&) {
        v.name = (s == "null") ? std::string() : std::string(s);
        return true;
    }
    // Templates so that the JSON code is compiled only where data is read (FieldTraitsJson.h).
    template <class J = nlohmann::json>
    static bool FromJson(const J& j, Sprite& v, std::string& err) {
        if (j.is_null()) {
            v.name.clear();
            return true;
        }
        if (!j.is_string()) {
            err = "expected a picture name";
            return false;
        }
        v.name = j.template get<std::string>();
        return true;
    }
    template <class J = nlohmann::json>
    static J ToJson(const Sprite& s) {
        return s.name.empty() ? J(nullptr) : J(s.name);
    }
    static bool FromArg(const Arg& a, Sprite& v, std::string& err) {
        if (std::holds_alternative<std::monostate>(a)) {
            v.name.clear();
            return true;
        }
        if (auto* s = std::get_if<std::string>(&a)) return FromString(*s, v, err);
        err = "expected a picture name, got " + ArgToString(a);
        return false;
    }
    static void Copy(const Sprite& s, Sprite& d) { d = s; }
};

}  // namespace ash
