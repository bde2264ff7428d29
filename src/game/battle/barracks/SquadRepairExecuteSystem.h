#pragma once
// Repair buildings bring their guards back one at a time: the first after a
// longer pause when only one is missing, then one every interval, each sent
// from the building's spawn point back to his post. The timers run in
// unscaled time; a destroyed building's pending timers are killed after the
// frame.

#include "game/core/ecs/GameEntity.h"

#include "engine/ecs/Group.h"
#include "engine/ecs/Systems.h"

#include <vector>

namespace engine {
class SignalBus;
class TweenRunner;
} // namespace engine

namespace game {

class CharacterView;
class GameContext;
class ICharactersController;
class OcSquadRepair;
class PoolController;

class SquadRepairExecuteSystem final : public engine::IExecuteSystem, public engine::ICleanupSystem {
public:
    SquadRepairExecuteSystem(GameContext &context, engine::SignalBus &signalBus,
                             ICharactersController &charactersController, PoolController &poolController,
                             engine::TweenRunner &tweens);

    void Execute() override;
    // Kills the timers of repair buildings flagged destroyed.
    void Cleanup() override;

private:
    void Check(OcSquadRepair &repair);
    void StartProduction(OcSquadRepair &repair, const engine::ObjectRef<CharacterView> &guard);
    void Revive(OcSquadRepair &repair, CharacterView &guard);

    engine::Group<GameEntity> &_group;
    engine::Group<GameEntity> &_destroyedGroup;
    engine::SignalBus &_signalBus;
    ICharactersController &_charactersController;
    PoolController &_poolController;
    engine::TweenRunner &_tweens;
    std::vector<GameEntity *> _buffer; // reused every frame
};

} // namespace game
