#pragma once
// Text lookup by key in the current language, with arguments, and the
// language choice. Localisation implements it.

#include "engine/reactive/Observable.h"

#include <cstdint>
#include <string>
#include <vector>

namespace game {

class ILocalizationProvider {
public:
    virtual ~ILocalizationProvider() = default;

    // The language name after every language change.
    virtual engine::Observable<std::string> OnChangeLanguage() const = 0;
    // The key's text, formatted with `args` ("{0}", "{1}", ...) when any are given.
    virtual std::string Get(const std::string &key, const std::vector<std::string> &args) = 0;
    virtual bool HasKey(const std::string &key) = 0;
    virtual std::string GetCurrentLanguage() = 0;
    virtual std::vector<std::string> GetAvailableLanguages() = 0;
    virtual void ChangeLanguage(const std::string &language) = 0;
    // A time span of 100-ns ticks as text.
    virtual std::string GetTime(int64_t ticks) = 0;
    virtual void ChangeLocalization() = 0;
    virtual std::string GetTimeFormatFull() = 0;
    virtual std::string GetTimeFormatHoursMinutes() = 0;
    virtual std::string GetTimeFormatMinutesSeconds() = 0;
};

} // namespace game
