/*
 * Holds the doubles and the base fixture on which tests run monetisation code one frame at a time.
 * The fixture points the settings hub at in-memory tables, opens a local store over a temporary
 * folder of its own, and resets the store and the SDK before and after each test, since both are
 * global. Each call of Frames steps the store and then the kernel. The doubles keep their state in
 * public fields: a test sets what the code under test will read, and looks there for what it asked
 * for. Screen doubles keep the callbacks they are given, and the test decides when to call them.
 */
#pragma once
// The purchases, no-ads and shop services over a scripted local store, a
// hand-ticked kernel, fake play seconds and recording screens.

#include "game/config/currencies/RecordingCurrencyController.h"

#include "game/buildings/components/BuildingView.h"
#include "game/config/tables/BuildingData.h"
#include "game/config/tables/ConfigIAP.h"
#include "game/config/tables/ConfigOffers.h"
#include "game/config/tables/GameConfig.h"
#include "game/config/tables/IConfigResources.h"
#include "game/core/level/ITimerMainLevelController.h"
#include "game/core/providers/NullBuildingsProvider.h"
#include "game/core/save/GameDataVo.h"
#include "game/core/save/SavedRecords.h"
#include "game/core/scenes/IGameDataController.h"
#include "game/core/scenes/IGameDataLoadController.h"
#include "game/core/scenes/ISceneController.h"
#include "game/core/services/INetworkReachability.h"
#include "game/core/signals/AppSignals.h"
#include "game/core/signals/LevelSignals.h"
#include "game/monetisation/IIapNoAdsController.h"
#include "game/monetisation/IPurchaseController.h"
#include "game/screens/hud/UiHintsViewPresenter.h"
#include "game/screens/offers/UiOfferNoAdsViewPresenter.h"
#include "game/screens/offers/UiShopViewPresenter.h"
#include "game/screens/settings/IUiSettingsOpenViewPresenter.h"
#include "game/screens/settings/UiSettingsNoAds.h"
#include "game/ui_framework/ILocalizationProvider.h"
#include "game/ui_framework/IModalWindowController.h"

#include "sdk/store/Store.h"
#include "sdk/vexolt/Vexolt.h"

#include "engine/kernel/Kernel.h"
#include "engine/kernel/Log.h"
#include "engine/kernel/Scheduler.h"
#include "engine/kernel/Time.h"
#include "engine/kernel/TimeSource.h"
#include "engine/reactive/Subject.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"
#include "engine/signals/SignalBus.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace monetisation_test {

// Answers for a fixed first level. The loading and restart calls do nothing, so a test changes the
// kind of level by setting the flag.
class FakeSceneController final : public game::ISceneController {
public:
    bool isTravelLevel = false;
    bool isFirstGameInit = true;

    bool IsApplyRemoteData() const override { return false; }
    void SetIsApplyRemoteData(bool) override {}
    bool IsFirstGameInit() const override { return isFirstGameInit; }
    void SetIsFirstGameInit(bool value) override { isFirstGameInit = value; }
    int LastLevelIndex() const override { return 0; }
    void Restart() override {}
    void LoadTravelLevel(int) override {}
    int CurrentLevelIndex() const override { return 0; }
    int CurrentLevelIndexForAnalytics() const override { return 1; }
    // The name follows the same flag as IsTravelLevel, so code that goes by the name and code that
    // asks directly get matching answers.
    std::string GetLastLevelName() const override { return isTravelLevel ? "island_01" : "game_level"; }
    bool IsTravelLevel() const override { return isTravelLevel; }
    std::vector<std::string> GetAllGameScenesInBuild() const override { return {}; }
    void LoadLevel(const std::string &) override {}
    void LoadGameLevel() override {}
    void SetCurrentLevelIndex(int) override {}
    std::vector<std::string> GetSceneOrder() const override { return {}; }
    void CheckShowVexoltUI() override {}
};

// The saved game in memory, with a write whose outcome the test chooses.
// Each write keeps a copy of what the record held, to compare with what
// the store was told when.
class FakeGameData final : public game::IGameDataController {
public:
    // Holds copies of the lists and not pointers to them, so later purchases do not change what an
    // earlier write is seen to contain.
    struct Written {
        std::vector<std::string> transactions;
        std::vector<std::string> products;
    };

    // Shared with the load fake, which takes this pointer when it is built. Change the record's
    // fields and do not replace the pointer, or the two services would serve different games.
    std::shared_ptr<game::GameDataVo> gameData = std::make_shared<game::GameDataVo>();
    // While this is false, WriteNow reports failure and leaves the record in memory as it is, with
    // the unsaved changes still in it.
    bool canWrite = true;
    std::vector<Written> writes; // the successful ones
    int failedWrites = 0;
    // Runs before canWrite is read, so a callback may also decide the outcome of the very write
    // that called it.
    std::function<void()> onWrite; // runs at every write attempt

    // WriteNow copies both lists without a null check, so they must exist from the start. The
    // no-ads record is made here if the game data does not bring its own.
    FakeGameData() {
        gameData->PurchaseTransactionsId = std::make_shared<std::vector<std::string>>();
        gameData->PurchasesProductId = std::make_shared<std::vector<std::string>>();
        if (gameData->NoAdsOffer == nullptr)
            gameData->NoAdsOffer = std::make_shared<game::NoAdsOfferVo>();
    }

    // IGameDataController
    std::shared_ptr<game::GameDataVo> CurrentGameData() const override { return gameData; }
    void LoadLocalData(std::function<void(bool)>) override {}
    // Nothing in this class fires the subject, Reset included, so subscribers hear of no reset.
    engine::Observable<engine::Unit> OnReset() const override { return _reset.AsObservable(); }
    // Does nothing and is not counted. A test about lasting data must look at WriteNow, the one
    // path that records a write.
    void Save() override {}
    void Reset() override {}
    void ApplyGameData() override {}
    std::shared_ptr<game::NoAdsOfferVo> GetNoAdsOffer() override { return gameData->NoAdsOffer; }
    std::shared_ptr<game::GameDataVo> GetActualGameDataForSave() override { return gameData; }
    bool WriteNow() override {
        if (onWrite)
            onWrite();
        if (!canWrite) {
            ++failedWrites;
            return false;
        }
        // A failed attempt has returned before this, so the size of the list is the number of
        // successful writes.
        writes.push_back({*gameData->PurchaseTransactionsId, *gameData->PurchasesProductId});
        return true;
    }

private:
    engine::Subject<engine::Unit> _reset;
};

// The load service's view of the same record.
class FakeGameDataLoad final : public game::IGameDataLoadController {
public:
    // Keeps the same shared record and not a copy, so changes made through FakeGameData show here
    // at once.
    explicit FakeGameDataLoad(std::shared_ptr<game::GameDataVo> gameData) : _loaded(std::move(gameData), false) {}
    void LoadLocalData(std::function<void(bool)>) override {}
    const game::LoadedData &CurrentGameData() const override { return _loaded; }
    void Reset() override {}
    int GetCurrentLevelVoVersion() const override { return 4; }
    void SetCloudSave(std::shared_ptr<game::GameDataVo>) override {}
    bool IsWriteBlocked() const override { return false; }

private:
    game::LoadedData _loaded;
};

// Currency grants by id; the ticket currency is "Ticket".
class Wallet final : public currency_test::RecordingCurrencyController {
public:
    // Looks the ticket up like any other currency, so ticket grants land in the same list that
    // Granted adds up.
    const game::CurrencyData *GetTicketCurrencyData() const override { return GetCurrencyDataById("Ticket"); }
    // Sums every recorded grant of that id and gives 0 when there was none. A double grant shows
    // in the total: 30 tickets granted twice read as 60. Entries without an amount are skipped.
    int32_t Granted(const std::string &id) const {
        int32_t total = 0;
        for (const auto &entry : added) {
            if (entry.amount != nullptr && entry.amount->Id() == id)
                total += entry.amount->Amount();
        }
        return total;
    }
};

// The purchased-item hint, completed when the test says so.
class RecordingHints final : public game::UiHintsViewPresenter {
public:
    // Kept in step with completions at each call, but FinishAll empties just the completions, so
    // this stays the full history.
    std::vector<int32_t> shown;
    std::vector<std::function<void()>> completions;
    void ShowPurchaseShopItem(int32_t amount, const engine::Sprite *, std::function<void()> complete) override {
        shown.push_back(amount);
        completions.push_back(std::move(complete));
    }
    // The list is moved out before the loop because a completion may show another hint, which
    // would add to the vector being walked. Such a new hint waits for the next call of FinishAll.
    void FinishAll() {
        auto pending = std::move(completions);
        // A moved-from vector has no promised content, so it is emptied explicitly before new
        // hints can be added.
        completions.clear();
        for (auto &complete : pending) {
            if (complete)
                complete();
        }
    }
};

// The clock is a plain field that the test sets or advances. The observable never emits, so code
// under test sees a new second when it asks for TimePassedSeconds and is not told of it.
class PlaySeconds final : public game::ITimerMainLevelController {
public:
    int64_t seconds = 0;
    engine::Observable<int64_t> OnUpdateTimePassedSeconds() const override { return _ticks.AsObservable(); }
    int64_t TimePassedSeconds() const override { return seconds; }

private:
    engine::Subject<int64_t> _ticks;
};

class FixedLocalization final : public game::ILocalizationProvider {
public:
    engine::Observable<std::string> OnChangeLanguage() const override { return _changes.AsObservable(); }
    // Returns the key itself and drops the arguments, so checks on a text compare keys and do not
    // depend on a language table.
    std::string Get(const std::string &key, const std::vector<std::string> &) override { return key; }
    bool HasKey(const std::string &) override { return false; }
    std::string GetCurrentLanguage() override { return "English"; }
    std::vector<std::string> GetAvailableLanguages() override { return {"English"}; }
    void ChangeLanguage(const std::string &) override {}
    std::string GetTime(int64_t) override { return {}; }
    void ChangeLocalization() override {}
    // In the C++ source the doubled backslash is a single one in the string. It marks the colon
    // after it as plain text for the time formatter.
    std::string GetTimeFormatFull() override { return "hh\\:mm\\:ss"; }
    std::string GetTimeFormatHoursMinutes() override { return "hh\\:mm"; }
    std::string GetTimeFormatMinutesSeconds() override { return "mm\\:ss"; }

private:
    engine::Subject<std::string> _changes;
};

// The top-bar buttons: the last state asked for and every call, in order.
class RecordingTopBar final : public game::IUiSettingsOpenViewPresenter {
public:
    class NoAdsButton final : public game::UiSettingsNoAds {
    public:
        // Keeps every call in order, repeats included, so comparing with a single true also proves
        // that there was no second call.
        std::vector<bool> timerShown;
        void ShowTimerAndSaleMarkWithAnimation(bool value) override { timerShown.push_back(value); }
    };

    // The plain and the animated hide both clear this flag at once. A test sees the state asked
    // for, not how it was reached.
    bool isNoAdsShown = false;
    bool isShopShown = false;
    int flyIns = 0;
    // Borrowed, not owned. It is null until a test points it at a component, and NoAd hands out
    // that null as it is.
    NoAdsButton *noAd = nullptr;
    engine::Subject<engine::Unit> noAdPressed;
    engine::Subject<engine::Unit> shopPressed;

    engine::Observable<engine::Unit> OnButtonNoAdPressed() const override { return noAdPressed.AsObservable(); }
    engine::Observable<engine::Unit> OnButtonShopPressed() const override { return shopPressed.AsObservable(); }
    void ShowNoAdsButton(bool value) override { isNoAdsShown = value; }
    void ShowShopButton(bool value) override { isShopShown = value; }
    void AnimationNoAdShowFly() override { ++flyIns; }
    game::UiSettingsNoAds *NoAd() override { return noAd; }
    // There is no shop button to hand out; a shop press is simulated through shopPressed.
    engine::Button *ShopButton() override { return nullptr; }
    void ShowPanel() override {}
    void HidePanel() override {}
    void HideNoAdsButtonWithAnimation() override { isNoAdsShown = false; }
};

// What the popup and shop stand-ins are made with; they never reach it.
struct ScreenStandInDeps {
    // Its outcomes are published by the test, as another screen's purchase would be.
    class NoPurchases final : public game::IPurchaseController {
    public:
        engine::Subject<game::PurchaseStatus> done;
        engine::Subject<game::PurchaseFailureStatus> failed;

        engine::Observable<game::PurchaseStatus> OnPurchaseComplete() const override { return done.AsObservable(); }
        engine::Observable<game::PurchaseFailureStatus> OnPurchaseFail() const override {
            return failed.AsObservable();
        }
        void Init(std::function<void(bool)>) override {}
        // Stays false whatever Init is asked, and Init does not call its callback, so a screen
        // built on this sees a store that is not ready.
        bool IsInitialized() const override { return false; }
        std::optional<sdk::InitializationFailureReason> InitializationFailureReason() const override {
            return std::nullopt;
        }
        const sdk::ProductCatalogItem *GetProductCatalogItemById(const std::string &) const override { return nullptr; }
        sdk::Product *GetProductById(const std::string &) const override { return nullptr; }
        std::vector<const sdk::ProductCatalogItem *> GetAllProducts() const override { return {}; }
        bool GetQuantity(const sdk::ProductCatalogItem &, int &, sdk::Product *&) const override { return false; }
        void Purchase(const std::string &, CompleteAction, FailAction) override {}
        std::string GetLocalizedPriceString(const sdk::Product *) const override { return {}; }
    };
    class NoModal final : public game::IModalWindowController {
    public:
        game::UiView *UiNotificationOk(const std::string &, std::function<void()>) override { return nullptr; }
        void DestroyWindow(engine::SceneObject *) override {}
    };
    class NoNetwork final : public game::INetworkReachability {
    public:
        bool IsReachable() const override { return false; }
    };
    class NoOffer final : public game::IIapNoAdsController {
    public:
        engine::Observable<std::string> OnOfferChange() const override { return _changes.AsObservable(); }
        bool CheckRequiredNoAdsBuilding() override { return false; }
        std::string GetNoAdsOfferId() override { return {}; }
        void BuyOfferSuccess(const std::string &, bool) override {}
        const game::ConfigOffersScheme *GetOfferForBuilding(const std::string &) override { return nullptr; }

    private:
        engine::Subject<std::string> _changes;
    };

    // A function-local static is built at the first screen double and lives until the process
    // ends, so it outlives every screen that refers to it. It is one object for all tests in the
    // process: whatever a test publishes or changes here is shared with the ones after it.
    static ScreenStandInDeps &Shared() {
        static ScreenStandInDeps deps;
        return deps;
    }

    game::GameConfig config;
    NoPurchases purchases;
    NoModal modal;
    NoNetwork network;
    NoOffer offer;
    currency_test::RecordingCurrencyController currencies;
    // Declared before the scheduler, which is built from it. This scheduler is apart from the
    // fixture's kernel, so Frames does not advance it.
    engine::Time time;
    engine::Scheduler scheduler{time, "StandIns"};
};

class RecordingOfferPopup final : public game::UiOfferNoAdsViewPresenter {
public:
    RecordingOfferPopup()
        : UiOfferNoAdsViewPresenter(ScreenStandInDeps::Shared().config, ScreenStandInDeps::Shared().purchases,
                                    ScreenStandInDeps::Shared().modal, ScreenStandInDeps::Shared().scheduler,
                                    ScreenStandInDeps::Shared().network, nullptr, nullptr, nullptr) {}

    struct Opened {
        std::string offerId;
        int32_t leftTime;
    };
    std::vector<Opened> opened;
    // Open raises this and nothing here lowers it, not even calling close. A test that closes the
    // popup has to clear it by hand.
    bool isShowing = false;
    // Holds the callback of the latest Open; each new Open replaces it. It is empty before the
    // first one, and calling an empty std::function throws.
    OfferAction buySuccess;
    OfferAction close;

    // The unnamed fourth parameter, an action between the success and the close callback, is
    // dropped, so a test cannot trigger it through this double.
    void Open(const std::string &offerId, int32_t leftTimeSeconds, OfferAction buySuccessAction, OfferAction,
              OfferAction closeAction) override {
        opened.push_back({offerId, leftTimeSeconds});
        isShowing = true;
        buySuccess = std::move(buySuccessAction);
        close = std::move(closeAction);
    }
    bool IsShow() const override { return isShowing; }
};

class RecordingShop final : public game::UiShopViewPresenter {
public:
    RecordingShop()
        : UiShopViewPresenter(ScreenStandInDeps::Shared().config, ScreenStandInDeps::Shared().currencies,
                              ScreenStandInDeps::Shared().purchases, ScreenStandInDeps::Shared().modal,
                              ScreenStandInDeps::Shared().offer, ScreenStandInDeps::Shared().scheduler,
                              ScreenStandInDeps::Shared().network, nullptr) {}
    // Counts requests to open. The shop is not marked as open, so repeated requests add up.
    int opens = 0;
    void Open() override { ++opens; }
};

class FakeBuildings final : public game::NullBuildingsProvider {
public:
    // The views are borrowed from the test's scene and must outlive the lookups. The test fills
    // the map itself.
    std::map<std::string, game::BuildingView *> views;
    EntityList advancedBarracks;

    const EntityList &GetProductionsAdvanceCharacter() override { return advancedBarracks; }

    game::BuildingView *GetBuildingViewById(std::string_view id) override {
        // The map's default comparison takes std::string keys, so the view is copied into one. An
        // unknown id gives null, which stands for a building that the level does not have.
        auto found = views.find(std::string(id));
        return found != views.end() ? found->second : nullptr;
    }
};

// The two tables the services read, served to the settings hub.
class Tables final : public game::IConfigResources {
public:
    // Handed out by address, so later edits of the rows reach code that reads them through the
    // same pointer. Both tables must outlive the config that points at this class.
    game::ConfigIAP iap;
    game::ConfigOffers offers;

    engine::Asset *Load(const std::string &path) override {
        if (path == game::GameConfig::PathIapData)
            return &iap;
        if (path == game::GameConfig::PathOffersData)
            return &offers;
        // Any other table is reported as missing, so code that needs one more table has to get it
        // added here.
        return nullptr;
    }
    std::vector<engine::Asset *> LoadAll(const std::string &) override { return {}; }
    bool IsAlive(const engine::Asset *) const override { return true; }
    std::optional<std::string> LoadText(const std::string &) override { return std::nullopt; }
    std::vector<game::CharacterTemplateInfo> LoadCharacterTemplates(const std::string &) override { return {}; }
    std::vector<game::NamedSprite> LoadSprites(const std::string &) override { return {}; }
    engine::SceneObject *Instantiate(const engine::Template *) override { return nullptr; }

    // Settings pairs and shop rows as the table's rows carry them.
    void SetIap(const std::vector<std::pair<std::string, std::string>> &settings,
                const std::vector<game::ConfigIAPScheme> &shop) {
        // Replaces the earlier rows, so a second call starts afresh and does not add to the first.
        iap.ConfigIAPTableData.clear();
        // One row can carry a setting and a shop item side by side, so the longer list sets the
        // row count. With two settings and three shop items, the third row has an item and no key.
        for (size_t i = 0; i < std::max(settings.size(), shop.size()); ++i) {
            game::ConfigIAPScheme row = i < shop.size() ? shop[i] : game::ConfigIAPScheme{};
            if (i < settings.size()) {
                row.Key = settings[i].first;
                row.Value = settings[i].second;
            }
            iap.ConfigIAPTableData.push_back(row);
        }
        // Has to follow the filling of the rows, because it works on what they hold at this
        // moment. Code that edits the rows directly must call it again.
        iap.ApplyData();
    }
};

// Leaves Key and Value alone; SetIap fills them in when a setting shares the row.
inline game::ConfigIAPScheme ShopRow(std::string currency, int32_t amount, std::string productId) {
    game::ConfigIAPScheme row;
    row.ShopItemCurrency = std::move(currency);
    row.ShopItemAmount = amount;
    row.ShopItemProductId = std::move(productId);
    return row;
}

// The discount is in percent and the duration in seconds: 20 and 3600 make a fifth off for an
// hour. The value columns and the parent id keep their defaults, and the caller sets them where an
// offer needs them.
inline game::ConfigOffersScheme OfferRow(std::string id, std::string productId, std::string building, int32_t discount,
                                         int32_t duration, int32_t priority) {
    game::ConfigOffersScheme row;
    row.SpecialOffers_ID = std::move(id);
    row.SpecialOffersProductId = std::move(productId);
    row.SpecialOffers_ReqBuilding = std::move(building);
    row.SpecialOffers_Discount = discount;
    row.SpecialOffers_Duration = duration;
    row.SpecialOffers_Priority = priority;
    return row;
}

// The frames, the signal bus, the store and the SDK of one test.
class MonetisationFixture : public ::testing::Test {
protected:
    static constexpr double kFrame = 0.125; // exact in binary, so timers land on known frames

    MonetisationFixture() {
        // The signals are declared on the bus before any controller of the derived fixture can
        // subscribe or fire.
        game::DeclareAppSignals(bus);
        game::DeclareLevelSignals(bus);
        config.SetResources(&tables);
        // The random suffix keeps test processes that run side by side out of each other's store
        // files.
        dataDir =
            std::filesystem::temp_directory_path() / ("castle-purchases-" + std::to_string(std::random_device{}()));
        std::filesystem::create_directories(dataDir);
        sdk::OfflineSettings sdkSettings = sdk::Vexolt::DefaultSettings();
        // Zero start-up frames, so a test does not have to run frames just to bring the SDK up.
        sdkSettings.initFrames = 0;
        sdk::Vexolt::Reset(std::move(sdkSettings));
        // Comes after the folder is made, because the settings point the store at it.
        sdk::Store::Reset(StoreSettings());
    }
    ~MonetisationFixture() override {
        // The store leaves the folder before the folder is deleted. Resetting both globals also
        // keeps this test's purchases and premium state out of the next one.
        sdk::Store::Reset({});
        sdk::Vexolt::Reset({});
        std::error_code error;
        // The overload with an error code does not throw for file system errors, which matters in
        // a destructor. A folder that cannot be removed is left behind without failing the test.
        std::filesystem::remove_all(dataDir, error);
    }

    // The store of a new process over the same data folder.
    sdk::LocalStoreSettings StoreSettings(sdk::StoreScript script = {}) const {
        // The folder stays the same for the whole test, so resetting the store with these settings
        // keeps the purchases already on disk while the script starts anew.
        sdk::LocalStoreSettings settings = sdk::Store::DefaultSettings(dataDir.string());
        settings.script = std::move(script);
        return settings;
    }
    sdk::LocalStore &Store() { return sdk::Store::Local(); }

    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            // The store steps before the kernel, so a result it delivers in a frame is there for
            // the work the kernel runs in that same frame. The store is fetched anew each time
            // because a test may have replaced it.
            sdk::Store::Local().OnFrame();
            kernel.RunFrame();
        }
    }
    // Rounds to whole frames, so 1 s is 8 frames. This moves kernel time alone; play seconds are a
    // separate clock.
    void Seconds(double seconds) { Frames(static_cast<int>(seconds / kFrame + 0.5)); }
    void StartLevel() { bus.Fire(game::SignalLevelStart{0}); }

    // Matches a part of a line, so a test can leave out prefixes and changing details.
    bool Logged(const std::string &text) const {
        for (const engine::LogLine &line : log.Lines()) {
            if (line.text.find(text) != std::string::npos)
                return true;
        }
        return false;
    }
    // Counts lines and not occurrences: a line that holds the text twice adds one.
    int CountLogged(const std::string &text) const {
        int count = 0;
        for (const engine::LogLine &line : log.Lines())
            count += line.text.find(text) != std::string::npos ? 1 : 0;
        return count;
    }

    // Declared first, so it is built before the kernel and the bus and destroyed after them.
    engine::LogCapture log;
    // Each RunFrame adds exactly one kFrame whatever the real time, so slow machines see the same
    // timing. The UTC clock stands still unless it is moved by hand.
    engine::Kernel kernel{std::make_unique<engine::FixedStepTimeSource>(kFrame),
                          std::make_unique<engine::ManualUtcClock>()};
    engine::SignalBus bus;
    // Stands before config, which holds a pointer to it, and is therefore destroyed after it.
    Tables tables;
    game::GameConfig config;
    std::filesystem::path dataDir;
};

} // namespace monetisation_test
