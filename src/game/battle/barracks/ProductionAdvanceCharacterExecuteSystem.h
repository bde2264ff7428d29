#pragma once
// Runs every advanced barracks' production timer each frame once the level
// is prepared: a built barracks fills its level's squad at once, then
// replaces lost soldiers one interval apart. It also re-creates the army
// carried to a travel level.

#include "game/battle/barracks/IProductionAdvanceCharacterExecuteSystem.h"

#include "engine/di/Hooks.h"
#include "engine/ecs/Group.h"
#include "engine/ecs/Systems.h"
#include "engine/kernel/Disposable.h"
#include "engine/reactive/CompositeDisposable.h"

#include <cstdint>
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

class ProductionAdvanceCharacterExecuteSystem final : public engine::IExecuteSystem,
                                                      public engine::IInitializable,
                                                      public engine::IDisposable,
                                                      public IProductionAdvanceCharacterExecuteSystem {
public:
    ProductionAdvanceCharacterExecuteSystem(GameContext &context, engine::SignalBus &signalBus,
                                            ICharactersController &charactersController, ICurrencyController &currency,
                                            PoolController &pools, const engine::Time &time);

    // Start-up: listens for the level being prepared; dispose drops it.
    void Initialize() override;
    void Dispose() override;

    void Execute() override;

    bool Check(GameEntity &entity) override;
    float GetProgress(GameEntity &entity) override;
    bool ReadyForProduction(GameEntity &entity) override;
    void ProduceFromTransferData(GameEntity &entity, const std::string &characterId,
                                 SquadFormationBase &squadFormation) override;

private:
    bool CheckCanProduce(GameEntity &entity);
    void ProduceProcess(GameEntity &entity);
    void Produce(GameEntity &entity);
    int32_t CountSoldiers(const std::string &id) const;

    engine::Group<GameEntity> &_group;
    engine::SignalBus &_signalBus;
    ICharactersController &_charactersController;
    ICurrencyController &_currency;
    PoolController &_pools;
    const engine::Time &_time;
    engine::CompositeDisposable _disposable;
    bool _isLevelPrepared = false;
    std::vector<GameEntity *> _entities; // the group, copied each frame
};

} // namespace game
