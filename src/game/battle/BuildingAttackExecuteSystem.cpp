/*
 * Lets each standing building with an attack shoot at the closest unit of the targets its side is
 * given. Every frame, Execute gathers the group and Step counts down the building's timer, picks a
 * unit, checks the range and fires once the timer has run out. The timer lives in the entity's
 * attack component, so buildings reload independently.
 */
#include "game/battle/BuildingAttackExecuteSystem.h"

#include "game/buildings/components/BuildingView.h"
#include "game/buildings/components/OcBuildingAttack.h"
#include "game/characters/CharacterView.h"
#include "game/characters/registry/ICharactersController.h"
#include "game/core/ecs/GameContext.h"
#include "game/core/ecs/GameMatcher.h"

#include "engine/kernel/Time.h"

#include <glm/geometric.hpp>

#include <limits>

namespace game {
namespace {

// Height is ignored for range, though not for choosing the unit: one that is 3 across and 4 below
// is 5 away in Nearest but 3 away here.
float HorizontalDistance(glm::vec3 a, glm::vec3 b) {
    a.y = 0.0f;
    b.y = 0.0f;
    return glm::distance(a, b);
}

// Units whose object is gone or about to be destroyed are ruled out. HasGameObject is tested
// before the object is touched.
bool CanBeShot(const CharacterView &unit) {
    return unit.CanBeAttacked() && unit.HasGameObject() && !unit.IsDestroyed() &&
           !unit.engine::Component::GameObject().IsDestroyPending();
}

// The nearest unit that can be attacked by straight distance, the earlier on
// ties; squared distances keep the order and skip a root per unit.
CharacterView *Nearest(const glm::vec3 &position, const std::vector<CharacterView *> &units) {
    CharacterView *best = nullptr;
    float bestDistance = std::numeric_limits<float>::max();
    for (CharacterView *unit : units) {
        if (unit == nullptr || !CanBeShot(*unit))
            continue;
        const glm::vec3 offset = unit->GetTransform().Position() - position;
        const float distance = glm::dot(offset, offset);
        if (distance < bestDistance) {
            best = unit;
            bestDistance = distance;
        }
    }
    return best;
}

} // namespace

BuildingAttackExecuteSystem::BuildingAttackExecuteSystem(GameContext &context,
                                                         ICharactersController &charactersController,
                                                         engine::Time &time)
    : _group(context.GetGroup(GameMatcher::AllOf({GameMatcher::BuildingView(), GameMatcher::BuildingAttack()})
                                  .NoneOf({GameMatcher::Destroyed()}))),
      _charactersController(charactersController), _time(time) {}

void BuildingAttackExecuteSystem::Execute() {
    // The loop walks a buffer filled beforehand, so a shot that changes the group doesn't disturb
    // it.
    _group.GetEntities(_buffer);
    const float deltaTime = _time.DeltaTime();
    for (GameEntity *entity : _buffer)
        Step(*entity, deltaTime);
}

void BuildingAttackExecuteSystem::Step(GameEntity &entity, float deltaTime) {
    BuildingAttackComponent &record = entity.buildingAttack();
    // Counts down even without a unit in range, so a reloaded building fires in the first frame
    // one qualifies.
    record.AttackTimer -= deltaTime;
    OcBuildingAttack *tower = record.Data.Get();
    BuildingView *building = entity.buildingView().BuildingView.Get();
    if (tower == nullptr || building == nullptr || tower->AttackSetting() == nullptr)
        return;
    const glm::vec3 position = building->GetTransform().Position();
    CharacterView *nearest = Nearest(position, _charactersController.GetTargets(building->IsEnemy()));
    if (nearest == nullptr ||
        HorizontalDistance(position, nearest->GetTransform().Position()) > tower->AttackDistance())
        return;
    if (record.AttackTimer > 0.0f)
        return;
    tower->AttackSetting()->Attack(*building, *nearest, tower->Damage(), {}, nullptr);
    // AttackSpeed is the wait between shots, so a larger value means slower fire: 2 gives half the
    // shots of 1.
    record.AttackTimer = tower->AttackSpeed();
}

} // namespace game
