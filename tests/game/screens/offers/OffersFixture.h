#pragma once
// The screen fixture with what the top bar, the settings screen, the no-ads
// popup and the shop are made with: the store stand-in with a script over the
// shipped catalogue, the real purchases over it, an SDK in its offline form,
// and fakes of the services around them on the hand-ticked clock.

#include "game/monetisation/MonetisationFixture.h"
#include "game/screens/hud/HudFixture.h"

#include "game/config/currencies/CurrencyData.h"
#include "game/config/tables/ConfigIAP.h"
#include "game/config/tables/ConfigOffers.h"
#include "game/config/tables/GameConfig.h"
#include "game/core/services/IGameSettingsProvider.h"
#include "game/core/services/ISoundController.h"
#include "game/monetisation/IIapNoAdsController.h"
#include "game/monetisation/PurchaseController.h"
#include "game/ui_framework/IModalWindowController.h"

#include "engine/anim/Animator.h"
#include "engine/audio/NullAudioService.h"
#include "engine/input/IHaptics.h"
#include "engine/kernel/Log.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/PointerEvents.h"

#include "sdk/store/Store.h"
#include "sdk/vexolt/Vexolt.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace screens_test {

class FakeGameSettings final : public game::IGameSettingsProvider {
public:
    bool haptic = true, music = true, sound = true;
    bool HapticOn() const override { return haptic; }
    void SetHapticOn(bool value) override { haptic = value; }
    bool MusicOn() const override { return music; }
    void SetMusicOn(bool value) override { music = value; }
    bool SoundOn() const override { return sound; }
    void SetSoundOn(bool value) override { sound = value; }
};

class RecordingSound final : public game::ISoundController {
public:
    std::vector<bool> musicSwitches;
    void PlaySoundFx(const game::SoundFxData *) override {}
    void PlayMusicTrack(const game::MusicTrackData *) override {}
    void PlayMusicTrack(bool value) override { musicSwitches.push_back(value); }
};

// Modal notices: their texts, closed when the test says so.
class RecordingModal final : public game::IModalWindowController {
public:
    std::vector<std::string> texts;
    std::vector<std::function<void()>> closes;
    game::UiView *UiNotificationOk(const std::string &description, std::function<void()> handlerClose) override {
        texts.push_back(description);
        closes.push_back(std::move(handlerClose));
        return nullptr;
    }
    void DestroyWindow(engine::SceneObject *) override {}
    void CloseLast() {
        auto close = std::move(closes.back());
        closes.pop_back();
        if (close)
            close();
    }
};

// The no-ads offer service as the shop sees it.
class FakeNoAdsOffer final : public game::IIapNoAdsController {
public:
    struct Bought {
        std::string offerId;
        bool hideButtonNoAdsNow;
    };
    std::string offerId = "NoAds30";
    std::vector<Bought> bought;
    engine::Subject<std::string> changes;

    engine::Observable<std::string> OnOfferChange() const override { return changes.AsObservable(); }
    bool CheckRequiredNoAdsBuilding() override { return true; }
    std::string GetNoAdsOfferId() override { return offerId; }
    void BuyOfferSuccess(const std::string &id, bool hideButtonNoAdsNow) override {
        bought.push_back({id, hideButtonNoAdsNow});
    }
    const game::ConfigOffersScheme *GetOfferForBuilding(const std::string &) override { return nullptr; }
};

// The shipped currencies' ticket as the shop asks for it.
class TicketWallet final : public currency_test::RecordingCurrencyController {
public:
    const game::CurrencyData *ticket = nullptr;
    const game::CurrencyData *GetTicketCurrencyData() const override { return ticket; }
};

class OffersFixture : public HudFixture {
public:
    OffersFixture() {
        dataDir = std::filesystem::temp_directory_path() / ("castle-shop-" + std::to_string(std::random_device{}()));
        std::filesystem::create_directories(dataDir);
        sdk::OfflineSettings sdkSettings = sdk::Vexolt::DefaultSettings(dataDir.string());
        sdkSettings.initFrames = 0;
        sdk::Vexolt::Reset(std::move(sdkSettings)).init({"abcdefg", "7.3.0"});
        wallet.ticket = services.gameConfig->CurrencyData().at("Ticket");
    }
    ~OffersFixture() override {
        if (purchases)
            purchases->Dispose();
        sdk::Store::Reset({});
        sdk::Vexolt::Reset({});
        std::error_code error;
        std::filesystem::remove_all(dataDir, error);
    }

    // The real purchases over the store stand-in with this script, started
    // and ready when `ready` (the store's initialisation takes frames).
    void StartStore(sdk::StoreScript script = {}, bool ready = true) {
        sdk::LocalStoreSettings settings = sdk::Store::DefaultSettings(dataDir.string());
        settings.script = std::move(script);
        sdk::Store::Reset(std::move(settings));
        purchases = std::make_unique<game::PurchaseController>(bus, *services.gameConfig, load, scene, wallet, nullptr,
                                                               data, scheduler);
        purchases->Initialize();
        bus.Fire(game::SignalLevelStart{0});
        while (ready && !purchases->IsInitialized() && frames < 600)
            Tick();
    }

    // One frame of the store and the screens.
    void Tick(float dt = kFrame) {
        ++frames;
        sdk::Store::Local().OnFrame();
        Frame(dt);
    }
    void TickSeconds(float seconds) {
        const int count = static_cast<int>(seconds / kFrame + 0.5f);
        for (int i = 0; i < count; ++i)
            Tick();
    }

    game::ConfigOffers &Offers() { return *services.gameConfig->GetConfigOffersData(); }
    game::ConfigIAP &Iap() { return *services.gameConfig->GetConfigIAPData(); }

    // A tap's release, as the pointer leaves a button.
    static void Release(engine::Button &button) { button.OnPointerUp(engine::PointerEventData{}); }

    bool Logged(const std::string &text) const { return log.Contains(text); }

    engine::LogCapture log;
    std::filesystem::path dataDir;
    monetisation_test::FakeGameData data;
    monetisation_test::FakeGameDataLoad load{data.gameData};
    monetisation_test::FakeSceneController scene;
    TicketWallet wallet;
    std::unique_ptr<game::PurchaseController> purchases;
    RecordingModal modal;
    FakeNoAdsOffer noAdsOffer;
    FakeGameSettings settings;
    RecordingSound sound;
    engine::NullAudioService audio{time};
    engine::NullHaptics haptics;
    int frames = 0;
};

} // namespace screens_test
