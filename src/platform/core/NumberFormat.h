#pragma once
// Numbers as the game writes and shows them: general format with up to seven significant digits,
// an exponent for tiny or huge magnitudes, and the decimal separator of the configured locale.
// Parsing accepts both "." and "," so files written under either locale read back.
#include <cmath>
#include <limits>
#include <string>
#include <string_view>
#include <type_traits>

namespace ash {

class NumberFormat {
  public:
    static void SetDecimalSeparator(char sep);
    static char DecimalSeparator();

    // Uses the configured decimal separator.
    static std::string Format(double v);
    static std::string Format(float v) { return Format(static_cast<double>(v), 7); }
    // Always ".": files, logs and the automation runner.
    static std::string Invariant(float v) { return Invariant(static_cast<double>(v), 7); }
    static std::string Invariant(double v) { return Invariant(v, 15); }
    static std::string Format(double v, int significantDigits);
    static std::string Invariant(double v, int significantDigits);

    // Whole text must be a number; leading/trailing spaces allowed. Accepts "." or "," as separator.
    static bool ParseFloat(std::string_view text, float& out);
    static bool ParseDouble(std::string_view text, double& out);
    static bool ParseInt(std::string_view text, int& out);
    static bool ParseInt64(std::string_view text, long long& out);

    // `v` as T when it fits: an integer type takes whole numbers within its range, a floating type
    // anything within its range (NaN and infinity pass, as text may write them). False leaves `out`.
    template <class T>
    static bool Narrow(double v, T& out) {
        if constexpr (std::is_floating_point_v<T>) {
            if (std::isfinite(v) && std::fabs(v) > static_cast<double>(std::numeric_limits<T>::max()))
                return false;
        } else {
            static_assert(std::is_integral_v<T> && !std::is_same_v<T, bool>);
            // Both bounds are exact in a double: the lowest value and one past the highest.
            const double lo = static_cast<double>(std::numeric_limits<T>::min());
            const double end = std::ldexp(1.0, std::numeric_limits<T>::digits);
            if (!std::isfinite(v) || v != std::trunc(v) || v < lo || v >= end) return false;
        }
        out = static_cast<T>(v);
        return true;
    }
    template <class T>
    static bool Narrow(long long v, T& out) {
        if constexpr (std::is_integral_v<T> && std::is_signed_v<T>) {
            if (v < static_cast<long long>(std::numeric_limits<T>::min()) ||
                v > static_cast<long long>(std::numeric_limits<T>::max()))
                return false;
        } else if constexpr (std::is_integral_v<T>) {
            if (v < 0 || static_cast<unsigned long long>(v) > std::numeric_limits<T>::max()) return false;
        }
        out = static_cast<T>(v);
        return true;
    }
};

}  // namespace ash
