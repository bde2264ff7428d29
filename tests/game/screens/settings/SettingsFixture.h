/*
 * Builds both settings presenters over views placed on the canvas, for tests that need the screens
 * without the whole level. StartScreens makes the settings screen first, because the panel's
 * presenter receives a pointer to it. Both share one set of languages, so a change announced there
 * can reach either. The view and presenter pointers are null until StartScreens has run, and the
 * fixture keeps the presenters alive until its destructor disposes them.
 */
#pragma once
// The shipped top-bar panel and settings screen on the canvas, their
// presenters made as the level's installer makes them.

#include "game/screens/offers/OffersFixture.h"

#include "game/screens/settings/UiSettingsNoAds.h"
#include "game/screens/settings/UiSettingsOpenViewPresenter.h"
#include "game/screens/settings/UiSettingsViewPresenter.h"

#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace screens_test {

// Two languages to choose from; a change is recorded and announced.
class TwoLanguages final : public game::ILocalizationProvider {
public:
    std::string current = "English";
    // Calls in order, repeats included, since a change to the language already in use is recorded
    // as well.
    std::vector<std::string> changes;

    engine::Observable<std::string> OnChangeLanguage() const override { return _changed.AsObservable(); }
    // The key comes back in angle brackets, so "ui_ok" gives "<ui_ok>" and a test can tell which
    // key filled a text. The arguments are ignored.
    std::string Get(const std::string &key, const std::vector<std::string> &) override { return "<" + key + ">"; }
    bool HasKey(const std::string &) override { return true; }
    std::string GetCurrentLanguage() override { return current; }
    // SettingsProgram compares this list, order included, with the shipped configuration, so the
    // two must change together.
    std::vector<std::string> GetAvailableLanguages() override { return {"English", "Japanese"}; }
    void ChangeLanguage(const std::string &language) override {
        changes.push_back(language);
        // Set before the announcement, so a subscriber that asks for the current language gets the
        // new one.
        current = language;
        _changed.OnNext(language);
    }
    std::string GetTime(int64_t) override { return {}; }
    void ChangeLocalization() override {}
    std::string GetTimeFormatFull() override { return "hh\\:mm\\:ss"; }
    std::string GetTimeFormatHoursMinutes() override { return "hh\\:mm"; }
    std::string GetTimeFormatMinutesSeconds() override { return "mm\\:ss"; }

private:
    engine::Subject<std::string> _changed;
};

class SettingsFixture : public OffersFixture {
public:
    // The settings screen (started with the switches as `settings` holds them) and the panel.
    void StartScreens() {
        settingsView = PlaceView<game::UiSettingsView>("Ui/Views/UiSettingsView", &canvas->GetTransform());
        panelView = PlaceView<game::UiSettingsOpenView>("Ui/Views/UiSettingsOpenView", &canvas->GetTransform());
        // A failure leaves only this method, with both presenter pointers still null.
        ASSERT_TRUE(settingsView && panelView);
        settingsScreen = &StartWith<game::UiSettingsViewPresenter>(*settingsView, languages, *services.gameConfig,
                                                                   settings, sound, &audio, &haptics);
        panel = &StartWith<game::UiSettingsOpenViewPresenter>(*panelView, languages, settingsScreen,
                                                              *services.gameConfig, scheduler);
    }

    // As Start, with a localisation of the test's own.
    template <class TPresenter, class... Args>
    TPresenter &StartWith(typename TPresenter::ViewType &view, game::ILocalizationProvider &localization,
                          Args &&...args) {
        auto made = std::make_unique<TPresenter>(std::forward<Args>(args)...);
        // The reference is taken before ownership moves. The presenter itself stays where it is,
        // even when the vector grows, so the returned reference holds until the fixture ends.
        TPresenter &presenter = *made;
        _owned.push_back(std::move(made));
        presenter.Construct(view, localization, setter, bus);
        presenter.Initialize();
        return presenter;
    }

    ~SettingsFixture() override {
        // Runs before any member or the base fixture is destroyed, so the presenters can still
        // reach their views, the languages and the bus while they dispose.
        for (auto &presenter : _owned)
            presenter->Dispose();
    }

    // The switch's pill colour, the slider's position.
    engine::Color ColourOf(game::UiSettingsItemView &item) const {
        return item.button->GetComponent<engine::Image>()->color;
    }
    static float SliderOf(game::UiSettingsItemView &item) { return item.slider->Value(); }

    TwoLanguages languages;
    game::UiSettingsView *settingsView = nullptr;
    game::UiSettingsOpenView *panelView = nullptr;
    game::UiSettingsViewPresenter *settingsScreen = nullptr;
    game::UiSettingsOpenViewPresenter *panel = nullptr;

private:
    // Held by their common base, as the presenters have different view types. Declared after the
    // languages, so it is destroyed before them.
    std::vector<std::unique_ptr<game::UiPresenter<>>> _owned;
};

} // namespace screens_test
