/*
 * Serves localised texts from the Vexolt SDK and steers which language the SDK uses. Initialize
 * picks a language and applies it, then applies the current one again once the remote config
 * arrives. ChangeLanguage sets the SDK first and then notifies subscribers, who can fetch the new
 * texts through Get. The current language lives in the SDK, the preferences hold a first-run mark,
 * and the list of offered languages comes from the game config.
 */
#include "game/ui_framework/LocalizationProviderVexolt.h"

#include "game/config/tables/GameConfig.h"
#include "game/core/services/IRemoteConfigController.h"
#include "game/ui_framework/CompositeFormat.h"
#include "game/ui_framework/SystemLanguage.h"

#include "sdk/vexolt/Vexolt.h"

#include "engine/kernel/Log.h"
#include "engine/prefs/IPreferences.h"

#include <algorithm>
#include <exception>

namespace game {
namespace {

constexpr const char *kOwner = "LocalizationProviderVexolt";

constexpr int64_t kTicksPerSecond = 10'000'000;
constexpr int64_t kTicksPerMinute = 60 * kTicksPerSecond;
constexpr int64_t kTicksPerHour = 60 * kTicksPerMinute;
constexpr int64_t kTicksPerDay = 24 * kTicksPerHour;

bool Contains(const std::vector<std::string> &list, const std::string &item) {
    return std::find(list.begin(), list.end(), item) != list.end();
}

// Every two-character backslash-n becomes a newline.
void ReplaceEscapedNewlines(std::string &text) {
    // Resuming at + 1 steps past the newline just written, which takes one character where there
    // were two.
    for (size_t at = text.find("\\n"); at != std::string::npos; at = text.find("\\n", at + 1))
        text.replace(at, 2, "\n");
}

} // namespace

LocalizationProviderVexolt::LocalizationProviderVexolt(GameConfig &gameConfig,
                                                       IRemoteConfigController &remoteConfigController,
                                                       engine::IPreferences &preferences,
                                                       ISystemLanguage *systemLanguage)
    : _gameConfig(gameConfig), _remoteConfigController(remoteConfigController), _preferences(preferences),
      _systemLanguage(systemLanguage) {
    // With no source passed in, one is created and owned here; _systemLanguage is the pointer used
    // in both cases.
    if (_systemLanguage == nullptr) {
        _localeLanguage = std::make_unique<LocaleSystemLanguage>();
        _systemLanguage = _localeLanguage.get();
    }
}

LocalizationProviderVexolt::~LocalizationProviderVexolt() = default;

void LocalizationProviderVexolt::Initialize() {
    ChangeLanguage(GetLanguage());
    if (_remoteConfigController.IsInitialized())
        return;
    // Publishing the language again makes subscribers rewrite their texts. Take(1) limits this to
    // one repeat, and Dispose ends the wait if the config has not arrived.
    _disposables.Add(_remoteConfigController.OnInitialized().Take(1).Subscribe([this] {
        engine::Log::Info(kOwner, "RemoteConfigInitialized");
        ChangeLanguage(GetCurrentLanguage());
    }));
}

void LocalizationProviderVexolt::Dispose() {
    _disposables.Dispose();
}

std::string LocalizationProviderVexolt::GetLanguage() {
    const std::vector<std::string> available = GetAvailableLanguages();
    if (_preferences.HasKey(LanguageKey)) {
        // The SDK keeps the language across runs; the stored value is only a first-run mark.
        if (!Contains(available, GetCurrentLanguage()))
            sdk::Vexolt::overrideSystemLanguage(sdk::VexoltLanguage::English);
        return GetCurrentLanguage();
    }
    // On a first run the system language is taken if it is offered, otherwise DefaultLanguage.
    // This branch writes just the preference; Initialize then switches the SDK through
    // ChangeLanguage.
    const std::string system = GetSystemLanguageName();
    const std::string language = Contains(available, system) ? system : DefaultLanguage;
    _preferences.SetString(LanguageKey, language);
    _preferences.Save();
    return language;
}

std::string LocalizationProviderVexolt::GetSystemLanguageName() const {
    return sdk::LanguageName(_systemLanguage->GetSystemLanguage());
}

std::string LocalizationProviderVexolt::Get(const std::string &key, const std::vector<std::string> &args) {
    std::string text = sdk::Vexolt::getLocalizedString(key);
    // Texts without arguments skip formatting, so a single brace in them raises no error.
    if (args.empty())
        return text;
    try {
        std::string formatted = CompositeFormat(text, args);
        // Runs after formatting, so escaped newlines inside arguments are converted too.
        ReplaceEscapedNewlines(formatted);
        return formatted;
    } catch (const std::exception &error) {
        // A malformed translation or a missing argument shows up as text instead of throwing into
        // the caller.
        return std::string("ERROR: ") + error.what();
    }
}

bool LocalizationProviderVexolt::HasKey(const std::string &key) {
    return sdk::Vexolt::hasLocalizedMessage(key);
}

std::string LocalizationProviderVexolt::GetCurrentLanguage() {
    return sdk::LanguageName(sdk::Vexolt::getCurrentLanguage());
}

std::vector<std::string> LocalizationProviderVexolt::GetAvailableLanguages() {
    return _gameConfig.GetAvailableLanguages();
}

void LocalizationProviderVexolt::ChangeLanguage(const std::string &language) {
    std::optional<sdk::VexoltLanguage> value = sdk::ParseLanguage(language);
    if (!value) {
        engine::Log::Warning(kOwner, "ChangeLanguage: \"" + language + "\" is not a language the SDK knows; unchanged");
        return;
    }
    sdk::Vexolt::overrideSystemLanguage(*value);
    // Sent after the override, so a subscriber calling Get already reads the new language. It is
    // sent even when the language was already current.
    _onChangeLanguage.OnNext(language);
}

// Shows the larger units and drops the small ones: 25 h 30 min gives days 1, hours 25 % 24 = 1 and
// minutes 30, but minutes are left out once there is a day, and seconds once there is an hour or a
// day. Spans under one second and negative ones give an empty text.
std::string LocalizationProviderVexolt::GetTime(int64_t ticks) {
    const int64_t days = ticks / kTicksPerDay;
    const int64_t hours = ticks / kTicksPerHour % 24;
    const int64_t minutes = ticks / kTicksPerMinute % 60;
    const int64_t seconds = ticks / kTicksPerSecond % 60;
    std::string text;
    if (days > 0)
        text += std::to_string(days) + Get("day", {});
    if (hours > 0)
        text += " " + std::to_string(hours) + Get("hour", {});
    if (minutes > 0 && days == 0)
        text += " " + std::to_string(minutes) + Get("min", {});
    if (seconds > 0 && days == 0 && hours == 0)
        text += " " + std::to_string(seconds) + Get("seconds", {});
    return text;
}

void LocalizationProviderVexolt::ChangeLocalization() {
    const std::vector<std::string> languages = GetAvailableLanguages();
    if (languages.size() < 2) {
        engine::Log::Warning(kOwner, "ChangeLocalization: fewer than two languages are offered; unchanged");
        return;
    }
    const auto current = std::find(languages.begin(), languages.end(), GetCurrentLanguage());
    // With A, B and C offered, A or an unlisted language leads to B, while B and C lead to A.
    const bool isFirstOrAbsent = current == languages.begin() || current == languages.end();
    ChangeLanguage(isFirstOrAbsent ? languages[1] : languages[0]);
}

} // namespace game
