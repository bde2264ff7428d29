#pragma once
// Runs the collection zones every frame: while the leader stands in a built
// building's collect zone and nothing moves through it, the pile goes to
// him, into his balance item by item or into his carried stack; and the
// full-warning marker follows the pile's limit.

#include "game/economy/production/ICollectionZoneExecuteSystem.h"

#include "engine/ecs/Group.h"
#include "engine/ecs/Systems.h"
#include "engine/reactive/Subject.h"

#include <memory>
#include <vector>

namespace engine {
class SignalBus;
class Transform;
} // namespace engine

namespace game {

class CharacterView;
class GameContext;
class GameEntity;
class ICharactersController;
class ICurrencyController;
class OcCollectionZone;

class CollectionZoneExecuteSystem final : public engine::IExecuteSystem, public ICollectionZoneExecuteSystem {
public:
    CollectionZoneExecuteSystem(GameContext &context, engine::SignalBus &signalBus,
                                ICurrencyController &currencyController, ICharactersController &charactersController);
    ~CollectionZoneExecuteSystem() override;

    // ICollectionZoneExecuteSystem
    engine::Observable<GameEntity *> OnCollectFromStockComplete() const override {
        return _onCollectFromStockCompleteComplete.AsObservable();
    }
    engine::Observable<EventDataLootAnimationFlyComplete> OnCollectFromStockAdd() const override {
        return _onCollectFromStockCompleteAdd.AsObservable();
    }
    engine::Observable<EventDataLootAnimationFlyComplete> OnCollectFromStockFlyComplete() const override {
        return _onCollectFromStockFlyComplete.AsObservable();
    }
    void SetActivateTriggerZone(GameEntity &entity) override;
    void SetDeactivateTriggerZone(GameEntity &entity) override;

    void Execute() override;

private:
    void CheckTriggerZone(GameEntity &entity);
    void CheckShowFullWarning(GameEntity &entity);
    void CollectFromStackToMainPlayer(GameEntity &entity, OcCollectionZone &zone, CharacterView &leader);
    void CollectToPlayer(GameEntity &entity, OcCollectionZone &zone, CharacterView &leader);
    void CompleteCollectToPlayer(GameEntity &entity);
    void ShowAd();
    engine::Transform *LeaderTransform(CharacterView &leader) const;

    engine::Subject<GameEntity *> _onCollectFromStockCompleteComplete;
    engine::Subject<EventDataLootAnimationFlyComplete> _onCollectFromStockCompleteAdd;
    engine::Subject<EventDataLootAnimationFlyComplete> _onCollectFromStockFlyComplete;
    engine::SignalBus &_signalBus;
    ICurrencyController &_currencyController;
    ICharactersController &_charactersController;
    engine::Group<GameEntity> &_group; // buildings with a collection zone, not destroyed
    std::vector<GameEntity *> _buffer;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true); // flights outlive a disposed level
};

} // namespace game
