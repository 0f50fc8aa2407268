/*
 * Checks how floats turn into text and text into numbers while the decimal separator is static
 * state of NumberFormat. Format follows the separator last set, Invariant keeps the point whatever
 * was set, and parsing takes either sign. That state outlives a test, so the first test sets the
 * point before formatting and the second puts back both the separator and the C locale.
 */
#include "platform/core/NumberFormat.h"

#include <gtest/gtest.h>

#include <clocale>

namespace ash {
namespace {

TEST(NumberFormatTest, GeneralFormatWithSevenDigits) {
    NumberFormat::SetDecimalSeparator('.');
    struct Case {
        float v;
        const char* text;
    };
    // Seven significant digits are kept: 1234567 still fits whole, while 12345678 rounds to
    // 1.234568E+07. On the small side 0.0001 stays plain and 0.00001 switches to an exponent of
    // two digits.
    for (auto c : {Case{0.1f, "0.1"}, Case{100.f, "100"}, Case{1.5f, "1.5"}, Case{-3.25f, "-3.25"},
                   Case{1234567.f, "1234567"}, Case{12345678.f, "1.234568E+07"}, Case{0.0001f, "0.0001"},
                   Case{0.00001f, "1E-05"}, Case{0.000012f, "1.2E-05"}, Case{1.f / 3.f, "0.3333333"}})
        EXPECT_EQ(NumberFormat::Format(c.v), c.text) << c.v;
}

TEST(NumberFormatTest, CommaLocaleWritesCommaAndParsingAcceptsBoth) {
    // The process C locale must not leak into the game's numbers either.
    std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
    NumberFormat::SetDecimalSeparator(',');
    EXPECT_EQ(NumberFormat::Format(2.75f), "2,75");
    EXPECT_EQ(NumberFormat::Invariant(2.75f), "2.75");
    float f = 0;
    ASSERT_TRUE(NumberFormat::ParseFloat("2,75", f));
    EXPECT_FLOAT_EQ(f, 2.75f);
    ASSERT_TRUE(NumberFormat::ParseFloat("2.75", f));
    EXPECT_FLOAT_EQ(f, 2.75f);
    ASSERT_TRUE(NumberFormat::ParseFloat("1,2E-05", f));
    EXPECT_FLOAT_EQ(f, 1.2e-5f);
    NumberFormat::SetDecimalSeparator('.');
    std::setlocale(LC_NUMERIC, "C");
    for (const char* bad : {"", "abc", "1.2.3x", "12 3", "--1"})
        EXPECT_FALSE(NumberFormat::ParseFloat(bad, f)) << bad;
    int i = 0;
    EXPECT_TRUE(NumberFormat::ParseInt(" 12 ", i));
    EXPECT_EQ(i, 12);
    EXPECT_FALSE(NumberFormat::ParseInt("12.5", i));
    // Too large for a 32-bit int: overflow is reported as a failure instead of giving a wrapped or
    // clamped number.
    EXPECT_FALSE(NumberFormat::ParseInt("99999999999", i));
}

}  // namespace
}  // namespace ash
