/*
 * Turns JSON values into C++ values, with a message in place of an exception when type or range
 * does not fit. The integer and real readers check the range before they convert, because
 * converting a double that does not fit an integer type is undefined. A failed read fills `err`
 * and leaves `out` untouched, so defaults survive. Messages are built from the expected form plus
 * Got, which quotes the value through Shown.
 */
#include "platform/core/JsonRead.h"

#include <nlohmann/json.hpp>

#include <cmath>

namespace ash::jsonread {
namespace {

std::string Got(const nlohmann::json& j) {
    return ", got " + Shown(j);
}

std::string WholeRange(long long lo, long long hi) {
    return "expected a whole number from " + std::to_string(lo) + " to " + std::to_string(hi);
}

// 2^63 and 2^64: the first doubles that no longer fit the 64-bit integer types.
constexpr double kTwo63 = 9223372036854775808.0;
constexpr double kTwo64 = 18446744073709551616.0;

}  // namespace

std::string Shown(const nlohmann::json& j) {
    if (j.is_number_float()) {
        double d = j.get<double>();
        // dump would write NaN and infinities as null, which would hide the real value in a
        // message.
        if (std::isnan(d)) return "NaN";
        if (std::isinf(d)) return d > 0 ? "infinity" : "-infinity";
    }
    // The replace handler matters: by default dump throws on invalid UTF-8, and this runs while an
    // error is being reported.
    std::string s = j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    constexpr size_t kMax = 40;
    if (s.size() > kMax) s = s.substr(0, kMax) + "...";
    return s;
}

// "a.json", "objects[2]" and "layer" give "a.json: objects[2].layer". Without an object path the
// field follows the file directly, as in "a.json: layer".
std::string Place(std::string_view file, std::string_view objectPath, std::string_view field) {
    std::string s(file);
    if (!objectPath.empty()) {
        if (!s.empty()) s += ": ";
        s += objectPath;
    }
    if (!field.empty()) {
        if (!objectPath.empty())
            s += ".";
        else if (!s.empty())
            s += ": ";
        s += field;
    }
    return s;
}

// The pointer leads into `j` and is good only while `j` lives and is not changed.
const nlohmann::json* Member(const nlohmann::json& j, std::string_view key) {
    if (!j.is_object()) return nullptr;
    auto it = j.find(key);
    return it == j.end() ? nullptr : &*it;
}

bool ReadBool(const nlohmann::json& j, bool& out, std::string& err) {
    if (j.is_boolean()) {
        out = j.get<bool>();
        return true;
    }
    err = "expected true or false" + Got(j);
    return false;
}

bool ReadText(const nlohmann::json& j, std::string& out, std::string& err) {
    if (j.is_string()) {
        out = j.get<std::string>();
        return true;
    }
    err = "expected a text" + Got(j);
    return false;
}

bool ReadInteger(const nlohmann::json& j, long long lo, long long hi, long long& out, std::string& err) {
    long long v = 0;
    bool inRange = true;
    // Unsigned comes first because is_number_integer is true for unsigned values too, and one
    // above the signed maximum would not survive the signed read.
    if (j.is_number_unsigned()) {
        auto u = j.get<unsigned long long>();
        // A negative `hi` would become a huge number in the cast, so its sign is tested first.
        // With `hi` at 127, 200 fails here.
        inRange = hi >= 0 && u <= static_cast<unsigned long long>(hi);
        if (inRange) v = static_cast<long long>(u);
    } else if (j.is_number_integer()) {
        v = j.get<long long>();
    } else if (j.is_number_float()) {
        double d = j.get<double>();
        if (!std::isfinite(d) || d != std::trunc(d)) {
            err = WholeRange(lo, hi) + Got(j);
            return false;
        }
        // The upper bound is exclusive: 2^63 is a double but one more than the largest long long.
        inRange = d >= -kTwo63 && d < kTwo63;
        if (inRange) v = static_cast<long long>(d);
    } else {
        err = WholeRange(lo, hi) + Got(j);
        return false;
    }
    // When inRange is false v is still 0, which could lie within the bounds, so the flag has to be
    // tested as well.
    if (!inRange || v < lo || v > hi) {
        err = WholeRange(lo, hi) + Got(j) + " (out of range)";
        return false;
    }
    out = v;
    return true;
}

bool ReadUnsigned(const nlohmann::json& j, unsigned long long hi, unsigned long long& out, std::string& err) {
    auto fail = [&](const char* why) {
        err = "expected a whole number from 0 to " + std::to_string(hi) + Got(j) + why;
        return false;
    };
    unsigned long long v = 0;
    if (j.is_number_unsigned()) {
        v = j.get<unsigned long long>();
    } else if (j.is_number_integer()) {
        return fail(" (out of range)");  // unsigned ones were taken above, so this is negative
    } else if (j.is_number_float()) {
        double d = j.get<double>();
        // A fraction such as 3.5 gets no "out of range" note, because its form is wrong and not
        // its size.
        if (!std::isfinite(d) || d != std::trunc(d)) return fail("");
        if (!(d >= 0 && d < kTwo64)) return fail(" (out of range)");
        v = static_cast<unsigned long long>(d);
    } else {
        return fail("");
    }
    // The checks above cover only 64 bits. For an 8-bit target `hi` is 255, and 256 is refused
    // here.
    if (v > hi) return fail(" (out of range)");
    out = v;
    return true;
}

// Integers are accepted too and converted, so 3 reads as 3.0.
bool ReadReal(const nlohmann::json& j, double limit, double& out, std::string& err) {
    if (!j.is_number()) {
        err = "expected a number" + Got(j);
        return false;
    }
    double d = j.get<double>();
    if (!std::isfinite(d) || std::fabs(d) > limit) {
        // Shown writes a large limit in exponent form, where std::to_string would print the
        // largest float with all its 39 digits.
        err = "expected a number of size at most " + Shown(nlohmann::json(limit)) + Got(j);
        return false;
    }
    out = d;
    return true;
}

}  // namespace ash::jsonread
