/*
 * Removes the indicators of entities whose building target component has been taken away, such as
 * a building that has finished falling.
 */
#include "game/battle/BuildTargetRemovedReactiveSystem.h"

#include "game/core/ecs/GameContext.h"
#include "game/core/ecs/GameMatcher.h"
#include "game/screens/hud/IUiCharactersIndicatorViewPresenter.h"

namespace game {

BuildTargetRemovedReactiveSystem::BuildTargetRemovedReactiveSystem(GameContext &context,
                                                                   IUiCharactersIndicatorViewPresenter *indicators)
    : ReactiveSystem(context.CreateCollector({GameMatcher::BuildingTarget().Removed()})), _indicators(indicators) {}

// The component may already be gone, so only the entity itself is handed on to find its indicator.
void BuildTargetRemovedReactiveSystem::Execute(std::vector<GameEntity *> &entities) {
    if (_indicators == nullptr)
        return;
    for (GameEntity *entity : entities)
        _indicators->RemoveBuildingIndicator(*entity);
}

} // namespace game
