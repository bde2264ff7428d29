#pragma once
// The displays of production buildings and the converters' inputs: the
// collect canvas and capacity marker of every producer, refreshed from the
// production and collection streams; and for each converter its drop zone
// and canvas by level, the feeding from the leader's stack or balance once
// per stop, and the consumption of a cycle's inputs.

#include "game/economy/production/IProductionCurrencyAddedReactiveSystem.h"

#include "game/core/ecs/GameEntity.h"

#include "engine/ecs/ReactiveSystem.h"
#include "engine/kernel/Disposable.h"
#include "engine/reactive/CompositeDisposable.h"
#include "engine/scene/ObjectRef.h"

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

namespace game {

class CanvasCollect;
class CurrencyData;
class GameContext;
class ICharactersController;
class ICollectionZoneExecuteSystem;
class ICurrencyController;
class IProductionCurrencyExecuteSystem;
class LootAnimation;
class TriggerZone;
class UiCurrencyConverterView;
struct ProductionCurrencyConvertLevelData;
class UiCurrencyView;

class ProductionCurrencyAddedReactiveSystem final : public engine::ReactiveSystem<GameEntity>,
                                                    public engine::IInitializeSystem,
                                                    public engine::IDisposable,
                                                    public IProductionCurrencyAddedReactiveSystem {
public:
    ProductionCurrencyAddedReactiveSystem(GameContext &context, ICurrencyController &currencyController,
                                          IProductionCurrencyExecuteSystem &productionCurrencyExecuteSystem,
                                          ICollectionZoneExecuteSystem &collectionZoneExecuteSystem,
                                          ICharactersController &charactersController);
    ~ProductionCurrencyAddedReactiveSystem() override;
    using ReactiveSystem::Execute;

    // IProductionCurrencyAddedReactiveSystem
    void DropFromStack(OcResourceConverter &converter, CharacterView &carrier) override;

    // The display subscriptions of every production building.
    void Initialize() override;
    void Dispose() override;

protected:
    bool Filter(GameEntity &entity) override;
    void Execute(std::vector<GameEntity *> &entities) override;

private:
    void SubscribeTrigger(GameEntity &entity);
    void CheckShow(GameEntity &entity);
    void SubscribeLevel(GameEntity &entity);
    // Every held input back to 0 for the new level: counters of its inputs
    // are kept (deliveries in the air still reach them), the others removed.
    static void DropHeldInputs(UiCurrencyConverterView &view, const ProductionCurrencyConvertLevelData *row);
    void ShowCollectInfo(GameEntity &entity);
    void UpdateCollectInCanvas(GameEntity &entity);
    static void PunchCount(TriggerZone &trigger, CanvasCollect &canvas, int32_t count);
    void UpdateConverterCanvas(GameEntity &entity, int32_t count);
    void SpendResourceConverterAmount(GameEntity &entity);
    void TriggerDropActivate(GameEntity &entity);
    bool CheckCompleteAccumulated(GameEntity &entity);
    void StartSpendGradualResources(GameEntity &entity, const CurrencyData &currency, int32_t capacity,
                                    UiCurrencyView &counter);
    void TriggerDropDeactivate(GameEntity &entity);

    ICurrencyController &_currencyController;
    IProductionCurrencyExecuteSystem &_productionCurrencyExecuteSystem;
    ICollectionZoneExecuteSystem &_collectionZoneExecuteSystem;
    ICharactersController &_charactersController;
    engine::CompositeDisposable _disposable;
    std::vector<engine::ObjectRef<LootAnimation>> _dropLootAnimation; // reused by every unload
    std::unordered_set<std::string> _reportedCanvases;                // objects whose collect canvas is wrong
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);      // flights outlive a disposed level
};

} // namespace game
