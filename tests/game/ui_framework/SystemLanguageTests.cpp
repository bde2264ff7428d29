#include "game/ui_framework/SystemLanguage.h"

#include "sdk/vexolt/VexoltLanguage.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace {

using game::SystemLanguage;

TEST(SystemLanguage, NamesAndNumbersMatchTheSdksEnumeration) {
    for (int number = 0; number <= 42; ++number) {
        const auto language = static_cast<SystemLanguage>(number);
        const std::string name = game::SystemLanguageName(language);
        SCOPED_TRACE(name);
        EXPECT_EQ(name, sdk::LanguageName(static_cast<sdk::VexoltLanguage>(number)));
        EXPECT_EQ(game::ParseSystemLanguage(name), language);
    }
    EXPECT_EQ(game::SystemLanguageName(SystemLanguage::English), "English");
    EXPECT_EQ(static_cast<int>(SystemLanguage::English), 10);
    EXPECT_EQ(game::ParseSystemLanguage("Hungarian"), SystemLanguage::Hugarian);
    EXPECT_EQ(game::ParseSystemLanguage("Hindi"), std::nullopt) << "Hindi is the SDK's only";
    EXPECT_EQ(game::ParseSystemLanguage("english"), std::nullopt);
    EXPECT_EQ(game::SystemLanguageName(static_cast<SystemLanguage>(43)), "Unknown");
    EXPECT_EQ(game::SystemLanguageName(static_cast<SystemLanguage>(-1)), "Unknown");
}

TEST(SystemLanguage, MapsLocalesOntoLanguages) {
    struct Row {
        const char* locale;
        SystemLanguage expected;
    };
    const Row rows[] = {
        {"ja_JP.UTF-8", SystemLanguage::Japanese},
        {"en_GB", SystemLanguage::English},
        {"de_DE@euro", SystemLanguage::German},
        {"pt_BR.UTF-8", SystemLanguage::Portuguese},
        {"hu", SystemLanguage::Hugarian},
        {"nb_NO.UTF-8", SystemLanguage::Norwegian},
        {"sr_RS@latin", SystemLanguage::SerboCroatian},
        {"zh_CN.UTF-8", SystemLanguage::ChineseSimplified},
        {"zh_TW.UTF-8", SystemLanguage::ChineseTraditional},
        {"zh_HK", SystemLanguage::ChineseTraditional},
        {"zh.UTF-8", SystemLanguage::Chinese},
        {"JA_jp", SystemLanguage::Japanese},
        {"C", SystemLanguage::English},
        {"POSIX", SystemLanguage::English},
        {"C.UTF-8", SystemLanguage::English},
        {"", SystemLanguage::English},
        {"hi_IN", SystemLanguage::English},
        {"tlh", SystemLanguage::English},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.locale);
        EXPECT_EQ(game::SystemLanguageFromLocale(row.locale), row.expected);
    }
}

// Restores one environment variable when it goes.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : _name(name) {
        if (const char* old = std::getenv(name))
            _old = old;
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
    const char* _name;
    std::optional<std::string> _old;
};

TEST(LocaleSystemLanguage, ReadsTheFirstSetLocaleVariable) {
    struct Row {
        const char* name;
        const char* all;
        const char* messages;
        const char* lang;
        SystemLanguage expected;
    };
    const Row rows[] = {
        {"LC_ALL wins", "fr_FR.UTF-8", "de_DE", "ja_JP", SystemLanguage::French},
        {"then LC_MESSAGES", nullptr, "de_DE", "ja_JP", SystemLanguage::German},
        {"an empty LC_ALL does not count", "", nullptr, "ja_JP.UTF-8", SystemLanguage::Japanese},
        {"nothing set", nullptr, nullptr, nullptr, SystemLanguage::English},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ScopedEnv all("LC_ALL", row.all), messages("LC_MESSAGES", row.messages), lang("LANG", row.lang);
        EXPECT_EQ(game::LocaleSystemLanguage().GetSystemLanguage(), row.expected);
    }
}

} // namespace
