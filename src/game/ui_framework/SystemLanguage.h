#pragma once
// The device's language as the platform names it: the system-language
// enumeration, whose names and numbers the SDK's language enumeration
// shares (the SDK adds Hindi, 43), with name conversion and the desktop
// source that reads the locale environment.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace game {

enum class SystemLanguage : int32_t {
    Afrikaans = 0,
    Arabic = 1,
    Basque = 2,
    Belarusian = 3,
    Bulgarian = 4,
    Catalan = 5,
    Chinese = 6,
    Czech = 7,
    Danish = 8,
    Dutch = 9,
    English = 10,
    Estonian = 11,
    Faroese = 12,
    Finnish = 13,
    French = 14,
    German = 15,
    Greek = 16,
    Hebrew = 17,
    Hugarian = 18,
    Icelandic = 19,
    Indonesian = 20,
    Italian = 21,
    Japanese = 22,
    Korean = 23,
    Latvian = 24,
    Lithuanian = 25,
    Norwegian = 26,
    Polish = 27,
    Portuguese = 28,
    Romanian = 29,
    Russian = 30,
    SerboCroatian = 31,
    Slovak = 32,
    Slovenian = 33,
    Spanish = 34,
    Swedish = 35,
    Thai = 36,
    Turkish = 37,
    Ukrainian = 38,
    Vietnamese = 39,
    ChineseSimplified = 40,
    ChineseTraditional = 41,
    Unknown = 42,
};

// "English" for English; "Unknown" for a number outside the list.
std::string SystemLanguageName(SystemLanguage language);
// The value of a name; "Hungarian" is accepted for Hugarian. None for any other text.
std::optional<SystemLanguage> ParseSystemLanguage(std::string_view name);
// A POSIX locale ("ja_JP.UTF-8", "pt_BR", "zh_TW@euro") as a language;
// English for "C", "POSIX", an empty text or a language not in the list.
SystemLanguage SystemLanguageFromLocale(std::string_view locale);

// Where the device's language comes from.
class ISystemLanguage {
public:
    virtual ~ISystemLanguage() = default;
    virtual SystemLanguage GetSystemLanguage() const = 0;
};

// Desktop: the first set of LC_ALL, LC_MESSAGES and LANG, read at each call.
class LocaleSystemLanguage final : public ISystemLanguage {
public:
    SystemLanguage GetSystemLanguage() const override;
};

} // namespace game
