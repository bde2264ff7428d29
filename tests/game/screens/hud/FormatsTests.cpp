/*
 * Holds three number formats of the UI to exact strings through one parameterised test. A table
 * row pairs a value with a callable and the text it must give, so the same body checks each format
 * and a new edge case is one more row. The row's name also becomes the test's name, so it has to
 * be unique in the table and made of letters and digits.
 */
#include "game/ui_framework/ExtensionsUi.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

namespace {

struct FormatCase {
    const char *name;
    std::function<std::string(float)> format;
    float value;
    std::string expected;
};

// GoogleTest finds this by argument-dependent lookup when it prints a parameter; without it a
// failing row would show as raw bytes.
void PrintTo(const FormatCase &c, std::ostream *out) {
    *out << c.name;
}

class NumberFormats : public ::testing::TestWithParam<FormatCase> {};

TEST_P(NumberFormats, WritesTheExactText) {
    const FormatCase &c = GetParam();
    EXPECT_EQ(c.format(c.value), c.expected) << c.name << " of " << c.value;
}

const auto kWhole = [](float v) { return game::ExtensionsUi::FormatWhole(v); };
const auto kOneDecimal = [](float v) { return game::ExtensionsUi::FormatOneDecimal(v); };
// The minus sign is put in front here, so rows pass positive damage: 12.5 gives -12.5.
const auto kDamage = [](float v) { return "-" + game::ExtensionsUi::FloatText(v); };

// 2.5 and 1.25 are exact in binary, so their rows test the rounding rule itself and not a
// representation error.
INSTANTIATE_TEST_SUITE_P(Table, NumberFormats,
                         ::testing::Values(FormatCase{"WholeOfZeroIsEmpty", kWhole, 0.0f, ""},
                                           FormatCase{"WholeRoundsHalfAwayFromZero", kWhole, 2.5f, "3"},
                                           FormatCase{"WholeRoundsDown", kWhole, 12.4f, "12"},
                                           FormatCase{"WholeKeepsTheSign", kWhole, -3.0f, "-3"},
                                           FormatCase{"WholeOfATinyValueIsEmpty", kWhole, 0.4f, ""},
                                           FormatCase{"OneDecimalDropsTheLeadingZero", kOneDecimal, 0.5f, ".5"},
                                           FormatCase{"OneDecimalRoundsHalfAwayFromZero", kOneDecimal, 1.25f, "1.3"},
                                           FormatCase{"OneDecimalDropsATrailingZero", kOneDecimal, 3.0f, "3"},
                                           FormatCase{"OneDecimalOfZeroIsEmpty", kOneDecimal, 0.0f, ""},
                                           FormatCase{"OneDecimalOfANegativeHalf", kOneDecimal, -0.5f, "-.5"},
                                           FormatCase{"DamageOfAWholeFloat", kDamage, 12.0f, "-12"},
                                           FormatCase{"DamageOfAHalf", kDamage, 12.5f, "-12.5"},
                                           FormatCase{"DamageKeepsTheShortestDigits", kDamage, 0.1f, "-0.1"}),
                         [](const ::testing::TestParamInfo<FormatCase> &info) { return std::string(info.param.name); });

} // namespace
