/*
 * Checks how an analytics event keeps its parameters and how it is written as one line of text. A
 * table of cases compares whole signals with their exact line, and two plain tests look at the
 * data beneath: its order, replacement and the kind of each value. Lookups return pointers, and
 * null stands for a missing key or a value of another kind.
 */
#include "game/core/signals/AppSignals.h"
#include "game/core/signals/EventData.h"

#include <gtest/gtest.h>

#include <string>

namespace game {
namespace {

struct TextCase {
    std::string name;
    SignalAnalyticsCustomSend signal;
    std::string expected;
};

// GoogleTest uses this to show a failing case by its name.
std::ostream &operator<<(std::ostream &out, const TextCase &c) {
    return out << c.name;
}

class AnalyticsText : public testing::TestWithParam<TextCase> {};

TEST_P(AnalyticsText, ReadsAsTheEventLine) {
    EXPECT_EQ(GetParam().signal.ToString(), GetParam().expected);
}

// An absent value and an empty text both keep their key and print nothing after the equals sign,
// as in "b=" and "source=". The name of each case becomes a test name, so it must be unique and
// hold no spaces.
INSTANTIATE_TEST_SUITE_P(
    SignalAnalyticsCustomSend, AnalyticsText,
    testing::Values(
        TextCase{"AbsentValueIsEmpty", {"e", {{"a", 1}, {"b", EventValue()}}}, "EventName: e, EventData: a=1,b="},
        TextCase{"NoParameters", {"e", {}}, "EventName: e, EventData: "},
        TextCase{"KeepsInsertionOrder",
                 {"resource_movement",
                  {{"movement", "income"}, {"resource", "Wood"}, {"amount", 5}, {"amount_total", -3}, {"source", ""}}},
                 "EventName: resource_movement, EventData: movement=income,resource=Wood,amount=5,amount_total=-3,"
                 "source="},
        TextCase{"EnumerationByName",
                 {"level_complete_advance", {{"tag", EventValue::Enum("Build", 1)}, {"level_player_virtual", 7}}},
                 "EventName: level_complete_advance, EventData: tag=Build,level_player_virtual=7"},
        TextCase{"ListOfValues",
                 {"e", {{"levels", std::vector<EventValue>{2, 3}}, {"empty", std::vector<EventValue>{}}}},
                 "EventName: e, EventData: levels=[2,3],empty=[]"}),
    [](const auto &info) { return info.param.name; });

// Replacing a value keeps its place and may change its kind: "a" turns from the integer 1 into the
// text "x" and stays first, while the new key "c" goes to the end.
TEST(EventData, SettingAnExistingKeyReplacesItInPlace) {
    EventData data{{"a", 1}, {"b", 2}};
    data.Set("a", "x");
    data.Set("c", 3);
    EXPECT_EQ(data.ToText(), "a=x,b=2,c=3");
    ASSERT_NE(data.Find("a"), nullptr);
    EXPECT_EQ(*data.Find("a")->AsText(), "x");
    EXPECT_EQ(data.Find("a")->AsInt(), nullptr);
    EXPECT_EQ(data.Find("missing"), nullptr);
}

TEST(EventData, ValuesKeepTheirKind) {
    EventData data{{"count", 4}, {"place", "ad"}, {"tag", EventValue::Enum("Build", 1)}, {"none", EventValue()}};
    EXPECT_EQ(*data.Find("count")->AsInt(), 4);
    EXPECT_EQ(*data.Find("place")->AsText(), "ad");
    // The enumeration keeps its number beside its name, though the text form prints only the name.
    EXPECT_EQ(data.Find("tag")->AsEnum()->Value, 1);
    // The key is present with an empty value, so Find returns a pointer here and not null.
    EXPECT_TRUE(data.Find("none")->IsNone());
    EXPECT_EQ(data.Find("place")->AsInt(), nullptr) << "a text is not read as an integer";
}

} // namespace
} // namespace game
