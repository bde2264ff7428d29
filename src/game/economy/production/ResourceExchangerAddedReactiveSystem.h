#pragma once
// Wires each market building once: its exchange zone publishes the building
// as the leader stops in it and as it deactivates, the zone shows only while
// the market is built, and every level-up is kept in the saved game.

#include "game/core/ecs/GameEntity.h"
#include "game/economy/production/IResourceExchangerAddedReactiveSystem.h"

#include "engine/ecs/ReactiveSystem.h"
#include "engine/reactive/Subject.h"

#include <vector>

namespace game {

class GameContext;
class IGameDataController;

class ResourceExchangerAddedReactiveSystem final : public engine::ReactiveSystem<GameEntity>,
                                                   public IResourceExchangerAddedReactiveSystem {
public:
    ResourceExchangerAddedReactiveSystem(GameContext &context, IGameDataController &gameDataController);
    using ReactiveSystem::Execute;

    engine::Observable<GameEntity *> OnActivateZone() const override { return _onActivateZone.AsObservable(); }
    engine::Observable<GameEntity *> OnDeactivateZone() const override { return _onDeactivateZone.AsObservable(); }

protected:
    bool Filter(GameEntity &entity) override;
    void Execute(std::vector<GameEntity *> &entities) override;

private:
    void SubscribeLevel(GameEntity &entity);
    void SubscribeTrigger(GameEntity &entity);
    static void CheckShow(GameEntity &entity);

    IGameDataController &_gameDataController;
    engine::Subject<GameEntity *> _onActivateZone;
    engine::Subject<GameEntity *> _onDeactivateZone;
};

} // namespace game
