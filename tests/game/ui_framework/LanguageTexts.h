#pragma once
// A localisation double for tests.

#include "game/ui_framework/ILocalizationProvider.h"

#include "engine/reactive/Subject.h"

#include <string>
#include <vector>

namespace ui_test {

// Texts are their keys in the current language, so a test sees the key and
// the language a sign was written in.
class LanguageTexts final : public game::ILocalizationProvider {
public:
    std::string language = "en";

    engine::Observable<std::string> OnChangeLanguage() const override { return _changed.AsObservable(); }
    std::string Get(const std::string &key, const std::vector<std::string> &) override { return language + ":" + key; }
    bool HasKey(const std::string &) override { return true; }
    std::string GetCurrentLanguage() override { return language; }
    std::vector<std::string> GetAvailableLanguages() override { return {"en", "ja"}; }
    void ChangeLanguage(const std::string &value) override {
        language = value;
        _changed.OnNext(value);
    }
    std::string GetTime(int64_t) override { return {}; }
    void ChangeLocalization() override {}
    std::string GetTimeFormatFull() override { return {}; }
    std::string GetTimeFormatHoursMinutes() override { return {}; }
    std::string GetTimeFormatMinutesSeconds() override { return {}; }

private:
    engine::Subject<std::string> _changed;
};

} // namespace ui_test
