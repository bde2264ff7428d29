#pragma once
// The registered text provider: texts and the current language come from
// the publisher SDK, the offered languages from the game settings rows.
// At start it picks the language (the device's on the first run, stored
// once under "Language"), announces it, and announces it again when the
// SDK's remote configuration arrives later, so every text is rewritten.
//
//     scope.Bind<LocalizationProviderVexolt>().As<ILocalizationProvider>().AsSelf().WithOrder(-100)
//         .WithDeps<GameConfig, IRemoteConfigController, engine::IPreferences,
//                   engine::Optional<ISystemLanguage>>();

#include "game/ui_framework/ILocalizationProvider.h"

#include "engine/di/Hooks.h"
#include "engine/reactive/CompositeDisposable.h"
#include "engine/reactive/Subject.h"

#include <memory>

namespace engine {
class IPreferences;
}

namespace game {

class GameConfig;
class IRemoteConfigController;
class ISystemLanguage;

class LocalizationProviderVexolt final : public ILocalizationProvider,
                                         public engine::IInitializable,
                                         public engine::IDisposable {
public:
    static constexpr const char *LanguageKey = "Language";
    static constexpr const char *TimeFormatFull = "hh\\:mm\\:ss";
    static constexpr const char *TimeFormatHoursMinutes = "hh\\:mm";
    static constexpr const char *TimeFormatMinutesSeconds = "mm\\:ss";
    static constexpr const char *DefaultLanguage = "English";

    // Without `systemLanguage` the device's language is read from the locale environment.
    LocalizationProviderVexolt(GameConfig &gameConfig, IRemoteConfigController &remoteConfigController,
                               engine::IPreferences &preferences, ISystemLanguage *systemLanguage = nullptr);
    ~LocalizationProviderVexolt() override;

    void Initialize() override;
    void Dispose() override;

    engine::Observable<std::string> OnChangeLanguage() const override { return _onChangeLanguage.AsObservable(); }
    // With args: composite formatting ("{0}", "{{" for a brace), then every
    // backslash-n becomes a newline; a failure gives "ERROR: " + its message.
    // Without args: the SDK's text as it is.
    std::string Get(const std::string &key, const std::vector<std::string> &args) override;
    bool HasKey(const std::string &key) override;
    std::string GetCurrentLanguage() override;
    std::vector<std::string> GetAvailableLanguages() override;
    // Tells the SDK and announces the name. A name the SDK's enumeration
    // lacks is logged and changes nothing.
    void ChangeLanguage(const std::string &language) override;
    // Days and hours, or hours and minutes, or minutes and seconds, each
    // part " <n><unit>" ("<n><unit>" for days); "" for zero.
    std::string GetTime(int64_t ticks) override;
    // Toggles between the first two offered languages; with fewer than two
    // it logs a warning and changes nothing.
    void ChangeLocalization() override;
    std::string GetTimeFormatFull() override { return TimeFormatFull; }
    std::string GetTimeFormatHoursMinutes() override { return TimeFormatHoursMinutes; }
    std::string GetTimeFormatMinutesSeconds() override { return TimeFormatMinutesSeconds; }

private:
    std::string GetLanguage();
    std::string GetSystemLanguageName() const;

    GameConfig &_gameConfig;
    IRemoteConfigController &_remoteConfigController;
    engine::IPreferences &_preferences;
    ISystemLanguage *_systemLanguage;
    std::unique_ptr<ISystemLanguage> _localeLanguage; // used when none was given
    engine::Subject<std::string> _onChangeLanguage;
    engine::CompositeDisposable _disposables;
};

} // namespace game
