/*
 * Answers the yes-or-no questions of the unit graphs by comparing blackboard parameters with the
 * state of the agent or of a target. Reference parameters pass through Held first, and a null
 * result makes the check fail, except in the remaining distance check, where having no route means
 * having no limit. No result is kept between calls.
 */
#include "game/characters/tasks/BehaviourConditions.h"

#include "game/buildings/components/OcBuildingTarget.h"
#include "game/buildings/zones/IInputProvider.h"
#include "game/buildings/zones/StockZone.h"
#include "game/characters/CharacterView.h"
#include "game/characters/tasks/CharactersHelper.h"
#include "game/characters/tasks/TaskSupport.h"
#include "game/config/collectables/CollectedResource.h"
#include "game/core/ecs/GameEntity.h"

#include "engine/behaviour/Blackboard.h"
#include "engine/nav/NavAgent.h"
#include "engine/scene/Transform.h"

#include <glm/geometric.hpp>

namespace game {

using task_support::Held;
using task_support::PositionOf;

bool CheckAgentOnNavMesh::Check() {
    const engine::NavAgent *agent = Agent().Agent();
    return agent != nullptr && agent->IsOnNavMesh();
}

bool CheckAgroDistance::Check() {
    const CharacterView *target = Held(Target);
    if (target == nullptr)
        return false;
    // The last state picks the radius. With 6 for idle and 10 for battle, a target 8 away is
    // ignored by an idle unit but noticed by a fighting one.
    const float radius = LastStateIsIdle.Get() ? IdleAgroDistance.Get() : BattleAgroDistance.Get();
    return glm::distance(Agent().Position(), PositionOf(*target)) <= radius;
}

bool CheckBuildingDistance::Check() {
    const OcBuildingTarget *building = Held(TargetBuilding);
    if (building == nullptr)
        return false;
    const float distance = glm::distance(PositionOf(Agent()), building->GetTransform().Position());
    // With a distance of 5, an offset of 2 and a limit of 3, 5 - 2 = 3 passes;
    // CheckBuildingTargetDistance would refuse the same unit, as it compares the full 5.
    return distance - building->AttackDistanceOffset() <= DistanceToTarget.Get();
}

bool CheckBuildingTargetDistance::Check() {
    const OcBuildingTarget *building = Held(TargetBuilding);
    return building != nullptr &&
           glm::distance(Agent().Position(), building->GetTransform().Position()) <= DistanceToTarget.Get();
}

bool CheckDistance::Check() {
    return glm::distance(PositionOf(Agent()), Position.Get()) < DistanceToTarget.Get();
}

bool CheckFriendTarget::Check() {
    const CharacterView *friendView = Held(Friend);
    if (friendView == nullptr)
        return false;
    const engine::Blackboard *blackboard = friendView->Blackboard();
    // The target is looked up by name on the friend's own blackboard; a missing blackboard or
    // variable counts as having no target.
    const engine::Variable *target = blackboard != nullptr ? blackboard->Find(CharacterView::kAttackTarget) : nullptr;
    return target != nullptr && !engine::IsEmptyRef(target->value);
}

bool CheckInputProvider::Check() {
    const IInputProvider *input = Held(InputProvider);
    if (input == nullptr)
        return false;
    const glm::vec3 vector = input->InputVector();
    // Both sides are squared, which saves a root. Input (0.3, 0, 0.4) has length 0.5 and gives
    // 0.25, so it passes a limit of 0.2.
    return glm::dot(vector, vector) > MaxDirectionSqrMagnitude.Get();
}

bool CheckNormalizedSpeed::Check() {
    return CurrentNormalizedSpeed.Get() >= kMovingSpeed;
}

bool CheckPositionDistance::Check() {
    if (!IsEnemy.Get())
        return true;
    // Without SkipZeroValue a limit of 0 falls through to the strict comparison below, which no
    // distance can pass.
    if (DistanceToTarget.Get() == 0.0f && SkipZeroValue.Get())
        return true;
    return glm::distance(Agent().Position(), Position.Get()) < DistanceToTarget.Get();
}

bool CheckRemainingDistance::Check() {
    if (Held(TargetRoute) == nullptr)
        return true;
    engine::NavAgent *agent = Agent().Agent();
    float remaining = 0.0f;
    // A path still pending or invalid has no known length, so the check fails instead of reading
    // it as 0.
    if (agent == nullptr || !CharactersHelper::GetPathRemainingDistance(*agent, remaining))
        return false;
    // With a building route too there is no second length to compare: the
    // unit's own path is the one it walks, so the same limit holds.
    return remaining <= MaxRouteToTarget.Get();
}

bool CheckResourceCanCollect::Check() {
    const CollectedResource *resource = Held(ResourceObject);
    if (resource == nullptr)
        return false;
    if (CurrentNormalizedSpeed.Get() > CheckNormalizedSpeed::kMovingSpeed)
        return false;
    const float distance = glm::distance(PositionOf(Agent()), resource->GetTransform().Position());
    return distance <= CollectDistance.Get() && resource->CurrentHealth() > 0.0f;
}

bool CheckResourceDropDistance::Check() {
    const game::StockZone *zone = Held(StockZone);
    return zone != nullptr &&
           glm::distance(zone->GetTransform().Position(), PositionOf(Agent())) <= CollectDistance.Get();
}

bool CheckTargetDistance::Check() {
    const CharacterView *target = Held(Target);
    if (target == nullptr)
        return false;
    return glm::distance(PositionOf(Agent()), task_support::ReachPointOf(*target)) <= DistanceToTarget.Get();
}

bool CheckTimer::Check() {
    return Timer.Get() <= 0.0f;
}

} // namespace game
