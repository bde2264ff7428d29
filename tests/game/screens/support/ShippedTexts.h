/*
 * Serves label lookups in tests from one JSON file that is read once, in the constructor. Lookups
 * go to that parsed document, and the language cannot be switched afterwards, so the change stream
 * exists but stays silent.
 */
#pragma once
// The shipped texts of one language, read from the content as the SDK
// serves them; a missing key reads as itself.

#include "game/ui_framework/ILocalizationProvider.h"

#include "engine/reactive/Subject.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace screens_test {

class ShippedTexts final : public game::ILocalizationProvider {
public:
    explicit ShippedTexts(std::string language) : _language(std::move(language)) {
        std::ifstream file(std::string(CASTLE_CONTENT_DIR) + "/sdk/texts/" + _language + ".json");
        // The last argument turns parse exceptions off. A missing or malformed file leaves a
        // discarded value that is not an object, so HasKey answers false and Get returns the key.
        _texts = nlohmann::json::parse(file, nullptr, false);
    }
    engine::Observable<std::string> OnChangeLanguage() const override { return _changed.AsObservable(); }
    // The format arguments are ignored, so placeholders in a text come back unfilled. An entry
    // that is not a JSON string makes get throw.
    std::string Get(const std::string &key, const std::vector<std::string> &) override {
        return _texts.is_object() && _texts.contains(key) ? _texts[key].get<std::string>() : key;
    }
    bool HasKey(const std::string &key) override { return _texts.is_object() && _texts.contains(key); }
    std::string GetCurrentLanguage() override { return _language; }
    std::vector<std::string> GetAvailableLanguages() override { return {"English", "Japanese"}; }
    void ChangeLanguage(const std::string &) override {}
    std::string GetTime(int64_t) override { return {}; }
    void ChangeLocalization() override {}
    std::string GetTimeFormatFull() override { return "hh\\:mm\\:ss"; }
    std::string GetTimeFormatHoursMinutes() override { return "hh\\:mm"; }
    std::string GetTimeFormatMinutesSeconds() override { return "mm\\:ss"; }

private:
    std::string _language;
    nlohmann::json _texts;
    engine::Subject<std::string> _changed;
};

} // namespace screens_test
