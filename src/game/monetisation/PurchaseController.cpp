/*
 * Runs store purchases from start-up to confirmation. A level start loads the product catalog and
 * starts the store, which answers through OnInitialized or OnInitializeFailed. Purchase keeps the
 * caller's callbacks by product id and hands the product to the store; the store's answer returns
 * through ProcessPurchase or OnPurchaseFailed. A delivered purchase is checked against the
 * transaction ids in the saved game, recorded, rewarded, announced and written to disk, in that
 * order, and only then confirmed. Editor purchases skip the store and join the same path at
 * PurchaseComplete.
 */
#include "game/monetisation/PurchaseController.h"

#include "game/config/currencies/CurrencyAmount.h"
#include "game/config/currencies/CurrencyData.h"
#include "game/config/currencies/ICurrencyController.h"
#include "game/config/tables/ConfigIAP.h"
#include "game/config/tables/GameConfig.h"
#include "game/core/save/GameDataVo.h"
#include "game/core/scenes/IGameDataController.h"
#include "game/core/scenes/IGameDataLoadController.h"
#include "game/core/scenes/ISceneController.h"
#include "game/core/signals/AppSignals.h"
#include "game/screens/hud/UiHintsViewPresenter.h"

#include "sdk/store/Store.h"
#include "sdk/vexolt/Vexolt.h"

#include "engine/kernel/Log.h"
#include "engine/scene/Random.h"
#include "engine/signals/SignalBus.h"

#include <algorithm>
#include <charconv>

namespace game {
namespace {

constexpr const char *kOwner = "PurchaseController";

std::string TrueFalse(bool value) {
    return value ? "True" : "False";
}

// The whole text as a 32-bit integer, or nothing.
std::optional<int> ParseInt(const std::string &text) {
    int value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || text.empty())
        return std::nullopt;
    return value;
}

// The transaction id of a record: its own token for the two stores that
// have one, else the previous record's.
std::string TransactionIdOf(const sdk::PurchaseReceipt &record, const std::string &previous) {
    // The variant's held type decides which token is read. A record of another type takes the id
    // carried over from the record before it, or an empty one when it comes first, and
    // PurchaseComplete does not accept an empty id as new.
    if (const auto *google = std::get_if<sdk::GooglePlayReceipt>(&record))
        return google->purchaseToken;
    if (const auto *apple = std::get_if<sdk::AppleInAppPurchaseReceipt>(&record))
        return apple->originalTransactionIdentifier;
    return previous;
}

// A receipt is never logged whole: its store, its size and a token's end.
std::string DescribeReceipt(const std::string &store, const std::string &receipt, const std::string &token) {
    return "Receipt: store = " + store + "; length = " + std::to_string(receipt.size()) +
           "; token = " + sdk::TokenTail(token);
}

} // namespace

PurchaseController::PurchaseController(engine::SignalBus &signalBus, GameConfig &gameConfig,
                                       IGameDataLoadController &gameDataLoadController,
                                       ISceneController &sceneController, ICurrencyController &currencyController,
                                       UiHintsViewPresenter *uiHintsViewPresenter,
                                       IGameDataController &gameDataController, engine::Scheduler &scheduler)
    : _signalBus(signalBus), _gameConfig(gameConfig), _gameDataLoadController(gameDataLoadController),
      _sceneController(sceneController), _currencyController(currencyController),
      _uiHintsViewPresenter(uiHintsViewPresenter), _gameDataController(gameDataController), _scheduler(scheduler) {}

PurchaseController::~PurchaseController() {
    Dispose();
}

// ---- start-up ----

void PurchaseController::Initialize() {
    // On a travel level nothing is subscribed, so a level start does not bring up the store there.
    if (_sceneController.IsTravelLevel())
        return;
    _disposable.Add(_signalBus.GetStream<SignalLevelStart>().Subscribe([this] { Init(); }));
}

void PurchaseController::Dispose() {
    // The destructor calls this too, so a second run has to do nothing.
    if (_isDisposed)
        return;
    _isDisposed = true;
    *_alive = false;
    _disposable.Dispose();
    // The delayed editor purchases capture this controller, so they must not fire after it is
    // gone.
    for (engine::CallHandle &purchase : _editorPurchases)
        purchase.Cancel();
    // What this level has not confirmed stays pending with the store.
    sdk::Store::Detach(*this);
    // The controller belongs to the store. Lookups, promotional purchases and confirmations test
    // this pointer for null and so stop using it from here on.
    _storeController = nullptr;
}

void PurchaseController::Init(std::function<void(bool)> initCompleteAction) {
    // Stored before the early return, so a caller arriving while start-up is under way replaces
    // the earlier callback and receives the result.
    _initCompleteAction = std::move(initCompleteAction);
    if (_isInitProcess || IsInitialized())
        return;
    engine::Log::Info("", "PurchaseController Initialize");
    // Set before the store is asked to start, so a further Init call cannot begin a second
    // start-up. Both outcomes clear it, and after a failure a later Init may try again.
    _isInitProcess = true;
    // Only logged; nothing waits for it, and its answer touches no state.
    sdk::Store::InitializeOnlineServices(
        Environment, [] { engine::Log::Info(kOwner, "online services initialized"); },
        [](const std::string &error) { engine::Log::Warning(kOwner, "online services failed: " + error); });
    BuildConfigurationAndStart();
}

void PurchaseController::BuildConfigurationAndStart() {
    // Kept in a member because catalog lookups go on reading it after start-up, whether or not the
    // store came up.
    _catalog = sdk::Store::LoadDefaultCatalog();
    sdk::ConfigurationBuilder builder;
    for (const sdk::ProductCatalogItem *item : _catalog.AllValidProducts()) {
        // Without ids of its own for particular stores, a product is registered under its catalog
        // id alone.
        if (item->storeIds.empty())
            builder.AddProduct(item->id, item->type);
        else
            builder.AddProduct(item->id, item->type, item->storeIds);
    }
    // A promotional purchase can be forwarded only while a store controller is held. Before that
    // it is logged and dropped; nothing queues it for later.
    builder.SetPromotionalPurchaseInterceptor([this](sdk::Product &product) {
        engine::Log::Info("", "Attempted promotional purchase: " + product.definition.id);
        if (_storeController != nullptr)
            _storeController->InitiatePurchase(product);
    });
    sdk::Store::Initialize(*this, builder);
}

void PurchaseController::OnInitialized(sdk::IStoreController &controller, const sdk::StoreExtensions &extensions) {
    engine::Log::InfoF("", "PurchaseController OnInitialized products count = {0}", controller.AllProducts().size());
    // From here product lookups and purchases can reach the store, so this is set before the
    // completion callback, which may start using them at once.
    _storeController = &controller;
    _isInitProcess = false;
    _extensions = extensions;
    // The Apple extension is absent on other platforms. The listener captures nothing, so it stays
    // valid even if it is called after this controller is gone.
    if (_extensions.apple != nullptr) {
        _extensions.apple->RegisterPurchaseDeferredListener([](sdk::Product &product) {
            engine::Log::Info("", "PurchaseController Purchase deferred: " + product.definition.id);
        });
    }
    if (_initCompleteAction)
        _initCompleteAction(true);
}

void PurchaseController::OnInitializeFailed(sdk::InitializationFailureReason reason, const std::string &message) {
    engine::Log::Error("", "PurchaseController OnInitializeFailed message = " + message);
    // Hands over to the overload without a message, which clears the start-up flag and runs the
    // callback, so the caller is answered once whichever form the store uses.
    OnInitializeFailed(reason);
}

void PurchaseController::OnInitializeFailed(sdk::InitializationFailureReason reason) {
    _isInitProcess = false;
    // Remembered as well as logged, so the cause can still be read after the callback has run.
    _initializationFailureReason = reason;
    engine::Log::InfoF("", "PurchaseController OnInitializeFailed error = {0}", std::string(sdk::ReasonName(reason)));
    switch (reason) {
    case sdk::InitializationFailureReason::BillingUnavailable:
        engine::Log::Info("", "PurchaseController OnInitializeFailed Billing disabled!");
        break;
    case sdk::InitializationFailureReason::NoProductsAvailable:
        engine::Log::Info("", "PurchaseController OnInitializeFailed No products available for purchase!");
        break;
    case sdk::InitializationFailureReason::AppNotKnown:
        engine::Log::Error("", "PurchaseController OnInitializeFailed s your App correctly uploaded on the relevant "
                               "publisher console?");
        break;
    default:
        engine::Log::Info("", "PurchaseController OnInitializeFailed undefined InitializationFailureReason");
        break;
    }
    if (_initCompleteAction)
        _initCompleteAction(false);
}

// ---- products ----

const sdk::ProductCatalogItem *PurchaseController::GetProductCatalogItemById(const std::string &id) const {
    return _catalog.Find(id);
}

sdk::Product *PurchaseController::GetProductById(const std::string &id) const {
    // Null means either an empty id or a store that is not ready, besides whatever the store
    // itself returns for an id it does not know.
    if (id.empty() || _storeController == nullptr)
        return nullptr;
    return _storeController->WithID(id);
}

std::vector<const sdk::ProductCatalogItem *> PurchaseController::GetAllProducts() const {
    return _catalog.AllValidProducts();
}

// Returns true in two cases: with a parsed quantity and its store product, or, for an item without
// payouts, with zero and a null product. Callers must therefore check the product even on success.
// On false both outputs hold zero and null.
bool PurchaseController::GetQuantity(const sdk::ProductCatalogItem &item, int &quantity, sdk::Product *&product) const {
    quantity = 0;
    product = nullptr;
    if (item.payouts.empty())
        return true;
    sdk::Product *storeProduct = _storeController != nullptr ? _storeController->WithID(item.id) : nullptr;
    if (storeProduct == nullptr)
        return false;
    // Only the first payout counts. A text of "500" gives 500, while "5x" is logged as an error
    // and the outputs stay cleared.
    std::optional<int> parsed = ParseInt(item.payouts.front().QuantityText());
    if (!parsed) {
        engine::Log::Error("",
                           "PurchaseController GetQuantity error product id " + item.id + " not parse Payout quantity");
        return false;
    }
    quantity = *parsed;
    product = storeProduct;
    return true;
}

std::string PurchaseController::GetLocalizedPriceString(const sdk::Product *product) const {
    return product != nullptr ? product->metadata.localizedPriceString : std::string();
}

double PurchaseController::GetLocalizedPrice(const sdk::Product *product) const {
    return product != nullptr ? product->metadata.localizedPrice : 0.0;
}

// ---- purchases ----

void PurchaseController::Purchase(const std::string &id, CompleteAction purchaseCompleteAction,
                                  FailAction purchaseFailAction) {
    // One pair of callbacks is held per product id, so buying the same id again before the first
    // answer replaces the earlier pair. It is stored before the store is called, since a failure
    // may be reported at once.
    _callbacks[id] = Callbacks{std::move(purchaseCompleteAction), std::move(purchaseFailAction)};
    if (sdk::Store::IsEditor()) {
        // The editor imitates the store's wait with one to three seconds. The fresh id gets the
        // purchase past the duplicate check, and from there it is granted and saved like a real
        // one, only without a receipt, product or event arguments.
        const double delay = engine::Random::Range(1.0f, 3.0f);
        _editorPurchases.push_back(_scheduler.Delay(delay, engine::TimeKind::Scaled, [this, id] {
            PurchaseStatusData data;
            data.ProductId = id;
            data.TransactionId = engine::NewGuid();
            PurchaseComplete(data);
        }));
        return;
    }
    engine::Log::Info("", "PurchaseController Purchase start id = " + id);
    sdk::Product *product = GetProductById(id);
    if (product == nullptr) {
        // The screens keep their buttons off without a price, so this is rare.
        engine::Log::Warning(kOwner, "Purchase " + id + ": the store is not initialized or has no such product");
        Fail(id, sdk::PurchaseFailureReason::ProductUnavailable);
        return;
    }
    _storeController->InitiatePurchase(*product);
}

// Called by the store for each delivered purchase, including ones left pending earlier, for which
// no callback may be waiting. It answers Pending on every path, because confirmation is a separate
// step taken in ConfirmAfterWrite.
sdk::PurchaseProcessingResult PurchaseController::ProcessPurchase(const sdk::PurchaseEventArgs &purchase) {
    sdk::Product *product = purchase.purchasedProduct;
    if (product == nullptr)
        return sdk::PurchaseProcessingResult::Pending;
    const std::string &id = product->definition.id;
    engine::Log::Info("", "PurchaseController ProcessPurchase Purchase OK: " + id);
    std::string error;
    std::optional<sdk::ParsedReceipt> receipt = sdk::ParseReceipt(product->receipt, error);
    engine::Log::Info("",
                      DescribeReceipt(receipt ? receipt->store : "unknown", product->receipt, product->transactionID));
    if (!receipt) {
        engine::Log::Error(kOwner, "ProcessPurchase " + id + ": " + error + "; the purchase stays pending");
        return sdk::PurchaseProcessingResult::Pending;
    }
    // Lives outside the loop so that a record without its own token can take the id of the record
    // before it.
    std::string transactionId;
    for (const sdk::PurchaseReceipt &record : receipt->purchases) {
        engine::Log::Info("", sdk::DescribeForLog(record));
        transactionId = TransactionIdOf(record, transactionId);
        PurchaseStatusData data;
        data.ProductId = id;
        data.ReceiptJson = product->receipt;
        data.ProductReceipt = record;
        data.Product = product;
        data.TransactionId = transactionId;
        data.PurchaseEventArgs = purchase;
        PurchaseComplete(data);
    }
    // Confirmed separately once granted and saved.
    return sdk::PurchaseProcessingResult::Pending;
}

void PurchaseController::PurchaseComplete(const PurchaseStatusData &data) {
    std::shared_ptr<GameDataVo> gameData = _gameDataLoadController.CurrentGameData().GameDataVo;
    const auto &granted = gameData != nullptr ? gameData->PurchaseTransactionsId : nullptr;
    // An id counts as new when it is not empty and not in the saved list; a list that does not
    // exist yet counts as empty. With A and B saved, C goes on to be granted, while a second B
    // ends in Fail.
    const bool isNew =
        !data.TransactionId.empty() &&
        (granted == nullptr || std::find(granted->begin(), granted->end(), data.TransactionId) == granted->end());
    engine::Log::Info("", "PurchaseComplete validateLocalDoubleTransactionId = " + TrueFalse(isNew));
    if (gameData == nullptr)
        engine::Log::Warning(kOwner, "PurchaseComplete no saved game in memory; " + data.ProductId + " stays pending");
    if (!isNew || gameData == nullptr) {
        // Neither confirmed nor granted: a repeat stays with the store.
        Fail(data.ProductId, sdk::PurchaseFailureReason::DuplicateTransaction);
        return;
    }
    ValidateComplete(data);
}

void PurchaseController::ValidateComplete(const PurchaseStatusData &data) {
    // Relies on PurchaseComplete having checked that a saved game is in memory; the pointer is not
    // tested again here.
    GameDataVo &gameData = *_gameDataLoadController.CurrentGameData().GameDataVo;
    // The transaction id is recorded before any reward or callback runs, so the same purchase
    // delivered again is already recognised as a repeat.
    AddPurchaseLog(gameData, data.TransactionId);
    if (gameData.PurchasesProductId == nullptr)
        gameData.PurchasesProductId = std::make_shared<std::vector<std::string>>();
    // Each granted purchase adds an entry, so a product bought twice is listed twice.
    gameData.PurchasesProductId->push_back(data.ProductId);
    _signalBus.Fire(SignalSaveGame{});
    // Runs before the stream below, so unless the purchase hint delays it, the buyer's own
    // callback has finished by the time the stream's subscribers hear of the purchase.
    ApplyReward(data);
    sdk::VexoltPurchase tracked;
    // An editor purchase carries no event arguments, so its tracked record keeps the default
    // fields.
    if (data.PurchaseEventArgs) {
        tracked.productId = data.ProductId;
        tracked.transactionId = data.TransactionId;
        tracked.receipt = data.ReceiptJson;
    }
    sdk::Vexolt::trackPurchase(tracked);
    _onPurchaseComplete.OnNext(PurchaseStatus{data});
    // Last, so that the write also covers what the reward and the subscribers have changed in the
    // saved game by now.
    ConfirmAfterWrite(data);
}

void PurchaseController::AddPurchaseLog(GameDataVo &gameData, const std::string &transactionId) {
    if (transactionId.empty()) {
        engine::Log::Error("", "Player AddPurchaseLog error: Empty transactionId");
        return;
    }
    if (gameData.PurchaseTransactionsId == nullptr)
        gameData.PurchaseTransactionsId = std::make_shared<std::vector<std::string>>();
    gameData.PurchaseTransactionsId->push_back(transactionId);
}

// The store forgets a confirmed purchase, so it is confirmed only once the
// save that grants it is on disk; else it stays pending and comes again.
void PurchaseController::ConfirmAfterWrite(const PurchaseStatusData &data) {
    // The write happens in the editor too; only the confirmation is left out there, as no store is
    // waiting for one.
    const bool isWritten = _gameDataController.WriteNow();
    if (sdk::Store::IsEditor())
        return;
    if (!isWritten) {
        engine::Log::Warning(kOwner, "ValidateComplete the save of " + data.ProductId +
                                         " is not written; the purchase stays pending with the store");
        return;
    }
    engine::Log::Info("", "ValidateComplete ConfirmPendingPurchase " + data.ProductId);
    // Either pointer may be null: the data need not carry a product, and a callback run earlier in
    // the grant may have disposed this controller.
    if (data.Product != nullptr && _storeController != nullptr)
        _storeController->ConfirmPendingPurchase(*data.Product);
}

void PurchaseController::ApplyReward(const PurchaseStatusData &data) {
    const ConfigIAP *table = _gameConfig.GetConfigIAPData();
    const ConfigIAPScheme *row = table != nullptr ? table->GetShopItemByProductId(data.ProductId) : nullptr;
    engine::Log::InfoF(kOwner, "ApplyReward for ProductId = {0}; hasReward = {1}", data.ProductId,
                       TrueFalse(row != nullptr));
    // Not an error: a product without a row in the shop table gets no currency here, and its
    // effect is left to the callback and the stream's subscribers.
    if (row == nullptr) {
        CallComplete(data);
        return;
    }
    const CurrencyData *currency = _currencyController.GetCurrencyDataById(row->ShopItemCurrency);
    if (currency == nullptr) {
        engine::Log::Error(kOwner, "ApplyReward error : not found currency " + row->ShopItemCurrency +
                                       "; for product id = " + data.ProductId);
        // The caller still hears of the purchase it paid for.
        CallComplete(data);
        return;
    }
    auto amount = std::make_shared<CurrencyAmount>(currency, row->ShopItemAmount);
    engine::Log::InfoF(kOwner, "ApplyReward for ProductId = {0}; reward = {1}", data.ProductId, amount->ToString());
    // The currency is added before the hint is shown, so the reward does not depend on the hint
    // ever finishing.
    _currencyController.AddCurrency(amount, true, false, false);
    if (_uiHintsViewPresenter == nullptr) {
        CallComplete(data);
        return;
    }
    // The hint may end after this controller. The weak pointer covers its destruction and the flag
    // covers an earlier Dispose. The purchase data is captured by copy because the reference would
    // no longer be valid by then.
    std::weak_ptr<bool> alive = _alive;
    _uiHintsViewPresenter->ShowPurchaseShopItem(amount->Amount(), currency->Icon(), [this, alive, data] {
        if (auto isAlive = alive.lock(); isAlive && *isAlive)
            CallComplete(data);
    });
}

// The store's report of a failed or cancelled purchase. The extra details come from the
// transaction history, which not every store setup provides, and are only logged; the reason alone
// reaches the callers.
void PurchaseController::OnPurchaseFailed(sdk::Product &product, sdk::PurchaseFailureReason reason) {
    const std::string &id = product.definition.id;
    engine::Log::Info("", "PurchaseController OnPurchaseFailed : " + id);
    engine::Log::Info("", std::string(sdk::ReasonName(reason)));
    if (_extensions.transactionHistory != nullptr) {
        engine::Log::Info("", "Store specific error code: " +
                                  _extensions.transactionHistory->GetLastStoreSpecificPurchaseErrorCode());
        if (auto description = _extensions.transactionHistory->GetLastPurchaseFailureDescription())
            engine::Log::Info("", "Purchase failure description message: " + description->message);
    }
    Fail(id, reason);
}

void PurchaseController::Fail(const std::string &productId, sdk::PurchaseFailureReason reason) {
    PurchaseFailureStatus status{reason};
    // Stream subscribers hear of the failure first, then the caller that asked for this product,
    // if one is waiting.
    _onPurchaseFail.OnNext(status);
    CallFail(productId, status);
}

void PurchaseController::CallComplete(const PurchaseStatusData &data) {
    // A purchase redelivered from an earlier session has no entry here and passes quietly; its
    // reward has already been applied.
    auto found = _callbacks.find(data.ProductId);
    if (found == _callbacks.end() || !found->second.complete)
        return;
    // The callback is taken out and its slot cleared before the call. It therefore runs at most
    // once, and if it starts another purchase of the same product, the new callbacks are not wiped
    // when it returns.
    CompleteAction complete = std::move(found->second.complete);
    found->second.complete = {};
    complete(PurchaseStatus{data});
}

void PurchaseController::CallFail(const std::string &productId, const PurchaseFailureStatus &status) {
    auto found = _callbacks.find(productId);
    if (found == _callbacks.end() || !found->second.fail)
        return;
    // Taken out before the call for the same reason as in CallComplete: a failure handler may
    // retry the purchase and store a new pair under this id.
    FailAction fail = std::move(found->second.fail);
    found->second.fail = {};
    fail(status);
}

} // namespace game
