#include "engine/kernel/InvariantText.h"

#include <gtest/gtest.h>

#include <cctype>
#include <clocale>
#include <string>

namespace engine {
namespace {

// Each rule runs under the C locale and under Turkish ones, where the C
// library's own case functions answer differently for I.
class InvariantText : public ::testing::TestWithParam<const char *> {
protected:
    void SetUp() override {
        _previous = std::setlocale(LC_ALL, nullptr);
        if (std::setlocale(LC_ALL, GetParam()) == nullptr)
            GTEST_SKIP() << "locale " << GetParam() << " is not installed (scripts/setup makes it)";
        if (std::string(GetParam()) != "C") {
            ASSERT_NE(std::tolower('I'), 'i') << "the locale must really lower I otherwise, or this run proves nothing";
        }
    }
    void TearDown() override { std::setlocale(LC_ALL, _previous.c_str()); }

private:
    std::string _previous;
};

struct Lowered {
    const char *text;
    const char *lower;
};

TEST_P(InvariantText, AsciiRulesLowerOnlyAToZ) {
    const Lowered rows[] = {
        {"MixedCase ID", "mixedcase id"},
        {"IRON", "iron"},
        {"@[`{", "@[`{"},   // the neighbours of A-Z and a-z
        {"ÄÖ İı", "ÄÖ İı"}, // no byte outside ASCII changes
        {"ok\xff\xfe"
         "OK",
         "ok\xff\xfe"
         "ok"}, // nor one that is no UTF-8
        {"", ""},
    };
    for (const Lowered &row : rows)
        EXPECT_EQ(ToLowerAscii(row.text), row.lower) << row.text;
    EXPECT_TRUE(IsLowerAscii('i'));
    EXPECT_FALSE(IsLowerAscii('I'));
    EXPECT_FALSE(IsLowerAscii('\xfd')) << "the dotless i of the Turkish 8-bit code page";
}

TEST_P(InvariantText, AsciiCompares) {
    struct Row {
        const char *a;
        const char *b;
        int order; // the sign CompareIgnoreCaseAscii gives
    } rows[] = {
        {"Id", "ID", 0},
        {"id",
         "\xc4\xb1"
         "d",
         -1},                  // the dotless i is no i
        {"Wood", "woods", -1}, // a prefix sorts first
        {"apple", "Banana", -1},
        {"Zeta", "alpha", 1},
        {"_a", "Ab", -1},     // lowered, not raised: '_' sorts before 'a' but after 'A'
        {"@", "`", -1},       // they differ by 0x20 yet are no letters
        {"\xc3\xa9", "z", 1}, // bytes compare unsigned
        {"", "", 0},
    };
    const auto sign = [](int value) { return (value > 0) - (value < 0); };
    for (const Row &row : rows) {
        EXPECT_EQ(sign(CompareIgnoreCaseAscii(row.a, row.b)), row.order) << row.a << " / " << row.b;
        EXPECT_EQ(sign(CompareIgnoreCaseAscii(row.b, row.a)), -row.order) << row.b << " / " << row.a;
        EXPECT_EQ(EqualsIgnoreCaseAscii(row.a, row.b), row.order == 0) << row.a << " / " << row.b;
    }
}

TEST_P(InvariantText, AsciiContains) {
    struct Row {
        const char *text;
        const char *part;
        bool found;
    } rows[] = {
        {"Island_03", "island", true},
        {"game_LEVEL", "Level", true},
        {"IRONWOOD", "nwo", true},
        {"anything", "", true},
        {"", "", true},
        {"ab", "abc", false},
        {"Ironwood", "ıron", false},
    };
    for (const Row &row : rows)
        EXPECT_EQ(ContainsIgnoreCaseAscii(row.text, row.part), row.found) << row.text << " / " << row.part;
}

TEST_P(InvariantText, InvariantRulesLowerLatinGreekAndCyrillic) {
    const Lowered rows[] = {
        {"WOOD", "wood"},
        {"Iron", "iron"},
        {"ÄÖÜ Straße", "äöü straße"},
        {"ĀĞŁŽ", "āğłž"}, // Extended-A pairs on even and on odd code points
        {"ĹĽŃŇŸ", "ĺľńňÿ"},
        {"İı ĸ ŉ ſ", "İı ĸ ŉ ſ"}, // no simple mapping: the dotted I stays
        {"ΞΥΛΟ", "ξυλο"},
        {"ДЕРЕВО Ёж Ђ", "дерево ёж ђ"},
        {"×÷", "×÷"},                     // Latin-1 signs between the letters
        {"ok\xff\xfeOK", "ok\xff\xfeok"}, // bytes that are no UTF-8 stay
        {"\xc3", "\xc3"},                 // a sequence cut short too
    };
    for (const Lowered &row : rows)
        EXPECT_EQ(ToLowerInvariant(row.text), row.lower) << row.text;
    EXPECT_TRUE(EqualsIgnoreCaseInvariant("ÄPFEL", "äpfel"));
    EXPECT_TRUE(EqualsIgnoreCaseInvariant("IRON", "iron"));
    EXPECT_FALSE(EqualsIgnoreCaseInvariant("IRON", "ıron"));
    EXPECT_FALSE(EqualsIgnoreCaseInvariant("Straße", "STRASSE")) << "simple mapping only";
}

INSTANTIATE_TEST_SUITE_P(Locales, InvariantText, ::testing::Values("C", "tr_TR.UTF-8", "tr_TR.ISO-8859-9"),
                         [](const ::testing::TestParamInfo<const char *> &info) {
                             std::string name = info.param;
                             for (char &c : name) {
                                 if (!std::isalnum(static_cast<unsigned char>(c)))
                                     c = '_';
                             }
                             return name;
                         });

} // namespace
} // namespace engine
