#pragma once
// Wires each forge once: the leader fills its stock in one payment, and each
// new player soldier is then strengthened out of that stock until a price no
// longer fits. The stock lives only as long as the level.

#include "engine/ecs/ReactiveSystem.h"

#include <vector>

namespace game {

class CharacterView;
class GameContext;
class GameEntity;
class ICharactersController;
class ICurrencyController;
class OcForgeZone;

class ForgeZoneAddedReactiveSystem final : public engine::ReactiveSystem<GameEntity> {
public:
    using ReactiveSystem::Execute;

    ForgeZoneAddedReactiveSystem(GameContext &context, ICharactersController &charactersController,
                                 ICurrencyController &currency);

protected:
    bool Filter(GameEntity &entity) override;
    void Execute(std::vector<GameEntity *> &entities) override;

private:
    void Prepare(GameEntity &entity);
    void BindRequired(OcForgeZone &forge);
    void Open(GameEntity &entity);
    void Pay(GameEntity &entity);
    void Upgrade(GameEntity &entity, CharacterView &soldier);

    ICharactersController &_charactersController;
    ICurrencyController &_currency;
};

} // namespace game
