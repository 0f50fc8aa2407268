/*
 * Turns numbers into text and back without using the C locale. Invariant does the formatting and
 * Format only swaps the point for the shared separator; ParseFloat and ParseInt parse through the
 * wider type and then check the range. The parsers return false and leave the output alone when
 * the text is not wholly a number.
 */
#include "platform/core/NumberFormat.h"

#include <charconv>
#include <cmath>
#include <string>

namespace ash {
namespace {
char g_separator = '.';

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r' || s.back() == '\n'))
        s.remove_suffix(1);
    return s;
}
}  // namespace

void NumberFormat::SetDecimalSeparator(char sep) {
    g_separator = sep;
}
char NumberFormat::DecimalSeparator() {
    return g_separator;
}

std::string NumberFormat::Invariant(double v, int digits) {
    if (std::isnan(v)) return "NaN";
    if (std::isinf(v)) return v > 0 ? "Infinity" : "-Infinity";
    char buf[64];
    // The digits are significant ones, without trailing zeros: 0.1f widened to double is
    // 0.100000001..., and at 7 digits prints as 0.1.
    auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, digits);
    std::string s(buf, res.ptr);
    // "1e-05" -> "1E-05", the way the game has always written exponents.
    for (auto& ch : s)
        if (ch == 'e') ch = 'E';
    return s;
}

std::string NumberFormat::Format(double v) {
    return Format(v, 15);
}

std::string NumberFormat::Format(double v, int digits) {
    std::string s = Invariant(v, digits);
    if (g_separator != '.')
        for (auto& ch : s)
            if (ch == '.') ch = g_separator;
    return s;
}

bool NumberFormat::ParseDouble(std::string_view text, double& out) {
    text = Trim(text);
    if (text.empty()) return false;
    std::string s(text);
    // There is no digit grouping: "1,5" reads as 1.5, but "1,234.5" becomes "1.234.5" and is
    // refused.
    for (auto& ch : s)
        if (ch == ',') ch = '.';
    const char* b = s.data();
    // from_chars does not accept a leading plus.
    if (*b == '+') ++b;
    double v = 0;
    auto res = std::from_chars(b, s.data() + s.size(), v);
    // Stopping early counts as failure too, so "12px" is refused rather than read as 12.
    if (res.ec != std::errc() || res.ptr != s.data() + s.size()) {
        if (s == "NaN") {
            out = NAN;
            return true;
        }
        if (s == "Infinity") {
            out = INFINITY;
            return true;
        }
        if (s == "-Infinity") {
            out = -INFINITY;
            return true;
        }
        return false;
    }
    out = v;
    return true;
}

bool NumberFormat::ParseFloat(std::string_view text, float& out) {
    double d;
    return ParseDouble(text, d) && Narrow(d, out);
}

bool NumberFormat::ParseInt64(std::string_view text, long long& out) {
    text = Trim(text);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) return false;
    long long v = 0;
    auto res = std::from_chars(text.data(), text.data() + text.size(), v);
    if (res.ec != std::errc() || res.ptr != text.data() + text.size()) return false;
    out = v;
    return true;
}

bool NumberFormat::ParseInt(std::string_view text, int& out) {
    long long v;
    // Parsed as 64 bits first, so "3000000000" is seen as out of range instead of wrapping.
    if (!ParseInt64(text, v) || v < INT32_MIN || v > INT32_MAX) return false;
    out = static_cast<int>(v);
    return true;
}

}  // namespace ash
