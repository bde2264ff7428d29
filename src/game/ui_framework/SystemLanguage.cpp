/*
 * Turns a POSIX locale into the SDK's language value. LocaleSystemLanguage picks one environment
 * variable and hands its text to SystemLanguageFromLocale, which cuts out the language code,
 * lowers its case and looks it up in a table. Chinese is settled before the lookup by ChineseFor,
 * because script and territory choose between three values.
 */
#include "game/ui_framework/SystemLanguage.h"

#include "engine/kernel/InvariantText.h"

#include <cstdlib>
#include <string>
#include <utility>

namespace game {
namespace {

using sdk::VexoltLanguage;

// ISO 639 language codes of the locale environment.
constexpr std::pair<std::string_view, VexoltLanguage> kCodes[] = {
    {"af", VexoltLanguage::Afrikaans},     {"ar", VexoltLanguage::Arabic},        {"eu", VexoltLanguage::Basque},
    {"be", VexoltLanguage::Belarusian},    {"bg", VexoltLanguage::Bulgarian},     {"ca", VexoltLanguage::Catalan},
    {"cs", VexoltLanguage::Czech},         {"da", VexoltLanguage::Danish},        {"nl", VexoltLanguage::Dutch},
    {"en", VexoltLanguage::English},       {"et", VexoltLanguage::Estonian},      {"fo", VexoltLanguage::Faroese},
    {"fi", VexoltLanguage::Finnish},       {"fr", VexoltLanguage::French},        {"de", VexoltLanguage::German},
    {"el", VexoltLanguage::Greek},         {"he", VexoltLanguage::Hebrew},        {"iw", VexoltLanguage::Hebrew},
    {"hu", VexoltLanguage::Hugarian},      {"is", VexoltLanguage::Icelandic},     {"id", VexoltLanguage::Indonesian},
    {"in", VexoltLanguage::Indonesian},    {"it", VexoltLanguage::Italian},       {"ja", VexoltLanguage::Japanese},
    {"ko", VexoltLanguage::Korean},        {"lv", VexoltLanguage::Latvian},       {"lt", VexoltLanguage::Lithuanian},
    {"no", VexoltLanguage::Norwegian},     {"nb", VexoltLanguage::Norwegian},     {"nn", VexoltLanguage::Norwegian},
    {"pl", VexoltLanguage::Polish},        {"pt", VexoltLanguage::Portuguese},    {"ro", VexoltLanguage::Romanian},
    {"ru", VexoltLanguage::Russian},       {"sh", VexoltLanguage::SerboCroatian}, {"sr", VexoltLanguage::SerboCroatian},
    {"hr", VexoltLanguage::SerboCroatian}, {"bs", VexoltLanguage::SerboCroatian}, {"sk", VexoltLanguage::Slovak},
    {"sl", VexoltLanguage::Slovenian},     {"es", VexoltLanguage::Spanish},       {"sv", VexoltLanguage::Swedish},
    {"th", VexoltLanguage::Thai},          {"tr", VexoltLanguage::Turkish},       {"uk", VexoltLanguage::Ukrainian},
    {"vi", VexoltLanguage::Vietnamese},
};

VexoltLanguage ChineseFor(std::string_view territoryAndScript) {
    const std::string rest = engine::ToLowerAscii(territoryAndScript);
    // The script "hant" may stand anywhere, but a territory counts only at the start, so "Hans_TW"
    // is simplified while "TW@euro" is traditional.
    if (rest.find("hant") != std::string::npos || rest.starts_with("tw") || rest.starts_with("hk") ||
        rest.starts_with("mo"))
        return VexoltLanguage::ChineseTraditional;
    // A plain "zh" or "zh.UTF-8" names neither script nor territory and gets the general value.
    if (rest.empty())
        return VexoltLanguage::Chinese;
    return VexoltLanguage::ChineseSimplified;
}

} // namespace

sdk::VexoltLanguage SystemLanguageFromLocale(std::string_view locale) {
    // language[_territory][.codeset][@modifier]
    const size_t end = locale.find_first_of("_-.@");
    // Without a separator, end is npos and the whole text is the code. "pt_BR.UTF-8" gives "pt";
    // the table's codes are lower case, so "PT" matches as well.
    const std::string code = engine::ToLowerAscii(locale.substr(0, end));
    if (code == "zh") {
        // The npos test must come first, since it guards the index. A codeset or modifier directly
        // after "zh" is no territory and leaves the rest empty.
        const bool hasTerritory = end != std::string_view::npos && (locale[end] == '_' || locale[end] == '-');
        std::string_view rest = hasTerritory ? locale.substr(end + 1) : std::string_view{};
        // The codeset is cut off here, so "zh_Hant_HK.UTF-8" arrives as "Hant_HK".
        return ChineseFor(rest.substr(0, rest.find('.')));
    }
    for (const auto &[known, language] : kCodes) {
        if (known == code)
            return language;
    }
    return VexoltLanguage::English;
}

sdk::VexoltLanguage LocaleSystemLanguage::GetSystemLanguage() const {
    for (const char *variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char *value = std::getenv(variable);
        // An empty variable counts as unset. The first one with text decides even when its
        // language is not in the table: LC_ALL=C with LANG=ja_JP gives English.
        if (value != nullptr && *value != '\0')
            return SystemLanguageFromLocale(value);
    }
    return sdk::VexoltLanguage::English;
}

} // namespace game
