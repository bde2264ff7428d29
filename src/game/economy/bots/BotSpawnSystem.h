#pragma once
// The frame the four worker-bot spawn systems share: at every level start
// the kind's level check runs for each building of the kind, and each
// building, once wired, runs it again on every change of its own level.

#include "game/core/ecs/GameEntity.h"
#include "game/core/providers/IBuildingsProvider.h"

#include "engine/ecs/ReactiveSystem.h"
#include "engine/ecs/Systems.h"
#include "engine/kernel/Disposable.h"
#include "engine/reactive/CompositeDisposable.h"

#include <memory>
#include <vector>

namespace engine {
class SignalBus;
class Transform;
} // namespace engine

namespace game {

class BuildingView;
class GameContext;
class ICharactersController;

class BotSpawnSystem : public engine::ReactiveSystem<GameEntity>,
                       public engine::IInitializeSystem,
                       public engine::IDisposable {
public:
    using ReactiveSystem::Execute;

    void Initialize() override;
    void Dispose() override;

protected:
    BotSpawnSystem(std::unique_ptr<engine::Collector<GameEntity>> collector, engine::SignalBus &signalBus,
                   ICharactersController &charactersController, IBuildingsProvider &buildingsProvider);

    bool Filter(GameEntity &entity) override;
    void Execute(std::vector<GameEntity *> &entities) override;

    // The kind's record is on the entity.
    virtual bool HasRecord(GameEntity &entity) const = 0;
    // The live buildings of the kind.
    virtual const IBuildingsProvider::EntityList &Buildings() = 0;
    // Requests the bots the building lacks.
    virtual void CheckLevel(GameEntity &entity) = 0;

    static BuildingView *ViewOf(GameEntity &entity);
    // The point, else the building's own transform.
    static engine::Transform &SpawnPointOr(engine::Transform *point, BuildingView &building);

    ICharactersController &_charactersController;
    IBuildingsProvider &_buildingsProvider;

private:
    void CheckAll();

    engine::SignalBus &_signalBus;
    engine::CompositeDisposable _disposable;
};

} // namespace game
