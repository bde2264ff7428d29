#pragma once
// The settings screen: the haptics, music and sound switches over the
// player's preferences, the language choice, the versions, the consent and
// support buttons. Made with every level scope, so its start-up re-applies
// the audio pause and the haptics switch at every level start.

#include "game/screens/settings/UiSettingsView.h"
#include "game/ui_framework/UiPresenter.h"

#include <optional>
#include <string>

namespace engine {
class IAudioService;
class IHaptics;
} // namespace engine

namespace game {

class GameConfig;
class IGameSettingsProvider;
class ISoundController;

class UiSettingsViewPresenter final : public UiPresenter<UiSettingsView> {
public:
    static constexpr const char *kLogOwner = "UiSettingsViewPresenter";

    // The audio service and the haptics may be missing (tools, tests).
    UiSettingsViewPresenter(GameConfig &gameConfig, IGameSettingsProvider &settings, ISoundController &sound,
                            engine::IAudioService *audio, engine::IHaptics *haptics);

    void Initialize() override;

    // To the front, faded in, the language list closed, the captions fresh.
    void Open();
    // Without animation; nothing calls them.
    void ShowPanel();
    void HidePanel();

    // The switches as the preferences and the audio pause say.
    void ApplySettings();
    void HapticSelect();
    void MusicSelect();
    void SoundSelect();
    // Music is on and the audio not paused.
    bool IsMusicOn() const;

    void CheckShowButtonWithdrawConsent();
    void UpdateCurrentLang();

    // The language list: opened with the provider's languages, OK applies
    // the pick (kept across a cancel), cancel and close only close it.
    void SelectLanguage();
    void ButtonLangSelectOk();
    void CloseLanguageList();
    const std::optional<std::string> &SelectedLanguage() const { return _selectedSystemLanguage; }

private:
    void ApplyItem(UiSettingsItemView *item, bool isOn);
    void ShowSelectedLang(const std::string &language);

    GameConfig &_gameConfig;
    IGameSettingsProvider &_settings;
    ISoundController &_sound;
    engine::IAudioService *_audio;
    engine::IHaptics *_haptics;
    std::optional<std::string> _selectedSystemLanguage;
};

} // namespace game
