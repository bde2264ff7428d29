/*
 * Checks the two text steps of an import: splitting a line into cells, and turning a cell into a
 * value of a given kind. Both are driven by case tables, where a row holds the input and the exact
 * result. Parse cases also state the warning expected, because kinds differ in how they treat bad
 * text: an integer gives 0 and warns, a float gives 0 silently, and an enum gives no value at all.
 */
#include "game/config/quorvel/Utilities.h"

#include "engine/kernel/Log.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>

namespace {

using quorvel::CellValue;
using quorvel::EnumValue;
using quorvel::FieldKind;
using quorvel::Utilities;

// The values are separate bits, so a combined cell has a sum of its own: "Red, blue" is 1 | 4 = 5.
const quorvel::EnumType &Colour() {
    static const quorvel::EnumType type{"Colour", {{"Red", 1}, {"Green", 2}, {"Blue", 4}}};
    return type;
}

// Absent text and empty text are different inputs, and an absent expected value means that Parse
// gives nothing, which is not the same as 0 or an empty string.
struct ParseCase {
    const char *name;
    std::optional<std::string> text;
    FieldKind kind;
    std::optional<CellValue> expected;
    const char *warning; // exact warning line, or nullptr for silence

    friend void PrintTo(const ParseCase &row, std::ostream *out) { *out << row.name; }
};

class UtilitiesParse : public testing::TestWithParam<ParseCase> {};

TEST_P(UtilitiesParse, GivesValueAndWarning) {
    const ParseCase &c = GetParam();
    // Made afresh for each case, so the lines counted below come from this one Parse call.
    engine::LogCapture log;
    std::optional<std::string_view> text;
    // The view points into the case's own string, which outlives the call.
    if (c.text)
        text = *c.text;
    auto value = Utilities::Parse(text, c.kind, &Colour());
    EXPECT_EQ(value, c.expected);
    if (c.warning != nullptr) {
        // Must stop the test on failure, since the next checks index the first line.
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_EQ(log.Lines()[0].level, engine::LogLevel::Warning);
        EXPECT_EQ(log.Lines()[0].text, c.warning);
    } else {
        // The message is built only if the check fails, and then there is a first line to show.
        EXPECT_TRUE(log.Lines().empty()) << log.Lines()[0].text;
    }
}

// A comma is a decimal point for floats, so "0,25" is 0.25, but "1,000.5" has two points and gives
// 0. For integers a comma is an error. Spaces around numbers and enum names are ignored, whereas "
// true" is false. Booleans accept "yes" and "true" but not "1". One unknown name voids a whole
// enum combination. 2147483648 is one above the 32-bit maximum.
const ParseCase kParseCases[] = {
    {"IntSpacesAround", " 42 ", FieldKind::Int, CellValue(int32_t{42}), nullptr},
    {"IntNegative", "-17", FieldKind::Int, CellValue(int32_t{-17}), nullptr},
    {"IntPlusSign", "+5", FieldKind::Int, CellValue(int32_t{5}), nullptr},
    {"IntMin", "-2147483648", FieldKind::Int, CellValue(int32_t{INT32_MIN}), nullptr},
    {"IntEmptyIsSilentZero", "", FieldKind::Int, CellValue(int32_t{0}), nullptr},
    {"IntAbsentIsSilentZero", std::nullopt, FieldKind::Int, CellValue(int32_t{0}), nullptr},
    {"IntDecimalPointWarns", "1.5", FieldKind::Int, CellValue(int32_t{0}),
     "[Utilities] Error at parsing '1.5' to Integer"},
    {"IntGroupSeparatorWarns", "1,000", FieldKind::Int, CellValue(int32_t{0}),
     "[Utilities] Error at parsing '1,000' to Integer"},
    {"IntOverflowWarns", "2147483648", FieldKind::Int, CellValue(int32_t{0}),
     "[Utilities] Error at parsing '2147483648' to Integer"},
    {"FloatCommaIsDecimalPoint", "0,25", FieldKind::Float, CellValue(0.25f), nullptr},
    {"FloatExponentAndSign", " -1.5e2 ", FieldKind::Float, CellValue(-150.0f), nullptr},
    {"FloatLetters", "abc", FieldKind::Float, CellValue(0.0f), nullptr},
    {"FloatGroupAndPoint", "1,000.5", FieldKind::Float, CellValue(0.0f), nullptr},
    {"FloatInfinityWord", "inf", FieldKind::Float, CellValue(0.0f), nullptr},
    {"FloatEmpty", "", FieldKind::Float, CellValue(0.0f), nullptr},
    {"BoolUpperYes", "YES", FieldKind::Bool, CellValue(true), nullptr},
    {"BoolMixedYes", "Yes", FieldKind::Bool, CellValue(true), nullptr},
    {"BoolTrue", "true", FieldKind::Bool, CellValue(true), nullptr},
    {"BoolNo", "No", FieldKind::Bool, CellValue(false), nullptr},
    {"BoolOne", "1", FieldKind::Bool, CellValue(false), nullptr},
    {"BoolSpaced", " true", FieldKind::Bool, CellValue(false), nullptr},
    {"EnumName", "red", FieldKind::Enum, CellValue(EnumValue{1}), nullptr},
    {"EnumSpaced", "  Green ", FieldKind::Enum, CellValue(EnumValue{2}), nullptr},
    {"EnumEmpty", "", FieldKind::Enum, std::nullopt, nullptr},
    {"EnumUnknown", "purple", FieldKind::Enum, std::nullopt, nullptr},
    {"EnumNumber", "7", FieldKind::Enum, CellValue(EnumValue{7}), nullptr},
    {"EnumCombined", "Red, blue", FieldKind::Enum, CellValue(EnumValue{5}), nullptr},
    {"EnumCombinedWithUnknown", "Red,Pink", FieldKind::Enum, std::nullopt, nullptr},
    {"TextUnchanged", " a b ", FieldKind::Text, CellValue(std::string(" a b ")), nullptr},
    {"TextAbsentStaysAbsent", std::nullopt, FieldKind::Text, std::nullopt, nullptr},
    {"ListIsNothing", "1,2,3", FieldKind::List, std::nullopt, nullptr},
};

INSTANTIATE_TEST_SUITE_P(Cells, UtilitiesParse, testing::ValuesIn(kParseCases),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(Utilities, EnumWithoutTypeIsNothing) {
    // A name can't be looked up without its enum type, so the result is nothing, not a crash or 0.
    EXPECT_EQ(Utilities::Parse("Red", FieldKind::Enum, nullptr), std::nullopt);
}

// The cells are compared as a whole list, so a missing or extra empty cell fails the case.
struct SplitCase {
    const char *name;
    const char *line;
    std::vector<std::string> cells;

    friend void PrintTo(const SplitCase &row, std::ostream *out) { *out << row.name; }
};

class UtilitiesSplit : public testing::TestWithParam<SplitCase> {};

TEST_P(UtilitiesSplit, GivesCells) {
    EXPECT_EQ(Utilities::Split(GetParam().line), GetParam().cells);
}

// Commas outside quotes separate, so n of them give n + 1 cells: ",," gives three and an empty
// line gives one. A quote switches quoting on or off even in mid-cell, and is not kept: a"b,c"d
// becomes ab,cd. Two quotes inside a quoted part stand for one.
const SplitCase kSplitCases[] = {
    {"QuotedComma", "a,\"b,c\"", {"a", "b,c"}},
    {"Empty", "", {""}},
    {"TrailingComma", "a,b,", {"a", "b", ""}},
    {"EmptyCellsKept", ",,", {"", "", ""}},
    {"DoubledQuoteIsOneQuote", "\"say \"\"hi\"\"\",x", {"say \"hi\"", "x"}},
    {"QuotesOnlyAroundPart", "a\"b,c\"d,e", {"ab,cd", "e"}},
    {"UnclosedQuoteRunsToEnd", "a,\"b,c", {"a", "b,c"}},
    {"EmptyQuotedCell", "\"\",z", {"", "z"}},
};

INSTANTIATE_TEST_SUITE_P(Lines, UtilitiesSplit, testing::ValuesIn(kSplitCases),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
