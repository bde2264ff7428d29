#pragma once
// The game's side of in-app purchases on the main level: starts the store,
// starts purchases for the shop and the no-ads offer, refuses a transaction
// already granted, records and rewards a new one, reports it to the SDK and
// to its callers, and confirms it to the store only once the save holding it
// is on disk, so a purchase lost between the two is delivered again.

#include "game/monetisation/IPurchaseController.h"
#include "game/monetisation/IStorePurchaseListener.h"

#include "sdk/store/ProductCatalog.h"

#include "engine/di/Hooks.h"
#include "engine/kernel/Scheduler.h"
#include "engine/reactive/CompositeDisposable.h"
#include "engine/reactive/Subject.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class SignalBus;
}

namespace game {

class GameConfig;
class ICurrencyController;
class IGameDataController;
class IGameDataLoadController;
class ISceneController;
class UiHintsViewPresenter;
struct GameDataVo;

class PurchaseController final : public IPurchaseController,
                                 public IStorePurchaseListener,
                                 public engine::IInitializable,
                                 public engine::IDisposable {
public:
    static constexpr const char *Environment = "production";

    PurchaseController(engine::SignalBus &signalBus, GameConfig &gameConfig,
                       IGameDataLoadController &gameDataLoadController, ISceneController &sceneController,
                       ICurrencyController &currencyController, UiHintsViewPresenter *uiHintsViewPresenter,
                       IGameDataController &gameDataController, engine::Scheduler &scheduler);
    ~PurchaseController() override;

    // --- IPurchaseController ---
    engine::Observable<PurchaseStatus> OnPurchaseComplete() const override {
        return _onPurchaseComplete.AsObservable();
    }
    engine::Observable<PurchaseFailureStatus> OnPurchaseFail() const override { return _onPurchaseFail.AsObservable(); }
    void Init(std::function<void(bool)> initCompleteAction = {}) override;
    bool IsInitialized() const override { return _storeController != nullptr; }
    std::optional<sdk::InitializationFailureReason> InitializationFailureReason() const override {
        return _initializationFailureReason;
    }
    const sdk::ProductCatalogItem *GetProductCatalogItemById(const std::string &id) const override;
    sdk::Product *GetProductById(const std::string &id) const override;
    std::vector<const sdk::ProductCatalogItem *> GetAllProducts() const override;
    bool GetQuantity(const sdk::ProductCatalogItem &item, int &quantity, sdk::Product *&product) const override;
    void Purchase(const std::string &id, CompleteAction purchaseCompleteAction = {},
                  FailAction purchaseFailAction = {}) override;
    std::string GetLocalizedPriceString(const sdk::Product *product) const override;
    // The localised price as a number; 0 for no product.
    double GetLocalizedPrice(const sdk::Product *product) const;

    // --- The store's listener ---
    void OnInitialized(sdk::IStoreController &controller, const sdk::StoreExtensions &extensions) override;
    void OnInitializeFailed(sdk::InitializationFailureReason reason) override;
    void OnInitializeFailed(sdk::InitializationFailureReason reason, const std::string &message) override;
    sdk::PurchaseProcessingResult ProcessPurchase(const sdk::PurchaseEventArgs &purchase) override;
    void OnPurchaseFailed(sdk::Product &product, sdk::PurchaseFailureReason reason) override;

    // --- Hooks ---
    void Initialize() override;
    void Dispose() override;

private:
    struct Callbacks {
        CompleteAction complete;
        FailAction fail;
    };

    void BuildConfigurationAndStart();
    void PurchaseComplete(const PurchaseStatusData &data);
    void ValidateComplete(const PurchaseStatusData &data);
    void AddPurchaseLog(GameDataVo &gameData, const std::string &transactionId);
    void ApplyReward(const PurchaseStatusData &data);
    void ConfirmAfterWrite(const PurchaseStatusData &data);
    void Fail(const std::string &productId, sdk::PurchaseFailureReason reason);
    // Each callback runs once; a later Purchase of the product sets new ones.
    void CallComplete(const PurchaseStatusData &data);
    void CallFail(const std::string &productId, const PurchaseFailureStatus &status);

    engine::SignalBus &_signalBus;
    GameConfig &_gameConfig;
    IGameDataLoadController &_gameDataLoadController;
    ISceneController &_sceneController;
    ICurrencyController &_currencyController;
    UiHintsViewPresenter *_uiHintsViewPresenter;
    IGameDataController &_gameDataController;
    engine::Scheduler &_scheduler;

    engine::Subject<PurchaseStatus> _onPurchaseComplete;
    engine::Subject<PurchaseFailureStatus> _onPurchaseFail;
    // Per product: a purchase of one product never reaches another's caller.
    std::map<std::string, Callbacks> _callbacks;
    std::function<void(bool)> _initCompleteAction;
    bool _isInitProcess = false;
    std::optional<sdk::InitializationFailureReason> _initializationFailureReason;
    sdk::IStoreController *_storeController = nullptr;
    sdk::StoreExtensions _extensions;
    sdk::ProductCatalog _catalog;
    engine::CompositeDisposable _disposable;
    std::vector<engine::CallHandle> _editorPurchases;
    // Tells a hint's late completion whether this instance is still there.
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
    bool _isDisposed = false;
};

} // namespace game
