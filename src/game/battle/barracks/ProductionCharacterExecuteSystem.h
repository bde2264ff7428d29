#pragma once
// Runs every barracks' production timer each frame and, when it runs out,
// spawns a soldier into the barracks' squad zone. The timer waits where it
// stopped while production is not allowed.

#include "game/battle/barracks/IProductionCharacterExecuteSystem.h"

#include "engine/di/Hooks.h"
#include "engine/ecs/Group.h"
#include "engine/ecs/Systems.h"
#include "engine/kernel/Disposable.h"
#include "engine/reactive/CompositeDisposable.h"

#include <vector>

namespace engine {
class SignalBus;
class Time;
} // namespace engine

namespace game {

class GameContext;
class GameEntity;
class ICharactersController;
class ICurrencyController;
class PoolController;

class ProductionCharacterExecuteSystem final : public engine::IExecuteSystem,
                                               public engine::IInitializable,
                                               public engine::IDisposable,
                                               public IProductionCharacterExecuteSystem {
public:
    ProductionCharacterExecuteSystem(GameContext &context, engine::SignalBus &signalBus,
                                     ICharactersController &charactersController, ICurrencyController &currency,
                                     PoolController &pools, const engine::Time &time);

    // Start-up: listens for the level start; dispose drops it.
    void Initialize() override;
    void Dispose() override;

    void Execute() override;

    bool Check(GameEntity &entity) override;
    float GetProgress(GameEntity &entity) override;
    bool ReadyForProduction(GameEntity &entity) override;

private:
    bool CheckCanProduce(GameEntity &entity);
    void ProduceProcess(GameEntity &entity);
    void Produce(GameEntity &entity);
    int32_t CountSoldiers(GameEntity &entity) const;

    engine::Group<GameEntity> &_group;
    engine::SignalBus &_signalBus;
    ICharactersController &_charactersController;
    ICurrencyController &_currency;
    PoolController &_pools;
    const engine::Time &_time;
    engine::CompositeDisposable _disposable;
    bool _isLevelStarted = false;
    std::vector<GameEntity *> _entities; // the group, copied each frame
};

} // namespace game
