/*
 * Checks how row lists are read from JSON text and written back, using a small container of its
 * own with one field of each of five kinds. Reading goes through the list description: it makes
 * new rows, fills the members the text names and replaces the container's rows only if the whole
 * text is good. The container therefore starts with one row named "old", which shows whether a
 * read replaced, appended or left things alone. The last test feeds written text back into the
 * reader.
 */
#include "game/config/quorvel/RowsJson.h"

#include "game/config/quorvel/RowList.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <ostream>

namespace {

enum class Mode : int32_t { Off = 0, On = 1 };

// The static local lives until the program ends, so field tables may refer to it.
const quorvel::EnumType &ModeEnum() {
    static const quorvel::EnumType type{"Mode", {{"Off", 0}, {"On", 1}}};
    return type;
}

// Most defaults differ from zero or empty, so a member missing from the JSON can be told from one
// read as zero.
struct Item {
    std::string name = "default";
    int32_t level = 1;
    float weight = 0.5f;
    bool rare = false;
    Mode mode = Mode::Off;

    // The order of these calls is the order in which members are written, which the write test
    // checks.
    static const quorvel::FieldTable<Item> &Fields() {
        static const auto table = quorvel::FieldTable<Item>("Item")
                                      .Text("name", &Item::name)
                                      .Int("level", &Item::level)
                                      .Float("weight", &Item::weight)
                                      .Bool("rare", &Item::rare)
                                      .Enum("mode", &Item::mode, ModeEnum());
        return table;
    }
};

class Items : public quorvel::DataContainerBase {
public:
    std::vector<Item> rows{Item{"old"}};
    static const quorvel::RowListField &List() {
        // Built on first use, so Item::Fields() is ready whatever the order of static
        // initialisation. The list holds a pointer to member and can serve any Items object.
        static const quorvel::RowList<Items, Item> list("rows", "1", &Items::rows, Item::Fields());
        return list;
    }
};

TEST(RowsJson, ReadsMembersByNameKeepingDefaults) {
    Items items;
    std::vector<quorvel::ReadProblem> problems;
    // Enum names match in any case ("on") and numbers work too (1). The unknown member "extra" is
    // ignored.
    ASSERT_TRUE(quorvel::ReadRowsText(R"([{"name": "axe", "level": 3, "mode": "on", "extra": [1]},
                                          {"name": null, "weight": 2, "rare": true, "mode": 1}])",
                                      Items::List(), items, "Items.json", problems));
    // Two rows and not three: the "old" row is gone.
    ASSERT_EQ(items.rows.size(), 2u);
    EXPECT_EQ(items.rows[0].name, "axe");
    EXPECT_EQ(items.rows[0].level, 3);
    EXPECT_EQ(items.rows[0].weight, 0.5f) << "a missing member keeps its default";
    EXPECT_EQ(items.rows[0].mode, Mode::On);
    // A null text reads as empty, unlike a missing member, which would leave "default".
    EXPECT_EQ(items.rows[1].name, "");
    EXPECT_EQ(items.rows[1].weight, 2.0f);
    EXPECT_TRUE(items.rows[1].rare);
    EXPECT_EQ(items.rows[1].mode, Mode::On);
}

// The expected problem is only the start of the message, so the wording after it may vary.
struct BadText {
    const char *name;
    const char *text;
    const char *expectedProblem;

    friend void PrintTo(const BadText &row, std::ostream *out) { *out << row.name; }
};

class RowsJsonRejects : public testing::TestWithParam<BadText> {};

TEST_P(RowsJsonRejects, WholeTextAndNamesFileAndPath) {
    Items items;
    std::vector<quorvel::ReadProblem> problems;
    EXPECT_FALSE(quorvel::ReadRowsText(GetParam().text, Items::List(), items, "Items.json", problems));
    // Reading must report one problem per text. In StringForInt the first row is fine, yet it is
    // not kept once the second fails.
    ASSERT_EQ(problems.size(), 1u);
    // rfind with position 0 can match only at the start, which makes this a prefix test.
    EXPECT_EQ(problems[0].Text().rfind(GetParam().expectedProblem, 0), 0u) << problems[0].Text();
    ASSERT_EQ(items.rows.size(), 1u) << "a rejected text changes nothing";
    EXPECT_EQ(items.rows[0].name, "old");
}

// The path gives the zero-based row and then the member, so /1/level is the second row. Numbers
// are neither cut nor wrapped: 1.5 is not read as 1, nor 4294967296, which is 2^32, as 0. 1e300 is
// a valid double but too large for a 32-bit float.
const BadText kBadTexts[] = {
    {"StringForInt", R"([{"level": 1}, {"level": "free"}])", "Items.json /1/level: expected 32-bit integer"},
    {"FractionForInt", R"([{"level": 1.5}])", "Items.json /0/level: expected 32-bit integer"},
    {"IntOutOfRange", R"([{"level": 4294967296}])", "Items.json /0/level: expected 32-bit integer"},
    {"FloatOutOfRange", R"([{"weight": 1e300}])", "Items.json /0/weight: expected 32-bit float"},
    {"NumberForText", R"([{"name": 5}])", "Items.json /0/name: expected string or null"},
    {"StringForBool", R"([{"rare": "yes"}])", "Items.json /0/rare: expected boolean"},
    {"UnknownEnumName", R"([{"mode": "Sideways"}])", "Items.json /0/mode: expected a value of Mode"},
    {"NotAnArray", R"({"name": "axe"})", "Items.json /: expected array"},
    {"RowNotAnObject", R"([3])", "Items.json /0: expected object"},
    {"Malformed", R"([{"name": )", "Items.json /: not well-formed JSON"},
};

INSTANTIATE_TEST_SUITE_P(Texts, RowsJsonRejects, testing::ValuesIn(kBadTexts),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(RowsJson, WritesDeclarationOrderAndReadsBack) {
    Items items;
    // 1.25 has an exact binary form, so the value read back can be compared without a tolerance.
    items.rows = {Item{"bow", 2, 1.25f, true, Mode::On}, Item{}};
    std::string text = quorvel::WriteRowsText(Items::List(), items);

    // find gives the first match, so these checks compare positions within the first row.
    EXPECT_LT(text.find("\"name\""), text.find("\"level\""));
    EXPECT_LT(text.find("\"level\""), text.find("\"weight\""));
    EXPECT_LT(text.find("\"rare\""), text.find("\"mode\""));
    EXPECT_NE(text.find('\n'), std::string::npos) << "the text is indented";

    Items copy;
    std::vector<quorvel::ReadProblem> problems;
    ASSERT_TRUE(quorvel::ReadRowsText(text, Items::List(), copy, "copy.json", problems));
    ASSERT_EQ(copy.rows.size(), 2u);
    EXPECT_EQ(copy.rows[0].name, "bow");
    EXPECT_EQ(copy.rows[0].weight, 1.25f);
    EXPECT_EQ(copy.rows[0].mode, Mode::On);
    EXPECT_EQ(copy.rows[1].level, 1);
}

} // namespace
