/*
 * Revives fallen guards of repair buildings through a chain of delayed calls. Execute runs Check
 * on each live building, Check picks one dead guard and starts the wait, StartProduction waits out
 * the interval, and Revive puts the guard back on his feet. IsInProductionProcess on the building
 * is held through the whole chain, so one guard is handled at a time. Cleanup ends the chain for
 * buildings flagged destroyed, which Execute no longer visits.
 */
#include "game/battle/barracks/SquadRepairExecuteSystem.h"

#include "game/battle/formations/Squad.h"
#include "game/buildings/components/OcSquadRepair.h"
#include "game/characters/CharacterData.h"
#include "game/characters/CharacterView.h"
#include "game/characters/registry/ICharactersController.h"
#include "game/core/ecs/GameContext.h"
#include "game/core/ecs/GameMatcher.h"
#include "game/core/level/PoolController.h"
#include "game/core/signals/AppSignals.h"

#include "engine/behaviour/Blackboard.h"
#include "engine/nav/NavAgent.h"
#include "engine/scene/SceneObject.h"
#include "engine/signals/SignalBus.h"
#include "engine/tween/TweenRunner.h"

namespace game {
namespace {

constexpr const char *kSpawnPointPosition = "SpawnPointPosition";

// Emptying the handle as well makes a second call harmless, which matters because Cleanup meets
// the same destroyed building each frame until its entity leaves the group.
void Kill(std::optional<engine::Tween> &tween) {
    if (tween.has_value())
        tween->Kill();
    tween.reset();
}

} // namespace

SquadRepairExecuteSystem::SquadRepairExecuteSystem(GameContext &context, engine::SignalBus &signalBus,
                                                   ICharactersController &charactersController,
                                                   PoolController &poolController, engine::TweenRunner &tweens)
    : _group(context.GetGroup(GameMatcher::AllOf({GameMatcher::BuildingView(), GameMatcher::BuildingSquadRepair()})
                                  .NoneOf({GameMatcher::Destroyed()}))),
      _destroyedGroup(context.GetGroup(GameMatcher::AllOf(
          {GameMatcher::BuildingView(), GameMatcher::BuildingSquadRepair(), GameMatcher::Destroyed()}))),
      _signalBus(signalBus), _charactersController(charactersController), _poolController(poolController),
      _tweens(tweens) {}

void SquadRepairExecuteSystem::Execute() {
    _group.GetEntities(_buffer);
    for (GameEntity *entity : _buffer) {
        if (OcSquadRepair *repair = entity->buildingSquadRepair().Data.Get())
            Check(*repair);
    }
}

void SquadRepairExecuteSystem::Cleanup() {
    _destroyedGroup.GetEntities(_buffer);
    for (GameEntity *entity : _buffer) {
        if (OcSquadRepair *repair = entity->buildingSquadRepair().Data.Get()) {
            Kill(repair->StartDelayTween);
            Kill(repair->StartProductionTween);
        }
    }
}

void SquadRepairExecuteSystem::Check(OcSquadRepair &repair) {
    const Squad *squad = repair.Squad();
    if (squad == nullptr || repair.IsInProductionProcess)
        return;
    // A member destroyed rather than deactivated lowers the count but leaves
    // nobody to revive; nothing starts, and the next frame looks again. Asked
    // first, it also spares the count (a list of the squad's units) on the
    // frames where everyone stands.
    CharacterView *guard = squad->GetDeathCharacter();
    if (guard == nullptr)
        return;
    // The size at the start minus those standing: 5 guards with 4 left gives 1 and takes the start
    // delay plus the interval, while 5 with 3 left gives 2 and takes the interval alone.
    const int missing = static_cast<int>(squad->StartCharacters().size()) - squad->GetCurrentCharactersCount();
    if (missing <= 0)
        return;
    // Set before any timer starts and cleared only when the interval's callback ends; without it
    // each frame of the wait would start another timer for the same guard.
    repair.IsInProductionProcess = true;
    // Guard and building can both be destroyed while a timer runs, so the callbacks hold
    // references and test them when they fire.
    engine::ObjectRef<CharacterView> guardRef(guard);
    if (missing != 1) {
        StartProduction(repair, guardRef);
        return;
    }
    engine::ObjectRef<OcSquadRepair> repairRef(&repair);
    repair.StartDelayTween = _tweens
                                 .DelayedCall(repair.StartDelay(),
                                              [this, repairRef, guardRef] {
                                                  if (OcSquadRepair *alive = repairRef.Get()) {
                                                      // This call has already fired, so its handle is
                                                      // dropped before the next timer starts and Cleanup
                                                      // is left with only the pending one.
                                                      alive->StartDelayTween.reset();
                                                      StartProduction(*alive, guardRef);
                                                  }
                                              })
                                 .SetIgnoreTimeScale();
}

void SquadRepairExecuteSystem::StartProduction(OcSquadRepair &repair, const engine::ObjectRef<CharacterView> &guard) {
    engine::ObjectRef<OcSquadRepair> repairRef(&repair);
    repair.StartProductionTween = _tweens
                                      .DelayedCall(repair.ProductionInterval(),
                                                   [this, repairRef, guard] {
                                                       OcSquadRepair *alive = repairRef.Get();
                                                       if (alive == nullptr)
                                                           return;
                                                       alive->StartProductionTween.reset();
                                                       if (CharacterView *character = guard.Get())
                                                           Revive(*alive, *character);
                                                       // Cleared even when the guard is gone and nobody was
                                                       // revived, so that the next Check can pick another
                                                       // one.
                                                       alive->IsInProductionProcess = false;
                                                   })
                                      .SetIgnoreTimeScale();
}

// Respawns the guard where he is, then moves him to the spawn point. With no spawn point he stays
// there, and the walk, the effect and the sound are all skipped.
void SquadRepairExecuteSystem::Revive(OcSquadRepair &repair, CharacterView &guard) {
    _charactersController.RespawnCharacter(guard, true);
    engine::Transform *spawnPoint = repair.SpawnPoint();
    if (spawnPoint == nullptr)
        return;
    const glm::vec3 from = spawnPoint->Position();
    engine::NavAgent *agent = guard.Agent();
    // A guard with an agent is moved through the agent, so that navigation starts from the new
    // place; writing the transform is for guards without one.
    if (agent != nullptr)
        agent->Warp(from);
    else
        guard.GetTransform().SetPosition(from);
    if (agent != nullptr) {
        // With no stopping distance he walks right up to his post instead of halting short of it.
        // The post is read from his blackboard; without one no new destination is set.
        agent->SetStoppingDistance(0.0f);
        if (const engine::Blackboard *blackboard = guard.Blackboard())
            agent->SetDestination(blackboard->Get<glm::vec3>(kSpawnPointPosition));
    }
    if (engine::SceneObject *effect = _poolController.SpawnGameObject(
            repair.VfxSpawnCharacter(), _poolController.PoolRoot(), _poolController.VfxDefaultLifeTime()))
        effect->GetTransform().SetPosition(from);
    const CharacterData *data = guard.CharacterData();
    _signalBus.Fire(SignalPlaySoundFx{data != nullptr ? data->SoundUnitSpawn() : nullptr});
}

} // namespace game
