#pragma once
// Wires each collection zone once: the collect zone's presence calls to the
// per-frame system, visibility by building level, the stock zone's owner
// guid; and rebuilds a pile from the save while the level is restored.

#include "game/economy/production/ICollectionZoneAddedReactiveSystem.h"

#include "game/core/ecs/GameEntity.h"

#include "engine/ecs/ReactiveSystem.h"

#include <vector>

namespace game {

class GameConfig;
class GameContext;
class ICollectionZoneExecuteSystem;
class ILootAnimationFactory;

class CollectionZoneAddedReactiveSystem final : public engine::ReactiveSystem<GameEntity>,
                                                public ICollectionZoneAddedReactiveSystem {
public:
    CollectionZoneAddedReactiveSystem(GameContext &context, GameConfig &gameConfig,
                                      ILootAnimationFactory &lootAnimationFactory,
                                      ICollectionZoneExecuteSystem &collectionZoneExecuteSystem);
    using ReactiveSystem::Execute;

    void SetCollectionStockZoneData(GameEntity &entity, const SavedList<CurrencyAmountPtr> &stock) override;

protected:
    bool Filter(GameEntity &entity) override;
    void Execute(std::vector<GameEntity *> &entities) override;

private:
    void SubscribeTrigger(GameEntity &entity);
    static void CheckShow(GameEntity &entity);
    void SubscribeLevel(GameEntity &entity);
    static void SetStockZoneBuildingOwnerGuid(GameEntity &entity);

    GameConfig &_gameConfig;
    ILootAnimationFactory &_lootAnimationFactory;
    ICollectionZoneExecuteSystem &_collectionZoneExecuteSystem;
    std::vector<CurrencyAmountPtr> _deserializeCurrencyAmount; // reused by every restore
};

} // namespace game
