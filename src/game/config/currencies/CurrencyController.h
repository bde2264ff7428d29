#pragma once
// The one owner of a level's balances. Every credit, payment and reward ends
// in its add, spend or set; it restores the balances from the saved game,
// credits the pending credits of loot pieces still in flight, keeps the loot
// piles of stock zones and groups movements into analytics events.

#include "game/config/currencies/CurrencySendAnalyticsEventData.h"
#include "game/config/currencies/ICurrencyController.h"
#include "game/core/scenes/ISetLoadedData.h"

#include "engine/di/Hooks.h"
#include "engine/reactive/CompositeDisposable.h"
#include "engine/reactive/Subject.h"
#include "engine/scene/ObjectRef.h"

#include <deque>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace engine {
class SignalBus;
} // namespace engine

namespace game {

class GameConfig;
class IApplicationState;
class ILocalizationProvider;
class ILootAnimationFactory;
class ITimeProvider;
class PoolController;
struct CurrencyTransaction;
struct GameDataVo;

class CurrencyController final : public ICurrencyController,
                                 public ISetLoadedData,
                                 public engine::ITickable,
                                 public engine::IDisposable {
public:
    // A pending credit older than this is credited by the tick.
    static constexpr int64_t kPendingCreditTimeoutTicks = 5 * 10'000'000LL;
    static constexpr const char *kAnalyticsEventName = "resource_movement";

    // The definitions are those of `gameConfig`, in load order; balances
    // start at their start values.
    CurrencyController(engine::SignalBus &signalBus, ITimeProvider &timeProvider, PoolController &poolController,
                       ILootAnimationFactory &lootAnimationFactory, IApplicationState &applicationState,
                       ILocalizationProvider &localizationProvider, GameConfig &gameConfig);
    ~CurrencyController() override;

    // --- Streams ---
    engine::Observable<std::string> OnCurrencyInit() const override { return _onCurrencyInit.AsObservable(); }
    engine::Observable<std::string> OnCurrencyChange() const override { return _onCurrencyChange.AsObservable(); }
    engine::Observable<CurrencyAmountPtr> OnCurrencySpend() const override { return _onCurrencySpend.AsObservable(); }
    engine::Observable<CurrencyAmountPtr> OnCurrencyAdd() const override { return _onCurrencyAdd.AsObservable(); }
    const CurrencyBalanceTable &Currencies() const override { return _currencies; }

    // --- Balance changes ---
    void AddCurrency(const CurrencyAmountPtr &amount, bool playSound = true, bool skipConverted = false,
                     bool skipSendAnalytics = false) override;
    void SpendCurrency(const CurrencyAmountPtr &amount, bool playSound = true) override;
    void SpendCurrencies(const std::vector<CurrencyAmountPtr> &amounts, bool playSound = true) override;
    void SetCurrency(const CurrencyAmountPtr &amount) override;

    // --- Definitions ---
    const game::CurrencyData *GetCurrencyDataById(const std::string &id) const override;
    const game::CurrencyData *GetBallistaXpCurrencyData() const override;
    const game::CurrencyData *GetTicketCurrencyData() const override;
    int32_t GetTicketCurrencyAmount() const override;
    bool TryParseCurrency(const std::string &id, int32_t units, CurrencyAmountPtr &amount) const override;
    const CurrencyDataTable &CurrencyData() const override { return _definitions; }

    // --- Balance queries; an unknown id reads as 0 or false, with an error ---
    bool HasCurrency(const CurrencyAmount &amount) const override;
    bool HasCurrency(const std::string &id) const override;
    bool HasCurrency(const std::vector<CurrencyAmountPtr> &amounts) const override;
    bool HasTickets() const override;
    int32_t GetAmount(const game::CurrencyData &currency) const override;
    int32_t GetAmount(const std::string &id) const override;

    // --- Loot flights (CurrencyControllerFlights.cpp) ---
    engine::Sequence SpendGradualResources(UiCurrencyView &currencyView, const CurrencyAmountPtr &amount,
                                           const glm::vec3 &position, engine::Transform *target,
                                           std::function<void(UiCurrencyView &, LootAnimation &)> onFlyComplete,
                                           std::function<void(UiCurrencyView &)> complete) override;
    engine::Sequence SpendToResourcePanel(const CurrencyAmountPtr &amount, engine::Transform *root) override;
    engine::Sequence SpendGradualToResourcePanel(const CurrencyAmountPtr &amount, engine::Transform *root,
                                                 std::function<void(LootAnimation &)> flyComplete = {}) override;
    engine::Sequence PlayerMainAddCurrency(const CurrencyAmountPtr &amount, const glm::vec3 &position,
                                           engine::Transform *target, std::function<void()> complete,
                                           std::function<void(int32_t)> iteration = {}) override;
    engine::Sequence DropCurrencyByLootList(const LootPieces &pieces, engine::Transform *target, bool playSound,
                                            std::function<void(LootAnimation &)> iterationFlyComplete = {}) override;
    engine::Sequence
    DropCurrencyByLootListInCurrencyView(UiCurrencyView &currencyView, const LootPieces &pieces,
                                         engine::Transform *target, bool playSound,
                                         std::function<void(UiCurrencyView &, LootAnimation &)> onFlyComplete,
                                         std::function<void(UiCurrencyView &)> complete) override;
    engine::Sequence DropCurrencyLoot(LootAnimation &piece, engine::Transform *target, bool playSound,
                                      std::function<void(LootAnimation &)> iterationFlyComplete = {}) override;
    engine::Sequence AddToDropZone(TriggerZone &zone, StockZone *stockZone, engine::Transform *target,
                                   engine::Transform *source, const CurrencyAmountPtr &amount,
                                   std::function<void()> complete, std::function<void(LootAnimation &)> flyComplete,
                                   int32_t amountInLoot = 1, int32_t additionalLast = 0) override;
    engine::Sequence GetSetCurrencyLootListByZone(TriggerZone &zone, const LootPieces &pieces,
                                                  engine::Transform *target, bool playSound,
                                                  std::function<void()> complete,
                                                  std::function<void(LootAnimation &)> iterationAdd = {},
                                                  std::function<void(LootAnimation &)> iterationFlyComplete = {},
                                                  bool drop = true) override;
    LootAnimation *DropOnTheGround(const CurrencyAmountPtr &amount, const glm::vec3 &position,
                                   bool shouldStack = false) override;
    void DropInCharacterStack(const CurrencyAmountPtr &amount, const glm::vec3 &position,
                              CharacterView &character) override;
    void DropLootInGround(const CurrencyAmountPtr &amount, const glm::vec3 &position, bool shouldStack = true,
                          int32_t maxInDrop = 10) override;

    // --- Upgrades, conversion, stock piles, tickets, captions ---
    bool HasUpgradePrice(GameEntity &entity, const std::vector<CurrencyAmountPtr> *&price) const override;
    CurrencyAmountPtr GetConverted(const CurrencyAmountPtr &amount) const override;
    void ClearDataDropZoneStockData(const std::string &buildingGuid, const CurrencyAmount &amount) override;
    void SaveAddToDropZoneStockData(const StockZone &stockZone, const CurrencyAmountPtr &amount) override;
    void ClearAllDataDropZoneStockData(const std::string &buildingGuid) override;
    void SpendTicketReward() override;
    std::string GetCaptionLocalize(const game::CurrencyData &currency) override;

    // --- Pending credits of pieces in flight; none of these requests a save ---
    // Recorded under the amount's guid, stamped now (UTC); only once the save is applied.
    void AddCurrencyTransaction(const CurrencyAmount &amount);
    bool HasCurrencyTransaction(const CurrencyAmount &amount) const;
    void RemoveCurrencyTransaction(const CurrencyAmount &amount);

    // --- Hooks ---
    // Restores the balances of known ids and announces every definition.
    void SetLoadedData(const std::shared_ptr<GameDataVo> &gameData, bool useDefaultData) override;
    // Credits the pending credits older than five seconds.
    void Tick() override;
    // Drops the pause and quit subscriptions; open analytics groups are not sent.
    void Dispose() override;

private:
    // The balance slot of a known id, or null.
    int32_t *FindBalance(const std::string &id) const;
    // Known definition of a valid amount, or null (logged for a foreign id).
    const game::CurrencyData *ResolveKnown(const CurrencyAmount &amount, const char *operation) const;
    void PlaySound(const game::CurrencyData &currency);
    // Points the saved game at the balance table and asks for a save.
    void LinkBalancesAndSave(const char *operation);
    void RequestSave();

    // Analytics groups.
    void RecordMovement(const std::string &id, EResourceMovementType movement, int32_t units, int32_t total);
    void SendAnalytics(const CurrencySendAnalyticsEventData &record);
    void FlushAnalytics();

    // Loot flights (CurrencyControllerFlights.cpp).
    // One resource-panel flight: the amounts of its waiting pieces in creation order.
    struct PanelFlight {
        std::string guid;
        const game::CurrencyData *currency = nullptr;
        std::deque<CurrencyAmountPtr> amounts;
        engine::ObjectRef<engine::Transform> root;
        std::function<void(LootAnimation &)> flyComplete;
    };
    // A pooled piece, or none (logged).
    LootAnimation *SpawnPiece(const game::CurrencyData &currency, const char *operation);
    // A new timeline, killed with the service.
    engine::Sequence NewTimeline();
    // Pieces of the given units flown to the top bar, each with its pending credit.
    engine::Sequence FlyToPanel(const CurrencyAmountPtr &amount, engine::Transform *root,
                                const std::vector<int32_t> &pieceUnits, float spacing,
                                std::function<void(LootAnimation &)> flyComplete);
    void StartOnPanel(PanelFlight &flight);
    void LandOnPanel(const std::string &queueGuid, LootAnimation &piece,
                     const std::function<void(LootAnimation &)> &flyComplete);
    void PlayPieceSound(const LootAnimation &piece);
    // Runs `landing` once on the piece's next arrival, while the service lives.
    void OnLanding(LootAnimation &piece, std::function<void(LootAnimation &)> landing);
    // Kills the service's timelines and silences its pending callbacks.
    void DisposeFlights();

    // The stock list of a building in the current level record, created when asked.
    SavedList<std::shared_ptr<CurrencyAmount>> *StockList(const std::string &buildingGuid, bool create,
                                                          const char *operation);

    engine::SignalBus &_signalBus;
    ITimeProvider &_timeProvider;
    PoolController &_poolController;
    ILootAnimationFactory &_lootAnimationFactory;
    IApplicationState &_applicationState;
    ILocalizationProvider &_localizationProvider;

    CurrencyDataTable _definitions;
    CurrencyBalanceTable _currencies;
    std::shared_ptr<GameDataVo> _gameData; // absent until the save is applied
    engine::Subject<std::string> _onCurrencyInit;
    engine::Subject<std::string> _onCurrencyChange;
    engine::Subject<CurrencyAmountPtr> _onCurrencySpend;
    engine::Subject<CurrencyAmountPtr> _onCurrencyAdd;
    OrderedDictionary<std::string, CurrencySendAnalyticsEventData> _analytics;
    // Scratch of the tick: guids of expired pending credits with their records.
    std::vector<std::pair<std::string, std::shared_ptr<CurrencyTransaction>>> _expiredTransactions;
    engine::CompositeDisposable _disposables;
    // Waiting pieces of each resource-panel flight, under the flight's guid.
    std::map<std::string, PanelFlight> _lootQueues;
    // Read by every flight callback: false once the service is disposed.
    std::shared_ptr<bool> _flightsAlive = std::make_shared<bool>(true);
};

} // namespace game
