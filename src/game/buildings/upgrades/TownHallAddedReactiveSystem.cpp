/*
 * Gives the base class the matcher and the component check for town halls, and adds no reaction.
 */
#include "game/buildings/upgrades/TownHallAddedReactiveSystem.h"

#include "game/core/ecs/GameMatcher.h"

namespace game {

TownHallAddedReactiveSystem::TownHallAddedReactiveSystem(GameContext &context, IGameDataController &gameDataController)
    : ZonePanelReactiveSystem(context, GameMatcher::TownHall().Added(), &GameEntity::hasTownHall, gameDataController) {}

} // namespace game
