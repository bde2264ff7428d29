#pragma once
// Runs every trade tent of the level: shows its zones once built, keeps one
// counter per sold currency on its capacity canvas (the counters hold the
// fill), fills it from the leader's balance while he stands in its collect
// zone and from a carrier's stack, saves and restores the fill, draws it as
// piles of items, and shows what the next level adds while the leader
// stands by the canvas.

#include "game/core/ecs/GameEntity.h"
#include "game/core/scenes/ISetLoadedData.h"
#include "game/economy/trade/ITradeTentAddedReactiveSystem.h"
#include "game/economy/trade/OcTradeTent.h"

#include "engine/di/Hooks.h"
#include "engine/ecs/ReactiveSystem.h"
#include "engine/ecs/Systems.h"
#include "engine/reactive/CompositeDisposable.h"
#include "engine/reactive/Subject.h"
#include "engine/scene/ObjectRef.h"
#include "engine/tween/Tween.h"

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace engine {
class Scope;
class SignalBus;
} // namespace engine

namespace game {

class GameContext;
struct GameDataVo;
class IBuildingsProvider;
class ICharactersController;
class ICurrencyController;
class IUiPlayerResourcesViewPresenter;
class LootAnimation;
class PoolController;
class StockData;
class StockFormation;
class UiBuildingMarketCapacityView;
class UiCurrencyView;

class TradeTentAddedReactiveSystem final : public engine::ReactiveSystem<GameEntity>,
                                           public ITradeTentAddedReactiveSystem,
                                           public ISetLoadedData,
                                           public engine::IInitializeSystem,
                                           public engine::IDisposable {
public:
    // The top bar is optional: a level without it shows every counter.
    TradeTentAddedReactiveSystem(engine::SignalBus &signalBus, GameContext &context,
                                 IBuildingsProvider &buildingsProvider, ICurrencyController &currencyController,
                                 ICharactersController &charactersController,
                                 IUiPlayerResourcesViewPresenter *uiPlayerResourcesViewPresenter,
                                 PoolController &poolController, engine::Scope &container);
    using ReactiveSystem::Execute;

    // ITradeTentAddedReactiveSystem
    engine::Observable<EventDataLootAnimationFlyComplete> OnSpendGradualResources() const override {
        return _onSpendGradualResources.AsObservable();
    }
    void SetAccumulatedProgressAmount(GameEntity &entity, const CurrencyAmountsTable &accumulated) override;
    void SaveAccumulatedProgressAmount(GameEntity &entity, int32_t amount, const std::string &currencyId) override;
    void DropInTradeTentFromCharacterStack(OcTradeTent &tent, CharacterView &carrier) override;

    void SetLoadedData(const std::shared_ptr<GameDataVo> &gameData, bool useDefaultData) override;
    // Subscribes to the top bar's currencies first shown non-zero.
    void Initialize() override;
    void Dispose() override;

    // The counter of a sold currency on the tent's canvas, made on first use;
    // null without a canvas. Customers read and lower its fill.
    UiCurrencyView *GetCurrencyVew(GameEntity &entity, const std::string &currencyId);

protected:
    bool Filter(GameEntity &entity) override;
    void Execute(std::vector<GameEntity *> &entities) override;

private:
    // Set-up and visibility.
    void SetUp(GameEntity &entity);
    void CheckShow(GameEntity &entity);
    void Show(GameEntity &entity, bool visible);
    void ShowResources(GameEntity &entity);
    void LevelChange(GameEntity &entity);

    // The canvas zone.
    void TriggerActivateUi(GameEntity &entity);
    void TriggerDeactivateUi(GameEntity &entity);
    void ShowNeedResources(GameEntity &entity);

    // Filling by the leader.
    void TriggerActivateIncomingTriggerZone(GameEntity &entity);
    void TriggerDeactivateIncomingTriggerZone(GameEntity &entity);
    void ActivateIncomingTriggerZone(GameEntity &entity);
    bool CheckCompleteAccumulated(GameEntity &entity);
    void StartSpendGradualResources(GameEntity &entity, const CurrencyData &currency, int32_t capacity);
    // A landed piece: fill, save, counter, event; `spend` takes it from the balance.
    void OnPieceLanded(GameEntity &entity, UiCurrencyView &counter, LootAnimation &piece, bool spend);
    void OnDeliveryComplete(GameEntity &entity, UiCurrencyView &counter);

    // Lookups.
    // The resources of the tent's level; logged and null when it has none.
    const OcTradeTent::ResourceList *GetDataLevelAvailable(GameEntity &entity);
    const TradeTentLevelData *GetDataNextLevel(GameEntity &entity);

    // Counters.
    void UpdatePricesInCanvas(GameEntity &entity, UiCurrencyView &currencyView, int32_t count,
                              bool checkHasSetValueNotZero);
    bool HasSetValueNotZero(const std::string &currencyId) const;
    void UpdateResources(const std::string &currencyId);
    void SetProgressCurrencyVew(GameEntity &entity, UiCurrencyView &currencyView);

    // Display piles.
    void SetFullness(GameEntity &entity, UiCurrencyView &currencyView);
    static int32_t GetGroup(const OcTradeTent::ResourceList &resources, const std::string &currencyId);
    const std::vector<UiCurrencyView *> &
    GetUiCurrencyViewsByGroup(GameEntity &entity, const OcTradeTent::ResourceList &resources, int32_t group);
    void GetDisplayPercent(const std::vector<UiCurrencyView *> &counters);
    void ShowFullness(StockFormation &pile, const std::string &currencyId, int32_t from, int32_t to);
    void ClearFullness(StockFormation &pile, int32_t from, int32_t to);
    void SpawnLootAnimation(StockFormation &pile, StockData &slot, const std::string &currencyId);
    void ReleaseLootAnimation(StockFormation &pile, StockData &slot, bool immediately);
    void ShowLootSpawnAnimation(LootAnimation &item);
    void ShowLootReleaseAnimation(LootAnimation &item);
    // The pile of a group, or null (logged once per tent and group).
    StockFormation *PileOf(OcTradeTent &tent, int32_t group);

    engine::Subject<EventDataLootAnimationFlyComplete> _onSpendGradualResources;
    std::shared_ptr<GameDataVo> _gameData;
    engine::CompositeDisposable _disposable;
    engine::Tween _hideTween;
    engine::EntityRef<GameEntity> _entityTriggerActive;
    engine::EntityRef<GameEntity> _entityTriggerUiActive;
    std::vector<engine::ObjectRef<LootAnimation>> _dropLootAnimation;
    std::vector<UiCurrencyView *> _uiCurrencyViewsByGroupCache;
    // Shares of a group in walking order (currency id, share).
    std::vector<std::pair<const std::string *, float>> _displayPercentsCache;
    // Tents and groups already reported without a pile.
    std::set<std::pair<const OcTradeTent *, int32_t>> _reportedPiles;

    engine::SignalBus &_signalBus;
    IBuildingsProvider &_buildingsProvider;
    ICurrencyController &_currencyController;
    ICharactersController &_charactersController;
    IUiPlayerResourcesViewPresenter *_uiPlayerResourcesViewPresenter;
    PoolController &_poolController;
    engine::Scope &_container;
};

} // namespace game
