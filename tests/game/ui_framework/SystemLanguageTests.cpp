/*
 * Checks the path from the environment to a language value: which locale variable is read, how its
 * text maps to a language, and how languages convert to and from names and numbers. Each test
 * walks a table of rows, with a trace that names the failing row. The environment test swaps
 * process-wide variables through a guard object that puts them back after each row.
 */
#include "game/ui_framework/SystemLanguage.h"

#include "sdk/vexolt/VexoltLanguage.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace {

using sdk::VexoltLanguage;

// Converts every row in both directions, so a number and its name have to stay a pair.
TEST(SystemLanguage, NamesAndNumbersOfTheLanguageEnumeration) {
    struct Row {
        const char *name;
        int number;
    };
    const Row rows[] = {
        {"Afrikaans", 0},           {"English", 10},    {"Hugarian", 18},
        {"Japanese", 22},           {"Vietnamese", 39}, {"ChineseSimplified", 40},
        {"ChineseTraditional", 41}, {"Unknown", 42},    {"Hindi", 43},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(sdk::LanguageName(static_cast<VexoltLanguage>(row.number)), row.name);
        EXPECT_EQ(sdk::ParseLanguage(row.name), static_cast<VexoltLanguage>(row.number));
    }
    // Parsing accepts this spelling as well as the one in the table, while LanguageName returns
    // only the table's.
    EXPECT_EQ(sdk::ParseLanguage("Hungarian"), VexoltLanguage::Hugarian);
    // Names are matched with their exact case, and one that does not match gives an empty
    // optional, not Unknown.
    EXPECT_EQ(sdk::ParseLanguage("english"), std::nullopt);
    // 44 lies just past Hindi at 43 and -1 lies below the first value. Both give the same text as
    // the real Unknown at 42.
    EXPECT_EQ(sdk::LanguageName(static_cast<VexoltLanguage>(44)), "Unknown");
    EXPECT_EQ(sdk::LanguageName(static_cast<VexoltLanguage>(-1)), "Unknown");
}

// The part before the underscore picks the language, and encoding or modifier suffixes do not
// change it. Chinese also depends on the region: CN gives simplified, TW and HK give traditional,
// and no region gives plain Chinese. Empty and unrecognised locales fall back to English.
TEST(SystemLanguage, MapsLocalesOntoLanguages) {
    struct Row {
        const char *locale;
        VexoltLanguage expected;
    };
    const Row rows[] = {
        {"ja_JP.UTF-8", VexoltLanguage::Japanese},
        {"en_GB", VexoltLanguage::English},
        {"de_DE@euro", VexoltLanguage::German},
        {"pt_BR.UTF-8", VexoltLanguage::Portuguese},
        {"hu", VexoltLanguage::Hugarian},
        {"nb_NO.UTF-8", VexoltLanguage::Norwegian},
        {"sr_RS@latin", VexoltLanguage::SerboCroatian},
        {"zh_CN.UTF-8", VexoltLanguage::ChineseSimplified},
        {"zh_TW.UTF-8", VexoltLanguage::ChineseTraditional},
        {"zh_HK", VexoltLanguage::ChineseTraditional},
        {"zh.UTF-8", VexoltLanguage::Chinese},
        {"JA_jp", VexoltLanguage::Japanese},
        {"C", VexoltLanguage::English},
        {"POSIX", VexoltLanguage::English},
        {"C.UTF-8", VexoltLanguage::English},
        {"", VexoltLanguage::English},
        {"hi_IN", VexoltLanguage::English}, // a device never reports Hindi
        {"tlh", VexoltLanguage::English},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.locale);
        EXPECT_EQ(game::SystemLanguageFromLocale(row.locale), row.expected);
    }
}

// Restores one environment variable when it goes.
class ScopedEnv {
public:
    ScopedEnv(const char *name, const char *value) : _name(name) {
        // Copied into a string, because a later setenv may invalidate the pointer that getenv
        // returned.
        if (const char *old = std::getenv(name))
            _old = old;
        // Null removes the variable, while an empty string sets it to empty. The tests need to
        // tell the two apart.
        if (value != nullptr)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }
    ~ScopedEnv() {
        if (_old)
            ::setenv(_name, _old->c_str(), 1);
        else
            ::unsetenv(_name);
    }

private:
    // Only the pointer is kept, so the name must outlive this object, as the string literals used
    // here do.
    const char *_name;
    // Empty when the variable was not set before, so the destructor removes it instead of leaving
    // an empty value.
    std::optional<std::string> _old;
};

TEST(LocaleSystemLanguage, ReadsTheFirstSetLocaleVariable) {
    struct Row {
        const char *name;
        const char *all;
        const char *messages;
        const char *lang;
        VexoltLanguage expected;
    };
    // In the third row LC_ALL is set but empty and LC_MESSAGES is not set, so the search goes on
    // to LANG and finds Japanese.
    const Row rows[] = {
        {"LC_ALL wins", "fr_FR.UTF-8", "de_DE", "ja_JP", VexoltLanguage::French},
        {"then LC_MESSAGES", nullptr, "de_DE", "ja_JP", VexoltLanguage::German},
        {"an empty LC_ALL does not count", "", nullptr, "ja_JP.UTF-8", VexoltLanguage::Japanese},
        {"nothing set", nullptr, nullptr, nullptr, VexoltLanguage::English},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        // All three are set or removed for every row, so the locale of the machine running the
        // tests cannot affect the result. They are restored when the loop body ends.
        ScopedEnv all("LC_ALL", row.all), messages("LC_MESSAGES", row.messages), lang("LANG", row.lang);
        EXPECT_EQ(game::LocaleSystemLanguage().GetSystemLanguage(), row.expected);
    }
}

} // namespace
