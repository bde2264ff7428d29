#pragma once
// The device's language, in the SDK's language enumeration: the device's
// names and numbers are the same, only Hindi (43) is the SDK's alone, so a
// device never reports it. The desktop source reads the locale environment.

#include "sdk/vexolt/VexoltLanguage.h"

#include <string_view>

namespace game {

// A POSIX locale ("ja_JP.UTF-8", "pt_BR", "zh_TW@euro") as a language;
// English for "C", "POSIX", an empty text or a language not in the list.
sdk::VexoltLanguage SystemLanguageFromLocale(std::string_view locale);

// Where the device's language comes from.
class ISystemLanguage {
public:
    virtual ~ISystemLanguage() = default;
    virtual sdk::VexoltLanguage GetSystemLanguage() const = 0;
};

// Desktop: the first set of LC_ALL, LC_MESSAGES and LANG, read at each call.
class LocaleSystemLanguage final : public ISystemLanguage {
public:
    sdk::VexoltLanguage GetSystemLanguage() const override;
};

} // namespace game
