/*
 * Connects the settings screen to the player's preferences, the audio and haptics services and the
 * localization. A press on a switch writes the preference first and then calls ApplySettings,
 * which reads the preferences back and updates both the services and the picture. Initialize wires
 * the fixed buttons, and Open refreshes the captions at each showing. The language choice has its
 * own path: SelectLanguage builds the rows, a row's press stores the pick in
 * _selectedSystemLanguage, and ButtonLangSelectOk hands it to the localization.
 */
#include "game/screens/settings/UiSettingsViewPresenter.h"

#include "game/config/tables/GameConfig.h"
#include "game/core/services/ApplicationVersion.h"
#include "game/core/services/IGameSettingsProvider.h"
#include "game/core/services/ISoundController.h"
#include "game/screens/offers/ScreenParts.h"

#include "engine/audio/IAudioService.h"
#include "engine/input/IHaptics.h"
#include "engine/kernel/Log.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

#include "sdk/vexolt/Vexolt.h"

namespace game {
namespace {

using screen_parts::SetActive;

// A null button is skipped, so a view may leave out a control without stopping the wiring around
// it.
void OnClick(engine::Button *button, engine::CompositeDisposable &disposables, std::function<void()> action) {
    if (button != nullptr)
        disposables.Add(button->OnClick().Subscribe(std::move(action)));
}

void OnRelease(engine::Button *button, engine::CompositeDisposable &disposables, std::function<void()> action) {
    if (button != nullptr)
        disposables.Add(button->OnPointerUpAsObservable().Subscribe(std::move(action)));
}

} // namespace

UiSettingsViewPresenter::UiSettingsViewPresenter(GameConfig &gameConfig, IGameSettingsProvider &settings,
                                                 ISoundController &sound, engine::IAudioService *audio,
                                                 engine::IHaptics *haptics)
    : _gameConfig(gameConfig), _settings(settings), _sound(sound), _audio(audio), _haptics(haptics) {}

void UiSettingsViewPresenter::Initialize() {
    UiPresenter::Initialize();
    UiSettingsView *view = View();
    if (view == nullptr) {
        // The audio pause and the haptics still have to follow the preferences when there is no
        // screen to draw.
        ApplySettings();
        return;
    }
    view->Hide();
    // The view is looked up when the button is pressed, not captured, so a view that has gone by
    // then is passed over.
    auto close = [this] {
        if (UiSettingsView *shown = View())
            shown->HideAnimation(this, {});
    };
    OnRelease(view->buttonClose.Get(), Disposables, close);
    OnRelease(view->buttonCloseBack.Get(), Disposables, close);
    OnRelease(view->buttonSupport.Get(), Disposables, [] {
        engine::Log::Info(kLogOwner, "call Vexolt.OpenSupportPage()");
        sdk::Vexolt::OpenSupportPage("");
    });
    struct Switch {
        UiSettingsItemView *item;
        void (UiSettingsViewPresenter::*select)();
    };
    // Each item is paired with the method its press runs, as a pointer to member, so one loop
    // wires all three. A press on the music item, for example, ends in MusicSelect.
    for (const Switch &entry : {Switch{view->hapticSettingItem.Get(), &UiSettingsViewPresenter::HapticSelect},
                                Switch{view->musicSettingItem.Get(), &UiSettingsViewPresenter::MusicSelect},
                                Switch{view->soundSettingItem.Get(), &UiSettingsViewPresenter::SoundSelect}}) {
        if (entry.item == nullptr)
            continue;
        // The method pointer is copied into the callback because entry refers to a temporary list
        // that is gone after the loop.
        OnClick(entry.item->button.Get(), Disposables, [this, select = entry.select] { (this->*select)(); });
        // ApplyItem writes 1 for on, so the range has to end at 1 for that to be the full
        // position.
        if (engine::Slider *slider = entry.item->slider.Get())
            slider->SetRange(slider->MinValue(), 1.0f);
    }
    // Comes after the ranges are set, so the first values land in the final range.
    ApplySettings();
    OnClick(view->buttonSelectLanguage.Get(), Disposables, [this] { SelectLanguage(); });
    if (UiLangSelectView *list = view->uiLangSelectView.Get()) {
        OnClick(list->buttonOk.Get(), Disposables, [this] { ButtonLangSelectOk(); });
        OnClick(list->buttonCancel.Get(), Disposables, [this] { CloseLanguageList(); });
        OnClick(list->buttonClose.Get(), Disposables, [this] { CloseLanguageList(); });
        // The collection gets its localization setter and signal bus here, before SelectLanguage
        // first asks it for a row.
        if (CollectionUiSettingsItemLang *items = list->collectionUiSettingsItemLang.Get())
            items->Construct(_localizationSetter, _signalBus);
    }
    CheckShowButtonWithdrawConsent();
    // The button's visibility is worked out again after a withdrawal, as the SDK's answer may have
    // changed.
    OnClick(view->buttonWithdrawConsent.Get(), Disposables, [this] {
        sdk::Vexolt::revokeGdprConsent();
        CheckShowButtonWithdrawConsent();
    });
}

void UiSettingsViewPresenter::Open() {
    UiSettingsView *view = View();
    if (view == nullptr)
        return;
    view->GetTransform().SetAsLastSibling();
    view->ShowAnimation(this, {});
    // The list may still be open from the last showing.
    CloseLanguageList();
    // Initialize fills no captions, so without this call the language and version texts would stay
    // as the view holds them.
    UpdateCurrentLang();
}

void UiSettingsViewPresenter::ShowPanel() {
    if (UiSettingsView *view = View())
        view->Show(true);
}

void UiSettingsViewPresenter::HidePanel() {
    if (UiSettingsView *view = View())
        view->Hide();
}

void UiSettingsViewPresenter::ApplyItem(UiSettingsItemView *item, bool isOn) {
    UiSettingsView *view = View();
    if (item == nullptr || view == nullptr)
        return;
    if (engine::Button *button = item->button.Get()) {
        if (auto *image = button->GetComponent<engine::Image>())
            image->color = isOn ? view->colorOn : view->colorOff;
    }
    // Set without notifying, so drawing the state does not reach the slider's listeners as if the
    // player had moved it.
    if (engine::Slider *slider = item->slider.Get())
        slider->SetValueWithoutNotify(isOn ? 1.0f : 0.0f);
}

void UiSettingsViewPresenter::ApplySettings() {
    UiSettingsView *view = View();
    const bool hapticOn = _settings.HapticOn();
    const bool soundOn = _settings.SoundOn();
    if (view != nullptr) {
        ApplyItem(view->hapticSettingItem.Get(), hapticOn);
        ApplyItem(view->soundSettingItem.Get(), soundOn);
    }
    // Sound off silences every voice, the music's too.
    if (_audio != nullptr)
        _audio->SetPaused(!soundOn);
    // Has to follow SetPaused, because IsMusicOn asks the audio service whether it is paused. With
    // music on and sound off, the service is paused first and the music switch is drawn off,
    // though its preference stays on.
    if (view != nullptr)
        ApplyItem(view->musicSettingItem.Get(), IsMusicOn());
    if (_haptics != nullptr)
        _haptics->SetAuthorisedKinds(hapticOn ? engine::HapticAll : engine::HapticNone);
}

bool UiSettingsViewPresenter::IsMusicOn() const {
    // Without an audio service the sound preference stands in for the pause, by the same rule
    // ApplySettings uses to set it.
    const bool paused = _audio != nullptr ? _audio->IsPaused() : !_settings.SoundOn();
    return _settings.MusicOn() && !paused;
}

void UiSettingsViewPresenter::HapticSelect() {
    _settings.SetHapticOn(!_settings.HapticOn());
    ApplySettings();
}

void UiSettingsViewPresenter::MusicSelect() {
    _settings.SetMusicOn(!_settings.MusicOn());
    // Music cannot be heard while sound is off, so turning it on turns sound on too. From both
    // off, one press leaves both on; the next turns music off and leaves sound on.
    if (_settings.MusicOn())
        _settings.SetSoundOn(true);
    ApplySettings();
    // Runs after ApplySettings, so the pause has already been lifted when the track is asked to
    // play.
    _sound.PlayMusicTrack(_settings.MusicOn());
}

void UiSettingsViewPresenter::SoundSelect() {
    // The music preference is left alone, so music that was on before sound went off is drawn as
    // on again when sound returns.
    _settings.SetSoundOn(!_settings.SoundOn());
    ApplySettings();
}

void UiSettingsViewPresenter::CheckShowButtonWithdrawConsent() {
    UiSettingsView *view = View();
    if (view == nullptr)
        return;
    // An empty answer hides the button, the same as a plain false.
    const std::optional<bool> applicable = sdk::Vexolt::isGdprApplicable();
    SetActive(view->buttonWithdrawConsent.Get(), applicable.value_or(false));
}

void UiSettingsViewPresenter::UpdateCurrentLang() {
    UiSettingsView *view = View();
    if (view == nullptr)
        return;
    if (engine::Text *language = view->texCurrentLanguage.Get()) {
        // A language with no title key gets a blank caption, and Translate is not called with an
        // empty key.
        const std::string key = _gameConfig.GetLanguageTitle(_localization->GetCurrentLanguage());
        language->SetText(key.empty() ? std::string() : Translate(key, {}));
    }
    if (engine::Text *version = view->textVersion.Get())
        version->SetText(Translate("ui_settings_build", {}) + ": " + ApplicationVersion());
    if (engine::Text *config = view->textConfigVersion.Get())
        config->SetText(Translate("ui_settings_config", {}) + ": " + sdk::Vexolt::buildVersion());
}

void UiSettingsViewPresenter::SelectLanguage() {
    UiSettingsView *view = View();
    UiLangSelectView *list = view != nullptr ? view->uiLangSelectView.Get() : nullptr;
    if (list == nullptr)
        return;
    list->GameObject().SetActive(true);
    CollectionUiSettingsItemLang *items = list->collectionUiSettingsItemLang.Get();
    if (items == nullptr)
        return;
    // The rows are rebuilt at each opening; without the clear, the languages would be added again
    // after the old ones.
    items->Clear();
    const std::string current = _localization->GetCurrentLanguage();
    for (const std::string &language : _localization->GetAvailableLanguages()) {
        UiSettingsItemLang *item = items->AddItem();
        if (item == nullptr)
            continue;
        item->SystemLanguage = language;
        if (engine::Text *text = item->textLang.Get()) {
            const std::string key = _gameConfig.GetLanguageTitle(language);
            text->SetText(key.empty() ? std::string() : Translate(key, {}));
        }
        // The mark starts on the language in use and moves when a row is pressed.
        if (engine::SceneObject *selected = item->rootSelected.Get())
            selected->SetActive(language == current);
        // The name is copied into the callback, since the loop reference does not outlast this
        // method. A press only stores the pick and moves the mark; the language itself changes in
        // ButtonLangSelectOk.
        OnClick(item->buttonSelect.Get(), Disposables, [this, language] {
            _selectedSystemLanguage = language;
            ShowSelectedLang(language);
        });
    }
}

void UiSettingsViewPresenter::ShowSelectedLang(const std::string &language) {
    UiSettingsView *view = View();
    UiLangSelectView *list = view != nullptr ? view->uiLangSelectView.Get() : nullptr;
    CollectionUiSettingsItemLang *items = list != nullptr ? list->collectionUiSettingsItemLang.Get() : nullptr;
    if (items == nullptr)
        return;
    // Every row is set, so marking the new one also clears the old one. With three rows and a pick
    // of the second, the values are false, true, false.
    for (UiSettingsItemLang *item : items->GetItems()) {
        if (engine::SceneObject *selected = item->rootSelected.Get())
            selected->SetActive(item->SystemLanguage == language);
    }
}

void UiSettingsViewPresenter::ButtonLangSelectOk() {
    CloseLanguageList();
    // Nothing changes when no row was ever picked or the pick is already in use.
    if (!_selectedSystemLanguage || *_selectedSystemLanguage == _localization->GetCurrentLanguage())
        return;
    _localization->ChangeLanguage(*_selectedSystemLanguage);
    // Follows the change, so the captions are translated into the new language.
    UpdateCurrentLang();
}

void UiSettingsViewPresenter::CloseLanguageList() {
    UiSettingsView *view = View();
    if (view != nullptr && view->uiLangSelectView.Get() != nullptr)
        view->uiLangSelectView->GameObject().SetActive(false);
}

} // namespace game
