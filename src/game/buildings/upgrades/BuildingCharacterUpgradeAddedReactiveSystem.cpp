/*
 * Connects a character-upgrade building to its zone, to the shared panel streams and to the saved
 * game. React sets up the level and zone subscriptions and then calls CheckShow, so the zone's
 * first state follows the building's current level without waiting for a change.
 */
#include "game/buildings/upgrades/BuildingCharacterUpgradeAddedReactiveSystem.h"

#include "game/buildings/components/OcCharacterUpgrade.h"
#include "game/core/ecs/GameMatcher.h"
#include "game/core/save/GameDataVo.h"
#include "game/core/scenes/IGameDataController.h"

#include "engine/kernel/Log.h"

namespace game {
namespace {

constexpr const char *kOwner = "BuildingCharacterUpgradeAddedReactiveSystem";

// Reads the component without testing for it, so the entity must have it; the filter given to the
// base class in the constructor checks for that.
TriggerZone *ZoneOf(const GameEntity &entity) {
    const OcCharacterUpgrade *upgrade = entity.buildingCharacterUpgrade().Data.Get();
    return upgrade != nullptr ? upgrade->ActivateTriggerZone() : nullptr;
}

} // namespace

BuildingCharacterUpgradeAddedReactiveSystem::BuildingCharacterUpgradeAddedReactiveSystem(
    GameContext &context, IGameDataController &gameDataController)
    : ZonePanelReactiveSystem(context, GameMatcher::BuildingCharacterUpgrade().Added(),
                              &GameEntity::hasBuildingCharacterUpgrade, gameDataController) {}

void BuildingCharacterUpgradeAddedReactiveSystem::React(GameEntity &entity) {
    BuildingView *view = ViewOf(entity);
    if (view == nullptr)
        return;
    CheckShowOnLevelChange(*view, entity);
    // Tied to the view's lifetime, so a destroyed building stops reporting levels.
    view->OnLevelUp().Subscribe([this](int32_t level) { StoreLevel(level); }).AddTo(view->Lifetime());
    if (TriggerZone *zone = ZoneOf(entity))
        _streams.SubscribeZone(*zone, entity);
    else
        LogNoZone(entity);
    CheckShow(entity);
}

void BuildingCharacterUpgradeAddedReactiveSystem::CheckShow(GameEntity &entity) {
    TriggerZone *zone = ZoneOf(entity);
    const BuildingView *view = ViewOf(entity);
    if (zone == nullptr || view == nullptr) {
        LogNoZone(entity);
        return;
    }
    // The canvas is switched off on each check, before the zone's visibility is decided from the
    // level.
    if (game::CanvasTriggerZone *canvas = zone->CanvasTriggerZone())
        canvas->GameObject().SetActive(false);
    ShowZoneForLevel(*zone, view->Level());
}

// One field serves whichever building levelled up, so it holds the latest reported level. With no
// game loaded the level is dropped.
void BuildingCharacterUpgradeAddedReactiveSystem::StoreLevel(int32_t level) {
    // The building's own save request follows its level-up.
    if (std::shared_ptr<GameDataVo> gameData = _gameDataController.CurrentGameData())
        gameData->LastCharacterUpgradeLevel = level;
}

void BuildingCharacterUpgradeAddedReactiveSystem::LogNoZone(GameEntity &entity) {
    const BuildingView *view = ViewOf(entity);
    engine::Log::Error(kOwner, "error not set ActivateTriggerZone for " + (view != nullptr ? view->Name() : ""));
}

} // namespace game
