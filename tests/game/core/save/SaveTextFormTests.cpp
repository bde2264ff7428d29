// The text of single values in the save file: date-times, floats, strings,
// table keys and enumerations.

#include "game/core/save/DateTime.h"
#include "game/core/save/JsonSerializerSettings.h"
#include "game/core/save/SaveJsonSchema.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <ostream>

namespace game {
namespace {

// The text is used in both directions: as the expected output for value, and as the input that
// must give value back.
struct DateTextRow {
    const char *name;
    DateTime value;
    const char *text;

    friend void PrintTo(const DateTextRow &row, std::ostream *out) { *out << row.name; }
};

class DateTimeText : public ::testing::TestWithParam<DateTextRow> {};

TEST_P(DateTimeText, WritesRoundTripFormAndReadsItBack) {
    const DateTextRow &row = GetParam();
    EXPECT_EQ(row.value.ToRoundTripString(), row.text);
    auto parsed = DateTime::ParseRoundTrip(row.text);
    ASSERT_TRUE(parsed.has_value());
    // Ticks and kind are compared separately so that a lost zone mark shows up even when the time
    // itself is right.
    EXPECT_EQ(parsed->Ticks(), row.value.Ticks());
    EXPECT_EQ(parsed->Kind(), row.value.Kind());
}

// The suffix follows the kind: Z for UTC, nothing for unspecified. The fraction has up to seven
// digits, one tick being .0000001, and loses its trailing zeros: 1,230,000 ticks give .123, and a
// whole second has no decimal point at all. Zero and Latest are the two ends of the range.
INSTANTIATE_TEST_SUITE_P(
    Rows, DateTimeText,
    ::testing::Values(
        DateTextRow{"HalfSecondUtc", DateTime::FromParts(2024, 3, 1, 10, 20, 30, DateTimeKind::Utc, 5'000'000),
                    "2024-03-01T10:20:30.5Z"},
        DateTextRow{"WholeSecondUtc", DateTime::FromParts(2024, 3, 1, 10, 20, 30, DateTimeKind::Utc),
                    "2024-03-01T10:20:30Z"},
        DateTextRow{"Zero", DateTime(), "0001-01-01T00:00:00"},
        DateTextRow{"OneTick", DateTime::FromParts(2024, 2, 29, 0, 0, 0, DateTimeKind::Utc, 1),
                    "2024-02-29T00:00:00.0000001Z"},
        DateTextRow{"TrailingZerosCut",
                    DateTime::FromParts(1999, 12, 31, 23, 59, 59, DateTimeKind::Unspecified, 1'230'000),
                    "1999-12-31T23:59:59.123"},
        DateTextRow{"Latest", DateTime(DateTime::kMaxTicks, DateTimeKind::Utc), "9999-12-31T23:59:59.9999999Z"}),
    [](const auto &info) { return info.param.name; });

// Offsets read as local time, so the zone is fixed for these.
class LocalDateTime : public ::testing::Test {
protected:
    // The time zone belongs to the whole process, so the previous setting is kept for TearDown. It
    // is copied into a string because the pointer from getenv may not survive the setenv call
    // below.
    void SetUp() override {
        const char *zone = std::getenv("TZ");
        _hadZone = zone != nullptr;
        if (_hadZone)
            _previousZone = zone;
        // In this notation the sign is reversed: CET-1 is one hour ahead of UTC. Summer time runs
        // from the last Sunday of March to the last Sunday of October, a 5 meaning the last week
        // of the month.
        setenv("TZ", "CET-1CEST,M3.5.0,M10.5.0/3", 1);
        // Makes the C library take up the new TZ value before a test converts any time.
        tzset();
    }
    void TearDown() override {
        // An unset variable and an empty one are different settings, so a zone that was not set is
        // removed again, not restored as empty text.
        if (_hadZone) {
            setenv("TZ", _previousZone.c_str(), 1);
        } else {
            unsetenv("TZ");
        }
        tzset();
    }

private:
    bool _hadZone = false;
    std::string _previousZone;
};

TEST_F(LocalDateTime, OffsetTextIsConvertedToLocalTime) {
    // 10:20:30 at -05:00 is 15:20:30 UTC, 16:20:30 in winter CET.
    auto parsed = DateTime::ParseRoundTrip("2024-03-01T10:20:30-05:00");
    ASSERT_TRUE(parsed.has_value());
    EXPECT_EQ(parsed->Kind(), DateTimeKind::Local);
    EXPECT_EQ(*parsed, DateTime::FromParts(2024, 3, 1, 16, 20, 30, DateTimeKind::Local));
    // The offset written is that of the local zone. The original -05:00 is not kept; only the
    // moment it stood for is.
    EXPECT_EQ(parsed->ToRoundTripString(), "2024-03-01T16:20:30+01:00");
}

TEST_F(LocalDateTime, LocalTimeWritesItsSummerOffset) {
    // Noon UTC in July is 14:00 here, two hours ahead, while the March time in the test above gets
    // one. The offset has to come from the date and not from a constant for the zone.
    DateTime summer = DateTime::FromParts(2024, 7, 1, 12, 0, 0, DateTimeKind::Utc).ToLocalTime();
    EXPECT_EQ(summer.ToRoundTripString(), "2024-07-01T14:00:00+02:00");
    EXPECT_EQ(summer.ToUniversalTime(), DateTime::FromParts(2024, 7, 1, 12, 0, 0, DateTimeKind::Utc));
}

TEST(DateTimeParse, RejectsTextNotInRoundTripForm) {
    // Each text breaks one rule: empty, no time, a space for the T, month 13, 29 February in a
    // common year, hour 24, a point without digits, a doubled Z, an incomplete offset, year 0, and
    // a trailing space.
    for (const char *text : {"", "2024-03-01", "2024-03-01 10:20:30", "2024-13-01T10:20:30", "2023-02-29T10:20:30",
                             "2024-03-01T24:00:00", "2024-03-01T10:20:30.", "2024-03-01T10:20:30ZZ",
                             "2024-03-01T10:20:30+5", "0000-01-01T00:00:00", "2024-03-01T10:20:30 "}) {
        EXPECT_FALSE(DateTime::ParseRoundTrip(text).has_value()) << text;
    }
    // The same form without a suffix is valid, which shows that the texts above fail for their own
    // defects.
    EXPECT_EQ(DateTime::ParseRoundTrip("2024-03-01T10:20:30")->Kind(), DateTimeKind::Unspecified);
}

TEST(DateTimeLogText, UsesMonthDayYear) {
    EXPECT_EQ(DateTime::FromParts(2024, 3, 1, 9, 5, 7, DateTimeKind::Utc).ToString(), "03/01/2024 09:05:07");
}

// The text is the shortest that reads back as the same float, so a third needs only 0.33333334.
// Whole numbers gain .0 to stay recognisable as floats, but a value written with an exponent, such
// as 1e+20, does not.
TEST(FloatText, ShortestRoundTripWithDecimalPlace) {
    struct Row {
        float value;
        const char *text;
    } rows[] = {{0.0f, "0.0"},
                {0.1f, "0.1"},
                {3.0f, "3.0"},
                {-2.5f, "-2.5"},
                {1.0f / 3.0f, "0.33333334"},
                {16777216.0f, "16777216.0"},
                {1e20f, "1e+20"},
                {-0.0f, "-0.0"}};
    JsonSerializerSettings settings;
    for (const Row &row : rows) {
        EXPECT_EQ(ToJsonText(row.value, settings), row.text);
        // Starts at a value that no row contains, so a reader that left it untouched would fail.
        float back = -1.0f;
        ReadJsonText(row.text, back);
        EXPECT_EQ(back, row.value) << row.text;
    }
}

// JSON has no number literal for these values, so they are written as quoted names, and the float
// reader has to accept those strings.
TEST(FloatText, NonFiniteValuesAreStringsThatReadBack) {
    JsonSerializerSettings settings;
    EXPECT_EQ(ToJsonText(std::numeric_limits<float>::quiet_NaN(), settings), "\"NaN\"");
    EXPECT_EQ(ToJsonText(std::numeric_limits<float>::infinity(), settings), "\"Infinity\"");
    EXPECT_EQ(ToJsonText(-std::numeric_limits<float>::infinity(), settings), "\"-Infinity\"");
    float value = 0.0f;
    ReadJsonText("\"NaN\"", value);
    // NaN is unequal even to itself, so an equality check could not pass here.
    EXPECT_TRUE(std::isnan(value));
    ReadJsonText("\"-Infinity\"", value);
    EXPECT_EQ(value, -std::numeric_limits<float>::infinity());
}

TEST(FloatText, AnyJsonNumberReadsAsFloat) {
    // The last two rows go beyond what a float can hold. 1e39 is above its maximum of about 3.4e38
    // and becomes infinity, and 1e-50 is too small and becomes zero; neither is an error.
    struct Row {
        const char *text;
        float value;
    } rows[] = {{"7", 7.0f},
                {"-0.25", -0.25f},
                {"1E2", 100.0f},
                {"2.5e-1", 0.25f},
                {"1e39", std::numeric_limits<float>::infinity()},
                {"1e-50", 0.0f}};
    for (const Row &row : rows) {
        float value = -1.0f;
        ReadJsonText(row.text, value);
        EXPECT_EQ(value, row.value) << row.text;
    }
}

TEST(StringText, EscapesOnlyQuoteBackslashAndControlCharacters) {
    JsonSerializerSettings settings;
    SavedText text = std::string("a\"b\\c/d\n\t\x01 \xC3\xA9 \xE2\x80\xA8 <>&'");
    EXPECT_EQ(ToJsonText(text, settings), "\"a\\\"b\\\\c/d\\n\\t\\u0001 \xC3\xA9 \xE2\x80\xA8 <>&'\"");
    SavedText back;
    ReadJsonText(ToJsonText(text, settings), back);
    EXPECT_EQ(back, text);
}

TEST(StringText, TextThatIsNotUtf8IsRepairedSoTheFileStaysReadable) {
    JsonSerializerSettings settings;
    // The literal is split because a hexadecimal escape takes in every hex digit that follows, and
    // the letter c is one.
    SavedText broken = std::string("ab\xFF"
                                   "c\xE2\x82");
    // Each bad byte is replaced by U+FFFD. The lone 0xFF gives one, and the cut-off sequence of
    // two bytes at the end gives two. The valid letters around them stay.
    EXPECT_EQ(ToJsonText(broken, settings), "\"ab\xEF\xBF\xBD"
                                            "c\xEF\xBF\xBD\xEF\xBF\xBD\"");
}

TEST(StringText, ReadsEscapesAndSurrogatePairs) {
    SavedText value;
    // In a raw string the escapes reach the reader undecoded. The two halves d83d and de00 must be
    // joined into one character, U+1F600, which takes four bytes in UTF-8.
    ReadJsonText(R"("\u00e9\ud83d\ude00\/\b\f\r")", value);
    EXPECT_EQ(value, std::string("\xC3\xA9\xF0\x9F\x98\x80/\b\f\r"));
    // Only the half without a partner is replaced; the x after it must not be swallowed.
    ReadJsonText(R"("\ud800x")", value); // a lone surrogate
    EXPECT_EQ(value, std::string("\xEF\xBF\xBDx"));
}

TEST(TableKeys, TextKeysAsTheyAreIntegerAndEnumerationKeysAsDecimal) {
    auto currencies = NewTable<std::string, int32_t>();
    currencies->Set("Wood", 3);
    auto stars = NewTable<int32_t, int32_t>();
    stars->Set(-1, 2);
    stars->Set(10, 3);
    auto upgrades = NewTable<EUpgradeSequenceType, int32_t>();
    upgrades->Set(EUpgradeSequenceType::Health, 1);

    JsonSerializerSettings shared = JsonSerializerSettings::WithCustomResolver();
    EXPECT_EQ(ToJsonText(currencies, shared), R"({"Wood":3})");
    EXPECT_EQ(ToJsonText(stars, shared), R"({"-1":2,"10":3})");
    // Health has the value 2, and with the resolver that number is the key.
    EXPECT_EQ(ToJsonText(upgrades, shared), R"({"2":1})");
    // Without the resolver the serializer names the value.
    EXPECT_EQ(ToJsonText(upgrades, JsonSerializerSettings{}), R"({"Health":1})");

    SavedTable<EUpgradeSequenceType, int32_t> read;
    // Reading takes both forms of key, and names in any letter case, so files written with or
    // without the resolver can be loaded.
    ReadJsonText(R"({"2":1,"speed":4})", read);
    ASSERT_EQ(read->Count(), 2u);
    EXPECT_EQ(*read->Find(EUpgradeSequenceType::Health), 1);
    EXPECT_EQ(*read->Find(EUpgradeSequenceType::Speed), 4);
}

TEST(EnumerationValues, WrittenAsIntegersReadFromIntegerOrName) {
    // These are the default settings, without the resolver. Enumeration values are numbers even
    // here; the resolver matters only for table keys.
    JsonSerializerSettings settings;
    auto upgrade = std::make_shared<UpgradeSequenceDto>(UpgradeSequenceDto{EUpgradeSequenceType::MaxStack, 2});
    EXPECT_EQ(ToJsonText(upgrade, settings), R"({"Type":4,"Level":2})");
    std::shared_ptr<UpgradeSequenceDto> read;
    ReadJsonText(R"({"Type":"ObjectsDamage"})", read);
    EXPECT_EQ(read->Type, EUpgradeSequenceType::ObjectsDamage);
}

} // namespace
} // namespace game
