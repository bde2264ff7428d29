/*
 * Builds the offer screens in one scope on top of the settings fixture, so tests can open them and
 * read what they show. BuildLevel places the views, binds a presenter to each, builds the scope
 * and then stores plain pointers to the results. Presenters find each other through the scope,
 * while config, purchases, wallet and network come from the fixture. BuildLevel has to run before
 * a test uses a view or presenter pointer, as they are null until then.
 */
#pragma once
// The offer screens as the level composes them: the shipped templates on the
// canvas, the presenters made by a scope in the installer's order (the
// settings screen, the top-bar panel, the popup, the banner, the shop) and
// the group that holds the popup back, started after them.

#include "game/screens/settings/SettingsFixture.h"

#include "game/screens/common/ButtonSmart.h"
#include "game/screens/offers/UiOfferNoAdsViewPresenter.h"
#include "game/screens/offers/UiPurchasedNoAdsViewPresenter.h"
#include "game/screens/offers/UiSchemeOfferNoAds.h"
#include "game/screens/offers/UiShopViewPresenter.h"

#include "engine/di/Scope.h"

#include <memory>
#include <string>

namespace screens_test {

class OfferScreensFixture : public SettingsFixture {
public:
    // Disposes the scope while the fixture's services still exist, since the presenters hold
    // references to them and base members are destroyed only after this body. The check covers
    // tests that never built the level.
    ~OfferScreensFixture() override {
        if (level)
            level->Dispose();
    }

    void BuildLevel() {
        settingsView = PlaceView<game::UiSettingsView>("Ui/Views/UiSettingsView", &canvas->GetTransform());
        panelView = PlaceView<game::UiSettingsOpenView>("Ui/Views/UiSettingsOpenView", &canvas->GetTransform());
        popupView = PlaceView<game::UiOfferNoAdsView>("Ui/Views/UiOfferNoAdsView", &canvas->GetTransform());
        bannerView = PlaceView<game::UiPurchasedNoAdsView>("Ui/Views/UiPurchasedNoAdsView", &canvas->GetTransform());
        shopView = PlaceView<game::UiShopView>("Ui/Views/UiShopView", &canvas->GetTransform());
        // The registrations below dereference these views, so a template that failed to load must
        // stop here. The ASSERT leaves only BuildLevel, not the test that called it.
        ASSERT_TRUE(settingsView && panelView && popupView && bannerView && shopView);
        level = std::make_unique<engine::Scope>("Level", scheduler);
        Register<game::UiSettingsViewPresenter>(*settingsView, [this](engine::Scope &) {
            return std::make_unique<game::UiSettingsViewPresenter>(*services.gameConfig, settings, sound, &audio,
                                                                   &haptics);
        });
        Register<game::UiSettingsOpenViewPresenter>(*panelView, [this](engine::Scope &scope) {
            return std::make_unique<game::UiSettingsOpenViewPresenter>(
                scope.TryResolve<game::UiSettingsViewPresenter>(), *services.gameConfig, scheduler);
        });
        // The popup asks for the banner and the scheme, which are bound further down. That works
        // because this function is only stored here and runs once all the bindings are in place.
        Register<game::UiOfferNoAdsViewPresenter>(*popupView, [this](engine::Scope &scope) {
            return std::make_unique<game::UiOfferNoAdsViewPresenter>(
                *services.gameConfig, *purchases, modal, scheduler, network,
                scope.TryResolve<game::UiSettingsOpenViewPresenter>(),
                scope.TryResolve<game::UiPurchasedNoAdsViewPresenter>(), scope.TryResolve<game::UiSchemeOfferNoAds>());
        });
        Register<game::UiPurchasedNoAdsViewPresenter>(
            *bannerView, [](engine::Scope &) { return std::make_unique<game::UiPurchasedNoAdsViewPresenter>(); });
        // The shop is given the fixture's noAdsOffer directly, while the popup above gets the
        // scheme from the scope.
        Register<game::UiShopViewPresenter>(*shopView, [this](engine::Scope &scope) {
            return std::make_unique<game::UiShopViewPresenter>(*services.gameConfig, wallet, *purchases, modal,
                                                               noAdsOffer, scheduler, network,
                                                               scope.TryResolve<game::UiPurchasedNoAdsViewPresenter>());
        });
        level->Bind<game::UiSchemeOfferNoAds>().AsSelf().WithDeps<engine::Scope>();
        ASSERT_TRUE(level->Build());
        // These pointers do not own anything; the scope does, so they are valid only until it is
        // disposed.
        settingsScreen = level->TryResolve<game::UiSettingsViewPresenter>();
        panel = level->TryResolve<game::UiSettingsOpenViewPresenter>();
        popup = level->TryResolve<game::UiOfferNoAdsViewPresenter>();
        banner = level->TryResolve<game::UiPurchasedNoAdsViewPresenter>();
        shop = level->TryResolve<game::UiShopViewPresenter>();
        scheme = level->TryResolve<game::UiSchemeOfferNoAds>();
    }

    // A popup opening that records what its callbacks were called with.
    void OpenPopup(const std::string &offerId, int32_t leftTime) {
        // Each callback adds the offer id to its own list, so a test can see which one ran, with
        // what id and how often.
        popup->Open(
            offerId, leftTime, [this](const std::string &id) { succeeded.push_back(id); },
            [this](const std::string &id) { failed.push_back(id); },
            [this](const std::string &id) { closed.push_back(id); });
    }

    // Returns "(hidden)" for a missing text and for one switched off by itself or by a parent, so
    // a stale string on a hidden label cannot pass as shown.
    static std::string TextOf(engine::Text *text) {
        return text != nullptr && text->GameObject().ActiveInHierarchy() ? text->GetText() : "(hidden)";
    }
    static bool Shown(engine::SceneObject *object) { return object != nullptr && object->ActiveInHierarchy(); }
    static bool Shown(engine::Component *component) { return component != nullptr && Shown(&component->GameObject()); }
    // Unlike the helpers above it does not accept null; the button and its inner Button must
    // exist.
    static bool Interactable(game::ButtonSmart *button) { return button->Button->interactable; }

    std::unique_ptr<engine::Scope> level;
    game::UiOfferNoAdsView *popupView = nullptr;
    game::UiPurchasedNoAdsView *bannerView = nullptr;
    game::UiShopView *shopView = nullptr;
    game::UiOfferNoAdsViewPresenter *popup = nullptr;
    game::UiPurchasedNoAdsViewPresenter *banner = nullptr;
    game::UiShopViewPresenter *shop = nullptr;
    game::UiSchemeOfferNoAds *scheme = nullptr;
    std::vector<std::string> succeeded, failed, closed;
    // What the presenters write their texts with; shots give the shipped ones.
    game::ILocalizationProvider *localization = &languages;
    // To use other providers, change both pointers before BuildLevel: they are read when a
    // presenter is made, so a later change does not reach it.
    game::ILocalizationSetter *localizationSetter = &setter;

private:
    // The presenter made by the scope, its base fields set before its start-up.
    template <class T, class Factory> void Register(typename T::ViewType &view, Factory make) {
        // The factory is captured by value because the parameter is gone once Register returns.
        // The view is captured by reference and has to outlive the scope's use of it.
        level->Bind<T>().AsSelf().FromMethod([this, &view, make](engine::Scope &scope) {
            std::unique_ptr<T> made = make(scope);
            // Runs before the presenter is handed to the scope, so its view, texts and bus are set
            // by the time the scope starts it.
            made->Construct(view, *localization, *localizationSetter, bus);
            return made;
        });
    }
};

} // namespace screens_test
