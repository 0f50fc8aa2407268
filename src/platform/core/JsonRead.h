#pragma once
// Checked reading of values written in data files. Each reader checks the JSON type and the range of
// the C++ type it fills, so a bad value becomes an error message instead of a throw or an out-of-range
// conversion. Messages say what was expected and what was found; the caller puts the place in front
// (Place() below), so a log line reads "file: objects[2]/children[0].layer: expected ...".
#include <nlohmann/json_fwd.hpp>

#include <limits>
#include <string>
#include <string_view>
#include <type_traits>

namespace ash::jsonread {

// Only true and false: a number is not a truth value, as a truth value is not a number.
bool ReadBool(const nlohmann::json& j, bool& out, std::string& err);
bool ReadText(const nlohmann::json& j, std::string& out, std::string& err);
// Whole numbers in [lo, hi]. 3.0 counts as whole; 3.5, true and "7" do not.
bool ReadInteger(const nlohmann::json& j, long long lo, long long hi, long long& out, std::string& err);
bool ReadUnsigned(const nlohmann::json& j, unsigned long long hi, unsigned long long& out, std::string& err);
// Finite numbers whose size is at most `limit` (JSON cannot write NaN or infinity, so neither is data).
bool ReadReal(const nlohmann::json& j, double limit, double& out, std::string& err);

// Any of the above by the type of `out`: bool, std::string or an arithmetic type.
template <class T>
bool Read(const nlohmann::json& j, T& out, std::string& err) {
    if constexpr (std::is_same_v<T, bool>) {
        return ReadBool(j, out, err);
    } else if constexpr (std::is_same_v<T, std::string>) {
        return ReadText(j, out, err);
    } else if constexpr (std::is_floating_point_v<T>) {
        double d = 0;
        if (!ReadReal(j, static_cast<double>(std::numeric_limits<T>::max()), d, err)) return false;
        out = static_cast<T>(d);
        return true;
    } else if constexpr (std::is_integral_v<T> && std::is_signed_v<T>) {
        long long v = 0;
        if (!ReadInteger(j, std::numeric_limits<T>::min(), std::numeric_limits<T>::max(), v, err))
            return false;
        out = static_cast<T>(v);
        return true;
    } else {
        static_assert(std::is_integral_v<T> && std::is_unsigned_v<T>, "no checked reader for this type");
        unsigned long long v = 0;
        if (!ReadUnsigned(j, std::numeric_limits<T>::max(), v, err)) return false;
        out = static_cast<T>(v);
        return true;
    }
}

// The member `key` of an object; null when `j` is not an object or has no such member.
const nlohmann::json* Member(const nlohmann::json& j, std::string_view key);

// An optional member: when absent `out` keeps its value. Errors start with the member's name.
template <class T>
bool Optional(const nlohmann::json& obj, std::string_view key, T& out, std::string& err) {
    const nlohmann::json* v = Member(obj, key);
    if (!v || Read(*v, out, err)) return true;
    err = "'" + std::string(key) + "': " + err;
    return false;
}
template <class T>
bool Required(const nlohmann::json& obj, std::string_view key, T& out, std::string& err) {
    if (Member(obj, key)) return Optional(obj, key, out, err);
    err = "'" + std::string(key) + "' is required";
    return false;
}

// A short rendering of a value for messages (long values are cut).
std::string Shown(const nlohmann::json& j);
// "file: path.field" with the empty parts left out.
std::string Place(std::string_view file, std::string_view objectPath, std::string_view field = {});

}  // namespace ash::jsonread
