// The shipped texts against the shipped content: every key that content
// shows on screen has a text in every language file, every offered
// language has a file, and every language font is one the default font
// falls back to.

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Set by the build as a compile definition, so the tests read the content folder itself.
const fs::path kContent = CASTLE_CONTENT_DIR;
// File names without extension. They must match the language names in GameData.json; a language
// added there needs an entry here too, or its texts are not checked for missing keys.
const char *kLanguageFiles[] = {"English", "Japanese"};

// Parsing runs with exceptions off, so a missing or broken file gives a discarded value and a
// recorded failure. EXPECT is used because ASSERT cannot return from a function that returns a
// value.
json Read(const fs::path &path) {
    std::ifstream in(path);
    json value = json::parse(in, nullptr, false);
    EXPECT_FALSE(value.is_discarded()) << path << " is not valid JSON";
    return value;
}

// Keys of every `localizationFields` list anywhere in the tree, with the file they came from.
void CollectViewKeys(const json &node, const std::string &file, std::set<std::pair<std::string, std::string>> &keys) {
    if (node.is_object()) {
        for (const auto &[name, value] : node.items()) {
            if (name == "localizationFields" && value.is_array()) {
                for (const json &item : value) {
                    // Entries with a missing, non-text or empty Key are passed over, so a field
                    // without a key asks for no text.
                    if (item.is_object() && item.contains("Key") && item["Key"].is_string() &&
                        !item["Key"].get<std::string>().empty())
                        keys.emplace(item["Key"].get<std::string>(), file);
                }
            }
            // Also descends into a list that was just read, so lists nested inside its items are
            // found.
            CollectViewKeys(value, file, keys);
        }
    } else if (node.is_array()) {
        for (const json &item : node)
            CollectViewKeys(item, file, keys);
    }
}

// Asset names of the definitions of one type in a folder.
std::set<std::string> Definitions(const fs::path &folder, const std::string &type) {
    std::set<std::string> names;
    // Looks at this one folder without going into subfolders. The name comes from the file, not
    // from its contents, so the file name decides which text keys are needed.
    for (const auto &entry : fs::directory_iterator(folder)) {
        if (entry.path().extension() != ".json")
            continue;
        json definition = Read(entry.path());
        if (definition.value("type", "") == type)
            names.insert(entry.path().stem().string());
    }
    return names;
}

// Every key shipped content asks for, each with where it comes from.
std::set<std::pair<std::string, std::string>> ShippedKeys() {
    // Holds pairs of key and source: a key used twice in one file is kept once, a key used in two
    // files appears once for each.
    std::set<std::pair<std::string, std::string>> keys;
    for (const auto &entry : fs::recursive_directory_iterator(kContent)) {
        // The text files themselves are left out, since they supply the texts and do not ask for
        // them.
        if (entry.is_regular_file() && entry.path().extension() == ".json" &&
            entry.path().parent_path() != kContent / "sdk" / "texts")
            CollectViewKeys(Read(entry.path()), fs::relative(entry.path(), kContent).string(), keys);
    }
    // These keys are not found by walking the content, so they are listed by hand.
    for (const char *unit : {"day", "hour", "min", "seconds"})
        keys.emplace(unit, "time spans");
    // Such keys are composed from a prefix and the asset name, so no file contains them in full
    // and they have to be built the same way here.
    for (const std::string &id : Definitions(kContent / "Game" / "Currency", "CurrencyData"))
        keys.emplace("currency_caption_" + id, "Game/Currency/" + id);
    for (const std::string &id : Definitions(kContent / "Game" / "Buildings", "BuildingData")) {
        keys.emplace("building_caption_" + id, "Game/Buildings/" + id);
        keys.emplace("building_description_" + id, "Game/Buildings/" + id);
    }
    for (const json &row : Read(kContent / "Json" / "GameData.json")) {
        // Rows without a language are skipped. A row with a language but no title key adds an
        // empty key, which then shows up as a missing text together with its row.
        if (!row.value("Languages", "").empty())
            keys.emplace(row.value("LanguageTitleLoc", ""), "Json/GameData " + row.value("Languages", ""));
    }
    return keys;
}

TEST(LocalizationContent, EveryShippedKeyHasATextInEveryLanguageFile) {
    const auto keys = ShippedKeys();
    // Without this guard, a walk that found nothing would let the loops below pass without
    // checking anything.
    ASSERT_GT(keys.size(), 20u) << "the content walk found almost nothing";
    for (const char *language : kLanguageFiles) {
        // Adds the language to each failure message in this pass.
        SCOPED_TRACE(language);
        const json texts = Read(kContent / "sdk" / "texts" / (std::string(language) + ".json"));
        // Stops the whole test, so languages after a broken file are not checked in that run.
        ASSERT_TRUE(texts.is_object());
        for (const auto &[key, source] : keys) {
            // The contains check must come first, because reading a missing key from a const json
            // object is undefined.
            const bool hasText =
                texts.contains(key) && texts[key].is_string() && !texts[key].get<std::string>().empty();
            EXPECT_TRUE(hasText) << "no text for \"" << key << "\" (from " << source << ")";
        }
    }
}

TEST(LocalizationContent, OfferedLanguagesHaveTextsAndTheirFontsAreDefaultFallbacks) {
    const json defaultFont = Read(kContent / "Fonts" / "Default.json");
    std::set<std::string> fallbacks;
    // Keeps the last part of each path, so "a/b/Name" becomes "Name" and can be compared with the
    // bare font names in the game data. A font without a fallback list gives an empty set.
    for (const json &path : defaultFont["fields"].value("fallbacks", json::array()))
        fallbacks.insert(fs::path(path.get<std::string>()).filename().string());
    std::set<std::string> offered;
    for (const json &row : Read(kContent / "Json" / "GameData.json")) {
        const std::string language = row.value("Languages", "");
        if (!language.empty())
            offered.insert(language);
        // Checked even for a row without a language. A font must be both in the fallback list and
        // present as an asset, as either one can be missing alone.
        const std::string font = row.value("FontOverrideFont", "");
        if (!font.empty()) {
            EXPECT_TRUE(fallbacks.count(font)) << font << " is not among the default font's fallbacks";
            EXPECT_TRUE(fs::exists(kContent / "Fonts" / (font + ".json"))) << "no font asset " << font;
        }
    }
    // Compares the exact set, so adding or dropping a language in the game data fails here until
    // this list is changed as well.
    EXPECT_EQ(offered, (std::set<std::string>{"English", "Japanese"}));
    for (const std::string &language : offered)
        EXPECT_TRUE(fs::exists(kContent / "sdk" / "texts" / (language + ".json"))) << "no texts for " << language;
}

} // namespace
