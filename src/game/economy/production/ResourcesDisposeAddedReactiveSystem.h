#pragma once
// Runs every disposal building of the level: its zones show once it is
// built; its panel lists what the leader holds of the resources its level
// takes and the exchange he would get; stopping in its drop zone gives the
// whole balance of each of them up, piece by flying piece, and the exchange
// earned meanwhile flies to the resources panel in batches every 0.5 s.
// Exchange still waiting for its batch is credited at once when the level
// ends or the application pauses or quits, so nothing earned is lost.

#include "game/config/currencies/CurrencyAmount.h"
#include "game/core/ecs/GameEntity.h"

#include "engine/di/Hooks.h"
#include "engine/ecs/ReactiveSystem.h"
#include "engine/reactive/CompositeDisposable.h"
#include "engine/reactive/Subscription.h"

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace engine {
class Scheduler;
}

namespace game {

class CurrencyData;
struct ConvertersScheme;
class GameConfig;
class GameContext;
class IApplicationState;
class ICharactersController;
class ICurrencyController;
class UiCurrencyView;
class UiResourcesDisposeView;

class ResourcesDisposeAddedReactiveSystem final : public engine::ReactiveSystem<GameEntity>,
                                                  public engine::IDisposable {
public:
    static constexpr double kSpendToResourcePanelPeriod = 0.5;

    // Without an application state nothing is credited early on pause or quit.
    ResourcesDisposeAddedReactiveSystem(GameContext &context, GameConfig &gameConfig,
                                        ICurrencyController &currencyController,
                                        ICharactersController &charactersController, engine::Scheduler &scheduler,
                                        IApplicationState *applicationState);
    ~ResourcesDisposeAddedReactiveSystem() override;
    using ReactiveSystem::Execute;

    // Stops the crediting timer and credits what it had not sent yet.
    void Dispose() override;

    // The exchange earned and not yet sent to the resources panel, per currency id.
    int32_t PendingExchange(const std::string &currencyId) const;
    bool IsSpendingToResourcePanel() const { return !_spendToResourcePanelDisposable.IsEmpty(); }

protected:
    bool Filter(GameEntity &entity) override;
    void Execute(std::vector<GameEntity *> &entities) override;

private:
    using Rows = std::vector<ConvertersScheme>;

    // Set-up.
    void SubscribeLevel(GameEntity &entity);
    void SubscribeTrigger(GameEntity &entity);
    static void CheckShow(GameEntity &entity);
    const Rows &RowsOf(GameEntity &entity);

    // The panel.
    void TriggerActivateUi(GameEntity &entity);
    void Open(GameEntity &entity, const Rows &rows);
    void Close(GameEntity &entity);
    void ShowIsEmpty(GameEntity &entity);
    void ShowIsInventory(GameEntity &entity, const Rows &rows);
    bool HasResourcesForExchange(const Rows &rows) const;
    UiCurrencyView *GetCurrencyVew(GameEntity &entity, const std::string &currencyId);
    void UpdateCurrencyViewCount(GameEntity &entity, UiCurrencyView &currencyView, int32_t count);
    void UpdateCurrencyExchangeCount(GameEntity &entity, int32_t amount);

    // Giving up.
    void TriggerActivate(GameEntity &entity);
    void TriggerDeactivate(GameEntity &entity);
    void StartSpendGradualResources(GameEntity &entity, UiCurrencyView &currencyView, const CurrencyData &resource,
                                    int32_t amount, const CurrencyData &exchangeCurrencyData, int32_t exchangePrice);
    void OnPieceLanded(GameEntity &entity, UiCurrencyView &currencyView, int32_t units,
                       const CurrencyData &exchangeCurrencyData, int32_t exchangePrice);

    // Crediting.
    void StartSpendToResourcePanel(GameEntity &entity);
    CurrencyAmount &GetSpendToResourcePanelCurrencyAmounts(const CurrencyData &currency);
    void CreditPendingNow();

    GameConfig &_gameConfig;
    ICurrencyController &_currencyController;
    ICharactersController &_charactersController;
    engine::Scheduler &_scheduler;
    engine::Subscription _spendToResourcePanelDisposable; // the running crediting timer, or empty
    // Exchange currency id -> earned and not yet sent.
    std::map<std::string, CurrencyAmountPtr> _spendToResourcePanelCurrencyAmounts;
    std::set<const UiResourcesDisposeView *> _closingPanels; // fading out, not yet hidden
    engine::CompositeDisposable _disposable;
    bool _isDisposed = false;
};

} // namespace game
