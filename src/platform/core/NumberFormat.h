#pragma once
// Numbers as the game writes and shows them: general format with up to seven significant digits,
// an exponent for tiny or huge magnitudes, and the decimal separator of the configured locale.
// Parsing accepts both "." and "," so files written under either locale read back.
#include <string>
#include <string_view>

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
};

}  // namespace ash
