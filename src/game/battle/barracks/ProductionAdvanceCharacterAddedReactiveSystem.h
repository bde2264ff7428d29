#pragma once
// Prepares each advanced barracks once: its per-level layouts, its locked
// look while it is not built, the layout of its current level, and the
// replacement of the old squad when it levels up.

#include "engine/ecs/ReactiveSystem.h"
#include "engine/scene/ObjectRef.h"

#include <cstdint>
#include <vector>

namespace engine {
class Scope;
}

namespace game {

class CharacterView;
class GameContext;
class GameEntity;
class ICharactersController;

class ProductionAdvanceCharacterAddedReactiveSystem final : public engine::ReactiveSystem<GameEntity> {
public:
    using ReactiveSystem::Execute;

    // `container` injects the rows' layouts.
    ProductionAdvanceCharacterAddedReactiveSystem(GameContext &context, engine::Scope &container,
                                                  ICharactersController &charactersController);

protected:
    bool Filter(GameEntity &entity) override;
    void Execute(std::vector<GameEntity *> &entities) override;

private:
    void Prepare(GameEntity &entity);
    void InjectSquadFormations(GameEntity &entity);
    void HideSquadFormations(GameEntity &entity);
    void ShowBlocked(GameEntity &entity);
    void DisplayCheck(GameEntity &entity);
    void ReplaceSquad(GameEntity &entity, int32_t level);

    engine::Scope &_container;
    ICharactersController &_charactersController;
    std::vector<engine::ObjectRef<CharacterView>> _dying; // the old squad, copied before it dies
};

} // namespace game
