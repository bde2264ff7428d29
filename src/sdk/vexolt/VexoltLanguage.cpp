/*
 * Converts between VexoltLanguage values and their names through one table in which a name's
 * position is its enum number, so 10 and "English" map to each other.
 */
#include "sdk/vexolt/VexoltLanguage.h"

#include <array>

namespace sdk {
namespace {

// The order must follow the enum's numbers, because both functions use the position as the value.
constexpr std::array<std::string_view, 44> kNames = {
    "Afrikaans",  "Arabic",   "Basque",  "Belarusian",    "Bulgarian",  "Catalan",           "Chinese",
    "Czech",      "Danish",   "Dutch",   "English",       "Estonian",   "Faroese",           "Finnish",
    "French",     "German",   "Greek",   "Hebrew",        "Hugarian",   "Icelandic",         "Indonesian",
    "Italian",    "Japanese", "Korean",  "Latvian",       "Lithuanian", "Norwegian",         "Polish",
    "Portuguese", "Romanian", "Russian", "SerboCroatian", "Slovak",     "Slovenian",         "Spanish",
    "Swedish",    "Thai",     "Turkish", "Ukrainian",     "Vietnamese", "ChineseSimplified", "ChineseTraditional",
    "Unknown",    "Hindi",
};

} // namespace

std::string LanguageName(VexoltLanguage language) {
    // A negative value becomes a huge size_t here, so the single upper bound check rejects it as
    // well.
    auto index = static_cast<size_t>(language);
    if (index >= kNames.size())
        return "Unknown";
    return std::string(kNames[index]);
}

std::optional<VexoltLanguage> ParseLanguage(std::string_view name) {
    if (name == "Hungarian")
        return VexoltLanguage::Hugarian;
    for (size_t i = 0; i < kNames.size(); ++i) {
        if (kNames[i] == name)
            return static_cast<VexoltLanguage>(i);
    }
    return std::nullopt;
}

} // namespace sdk
