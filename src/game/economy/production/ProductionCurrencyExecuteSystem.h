#pragma once
// Runs production every frame: each building's cycle timer while it can
// produce, and at the cycle's end one item flying from the building into a
// free slot of its pile. One flag marks a cycle under way for all buildings.

#include "game/economy/production/IProductionCurrencyExecuteSystem.h"

#include "engine/ecs/Group.h"
#include "engine/ecs/Systems.h"
#include "engine/reactive/Subject.h"

#include <memory>
#include <vector>

namespace engine {
class Time;
}

namespace game {

class GameContext;
class GameEntity;
class ICurrencyController;
class ILootAnimationFactory;

class ProductionCurrencyExecuteSystem final : public engine::IExecuteSystem, public IProductionCurrencyExecuteSystem {
public:
    // `time` is the scaled game clock whose frame delta drives the cycles.
    ProductionCurrencyExecuteSystem(GameContext &context, ICurrencyController &currencyController,
                                    ILootAnimationFactory &lootAnimationFactory, const engine::Time &time);
    ~ProductionCurrencyExecuteSystem() override;

    // IProductionCurrencyExecuteSystem
    engine::Observable<GameEntity *> OnProduceStart() const override { return _onProduceStart.AsObservable(); }
    engine::Observable<GameEntity *> OnProduceComplete() const override { return _onProduceComplete.AsObservable(); }
    engine::Observable<GameEntity *> OnProduceUpdate() const override { return _onProduceUpdate.AsObservable(); }
    bool CanProduce(GameEntity &entity, bool checkResourceConverter) override;
    bool IsFull(GameEntity &entity) override;

    void Execute() override;

private:
    void ProduceProcess(GameEntity &entity);
    void Produce(GameEntity &entity);

    engine::Subject<GameEntity *> _onProduceComplete;
    engine::Subject<GameEntity *> _onProduceStart;
    engine::Subject<GameEntity *> _onProduceUpdate;
    ICurrencyController &_currencyController;
    ILootAnimationFactory &_lootAnimationFactory;
    const engine::Time &_time;
    engine::Group<GameEntity> &_group; // producers with a collection zone, not destroyed
    std::vector<GameEntity *> _buffer;
    bool _isProduceProcess = false;                              // one for the whole system, not one per building
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true); // flights outlive a disposed level
};

} // namespace game
