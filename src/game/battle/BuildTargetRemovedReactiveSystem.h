#pragma once
// Drops a building's health bar once it stops being a battle target.

#include "game/core/ecs/GameEntity.h"

#include "engine/ecs/ReactiveSystem.h"

#include <vector>

namespace game {

class GameContext;
class IUiCharactersIndicatorViewPresenter;

class BuildTargetRemovedReactiveSystem final : public engine::ReactiveSystem<GameEntity> {
public:
    // `indicators` may be null (a level without the indicator layer).
    BuildTargetRemovedReactiveSystem(GameContext &context, IUiCharactersIndicatorViewPresenter *indicators);
    using ReactiveSystem::Execute;

protected:
    bool Filter(GameEntity &) override { return true; }
    void Execute(std::vector<GameEntity *> &entities) override;

private:
    IUiCharactersIndicatorViewPresenter *_indicators;
};

} // namespace game
