/*
 * Connects a market building to its exchange zone when the exchanger component is added. Zone
 * events are passed on as streams of building entities, level changes show or hide the zone, and
 * level-ups are noted in the current game data. The subscriptions are tied to the lifetimes of the
 * scene objects they listen to.
 */
#include "game/economy/production/ResourceExchangerAddedReactiveSystem.h"

#include "game/buildings/components/BuildingView.h"
#include "game/buildings/zones/TriggerZone.h"
#include "game/buildings/zones/ZonePayment.h"
#include "game/core/ecs/GameContext.h"
#include "game/core/ecs/GameMatcher.h"
#include "game/core/ecs/ObjectComponents.h"
#include "game/core/save/GameDataVo.h"
#include "game/core/scenes/IGameDataController.h"

#include "engine/scene/SceneObject.h"

namespace game {
namespace {

BuildingView *ViewOf(GameEntity &entity) {
    return entity.hasBuildingView() ? entity.buildingView().BuildingView.Get() : nullptr;
}

// Null covers both an entity without an exchanger and an exchanger without a zone; callers then
// leave the building unwired.
TriggerZone *ZoneOf(GameEntity &entity) {
    OcResourceExchanger *exchanger = entity.hasResourceExchanger() ? entity.resourceExchanger().Data.Get() : nullptr;
    return exchanger != nullptr ? exchanger->ActivateTriggerZone() : nullptr;
}

} // namespace

ResourceExchangerAddedReactiveSystem::ResourceExchangerAddedReactiveSystem(GameContext &context,
                                                                           IGameDataController &gameDataController)
    : ReactiveSystem(context.CreateCollector({GameMatcher::ResourceExchanger().Added()})),
      _gameDataController(gameDataController) {}

bool ResourceExchangerAddedReactiveSystem::Filter(GameEntity &entity) {
    return entity.hasResourceExchanger() && entity.hasBuildingView() && !entity.isDestroyed();
}

void ResourceExchangerAddedReactiveSystem::Execute(std::vector<GameEntity *> &entities) {
    for (GameEntity *entity : entities) {
        SubscribeLevel(*entity);
        SubscribeTrigger(*entity);
        // The level subscription handles later changes, so the zone is also set once here for the
        // level the building already has.
        CheckShow(*entity);
    }
}

void ResourceExchangerAddedReactiveSystem::SubscribeLevel(GameEntity &entity) {
    BuildingView *view = ViewOf(entity);
    if (view == nullptr)
        return;
    view->OnLevelChange()
        .Subscribe(ZonePayment::WhileAlive(entity, [](GameEntity &e) { CheckShow(e); }))
        .AddTo(view->Lifetime());
    // Written into the record in memory; the next save of any change carries it.
    IGameDataController &gameData = _gameDataController;
    // This handler captures the data controller and not the system, and it is tied to the
    // building's scene object. The record is looked up at each level-up, so a game loaded later
    // receives the value; with no current record nothing is written. Reaching level 3 stores 3.
    view->OnLevelUp()
        .Subscribe([&gameData](int32_t level) {
            if (std::shared_ptr<GameDataVo> current = gameData.CurrentGameData())
                current->LastMarketLevel = level;
        })
        .AddTo(view->engine::Component::GameObject().Lifetime());
}

void ResourceExchangerAddedReactiveSystem::SubscribeTrigger(GameEntity &entity) {
    TriggerZone *zone = ZoneOf(entity);
    if (zone == nullptr)
        return;
    // The entity is checked for being alive before it is published, so subscribers do not receive
    // a building that is already gone.
    zone->OnActivate()
        .Subscribe(ZonePayment::WhileAlive(entity, [this](GameEntity &e) { _onActivateZone.OnNext(&e); }))
        .AddTo(zone->Lifetime());
    zone->OnDeactivate()
        .Subscribe(ZonePayment::WhileAlive(entity, [this](GameEntity &e) { _onDeactivateZone.OnNext(&e); }))
        .AddTo(zone->Lifetime());
}

void ResourceExchangerAddedReactiveSystem::CheckShow(GameEntity &entity) {
    TriggerZone *zone = ZoneOf(entity);
    BuildingView *view = ViewOf(entity);
    if (zone == nullptr || view == nullptr)
        return;
    // Level 0 hides the zone and level 1 or higher shows it. An already active zone is not
    // activated again.
    if (view->Level() <= 0)
        zone->GameObject().SetActive(false);
    else if (!zone->GameObject().ActiveSelf())
        zone->GameObject().SetActive(true);
}

} // namespace game
