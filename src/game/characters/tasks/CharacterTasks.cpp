/*
 * Fills the task registry with the units' conditions and actions, so that a graph can ask for a
 * task by name and bind its parameters by name. Each entry ties a string to a class, and each
 * chained Param call ties a string to a member of that class through a member pointer.
 * RegisterCharacterTasks is the single way in and runs five helpers, one for each group of tasks.
 * The strings are the contract with the graphs: a class or member can be renamed freely in code,
 * but its string must stay as the graphs spell it.
 */
#include "game/characters/tasks/CharacterTasks.h"

#include "game/characters/tasks/BehaviourConditions.h"
#include "game/characters/tasks/BlackboardActions.h"
#include "game/characters/tasks/MovementActions.h"
#include "game/characters/tasks/RotationActions.h"
#include "game/characters/tasks/TargetActions.h"
#include "game/core/ecs/GameEntity.h"

#include "engine/behaviour/TaskRegistry.h"

namespace game {
namespace {

// A new condition needs an entry here as well as its class. A parameter added to the class but not
// chained here has no name in the registry, so a graph has nothing to bind it by.
void RegisterConditions(engine::TaskRegistry &tasks) {
    tasks.Condition<CheckAgentOnNavMesh>("CheckAgentOnNavMesh");
    // The two radii and the idle flag carry the same names in SetTarget below. A graph that uses
    // both tasks should bind them to the same variables, or a unit may pick a target by one radius
    // and test it by another.
    tasks.Condition<CheckAgroDistance>("CheckAgroDistance")
        .Param("LastStateIsIdle", &CheckAgroDistance::LastStateIsIdle)
        .Param("Target", &CheckAgroDistance::Target)
        .Param("IdleAgroDistance", &CheckAgroDistance::IdleAgroDistance)
        .Param("BattleAgroDistance", &CheckAgroDistance::BattleAgroDistance);
    // This condition and the next take the same parameters but measure differently: only this one
    // takes the building's attack offset off the distance. Swapping their names would compile and
    // shift the reach of the units.
    tasks.Condition<CheckBuildingDistance>("CheckBuildingDistance")
        .Param("TargetBuilding", &CheckBuildingDistance::TargetBuilding)
        .Param("DistanceToTarget", &CheckBuildingDistance::DistanceToTarget);
    tasks.Condition<CheckBuildingTargetDistance>("CheckBuildingTargetDistance")
        .Param("TargetBuilding", &CheckBuildingTargetDistance::TargetBuilding)
        .Param("DistanceToTarget", &CheckBuildingTargetDistance::DistanceToTarget);
    tasks.Condition<CheckDistance>("CheckDistance")
        .Param("Position", &CheckDistance::Position)
        .Param("DistanceToTarget", &CheckDistance::DistanceToTarget);
    tasks.Condition<CheckFriendTarget>("CheckFriendTarget").Param("Friend", &CheckFriendTarget::Friend);
    tasks.Condition<CheckInputProvider>("CheckInputProvider")
        .Param("InputProvider", &CheckInputProvider::InputProvider)
        .Param("MaxDirectionSqrMagnitude", &CheckInputProvider::MaxDirectionSqrMagnitude);
    tasks.Condition<CheckNormalizedSpeed>("CheckNormalizedSpeed")
        .Param("CurrentNormalizedSpeed", &CheckNormalizedSpeed::CurrentNormalizedSpeed);
    // All four parameters shape the answer: IsEnemy false passes at once, SkipZeroValue can lift a
    // limit of 0, and only then are Position and DistanceToTarget compared.
    tasks.Condition<CheckPositionDistance>("CheckPositionDistance")
        .Param("IsEnemy", &CheckPositionDistance::IsEnemy)
        .Param("Position", &CheckPositionDistance::Position)
        .Param("DistanceToTarget", &CheckPositionDistance::DistanceToTarget)
        .Param("SkipZeroValue", &CheckPositionDistance::SkipZeroValue);
    tasks.Condition<CheckRemainingDistance>("CheckRemainingDistance")
        .Param("TargetRoute", &CheckRemainingDistance::TargetRoute)
        .Param("BuildingTargetRoute", &CheckRemainingDistance::BuildingTargetRoute)
        .Param("MaxRouteToTarget", &CheckRemainingDistance::MaxRouteToTarget);
    // CurrentNormalizedSpeed is also a parameter of CheckNormalizedSpeed and
    // SetMoveSpeedOnNavMeshToAnimator. The collect check compares it with the moving threshold of
    // CheckNormalizedSpeed, so the value must be on the same scale.
    tasks.Condition<CheckResourceCanCollect>("CheckResourceCanCollect")
        .Param("ResourceObject", &CheckResourceCanCollect::ResourceObject)
        .Param("CollectDistance", &CheckResourceCanCollect::CollectDistance)
        .Param("CurrentNormalizedSpeed", &CheckResourceCanCollect::CurrentNormalizedSpeed);
    tasks.Condition<CheckResourceDropDistance>("CheckResourceDropDistance")
        .Param("CollectDistance", &CheckResourceDropDistance::CollectDistance)
        .Param("StockZone", &CheckResourceDropDistance::StockZone);
    tasks.Condition<CheckTargetDistance>("CheckTargetDistance")
        .Param("Target", &CheckTargetDistance::Target)
        .Param("DistanceToTarget", &CheckTargetDistance::DistanceToTarget);
    // Three tasks work on a Timer parameter: ResetTimer loads it, DecrementDeltaTime counts it
    // down and CheckTimer tests it. They form one timer only when the graph binds all three to the
    // same variable.
    tasks.Condition<CheckTimer>("CheckTimer").Param("Timer", &CheckTimer::Timer);
}

void RegisterBlackboardActions(engine::TaskRegistry &tasks) {
    tasks.Action<DecrementDeltaTime>("DecrementDeltaTime").Param("Timer", &DecrementDeltaTime::Timer);
    // CurrentHealth is both read and written by the task, and the result is also passed to
    // Character when one is bound. MaxHealth and HealAmount are only read.
    tasks.Action<HealthRecovery>("HealthRecovery")
        .Param("Character", &HealthRecovery::Character)
        .Param("HealAmount", &HealthRecovery::HealAmount)
        .Param("MaxHealth", &HealthRecovery::MaxHealth)
        .Param("CurrentHealth", &HealthRecovery::CurrentHealth);
    tasks.Action<ResetTimer>("ResetTimer")
        .Param("Timer", &ResetTimer::Timer)
        .Param("ValueTimer", &ResetTimer::ValueTimer);
    tasks.Action<SetGameObjectNull>("SetGameObjectNull").Param("ObjectToSet", &SetGameObjectNull::ObjectToSet);
    // This parameter is spelled in lower case, unlike its neighbours. The string follows the
    // member's spelling and has to match the graphs letter for letter.
    tasks.Action<SetVariableTransform>("SetVariableTransform").Param("value", &SetVariableTransform::value);
}

// Registers the tasks that move a unit. Unlike conditions they go through Action, which takes the
// action task classes.
void RegisterMovementActions(engine::TaskRegistry &tasks) {
    tasks.Action<PlayerMoveOnNavMesh>("PlayerMoveOnNavMesh")
        .Param("InputProvider", &PlayerMoveOnNavMesh::InputProvider)
        .Param("SpeedMove", &PlayerMoveOnNavMesh::SpeedMove)
        .Param("SpeedRotate", &PlayerMoveOnNavMesh::SpeedRotate);
    // No Param is chained, so this task has nothing to bind and is known by its name alone.
    tasks.Action<ResetNavmeshPath>("ResetNavmeshPath");
    tasks.Action<SetDestinationGameObject>("SetDestinationGameObject")
        .Param("TransformTarget", &SetDestinationGameObject::TransformTarget)
        .Param("Speed", &SetDestinationGameObject::Speed);
    tasks.Action<SetDestinationPoint>("SetDestinationPoint").Param("Point", &SetDestinationPoint::Point);
    tasks.Action<SetDestinationTarget>("SetDestinationTarget")
        .Param("Target", &SetDestinationTarget::Target)
        .Param("Speed", &SetDestinationTarget::Speed);
    tasks.Action<SetMoveSpeedOnNavMeshToAnimator>("SetMoveSpeedOnNavMeshToAnimator")
        .Param("Animator", &SetMoveSpeedOnNavMeshToAnimator::Animator)
        .Param("SpeedMove", &SetMoveSpeedOnNavMeshToAnimator::SpeedMove)
        .Param("CurrentNormalizedSpeed", &SetMoveSpeedOnNavMeshToAnimator::CurrentNormalizedSpeed);
    // Param takes members of different types in one chain; the member pointer carries the type, so
    // a graph variable has to suit the member it is bound to.
    tasks.Action<SetStoppingDistanceLeaderOrSquadTarget>("SetStoppingDistanceLeaderOrSquadTarget")
        .Param("Leader", &SetStoppingDistanceLeaderOrSquadTarget::Leader)
        .Param("SquadTarget", &SetStoppingDistanceLeaderOrSquadTarget::SquadTarget)
        .Param("LeaderKeepDistance", &SetStoppingDistanceLeaderOrSquadTarget::LeaderKeepDistance)
        .Param("NavMeshAgent", &SetStoppingDistanceLeaderOrSquadTarget::NavMeshAgent);
}

// Registers the tasks that turn a unit. SpeedRotate appears in all four, and each task has its own
// copy to bind, so setting it on one leaves the others as they were.
void RegisterRotationActions(engine::TaskRegistry &tasks) {
    tasks.Action<RotateToLeaderForward>("RotateToLeaderForward")
        .Param("CharacterController", &RotateToLeaderForward::CharacterController)
        .Param("SpeedRotate", &RotateToLeaderForward::SpeedRotate);
    tasks.Action<RotationToResourceObject>("RotationToResourceObject")
        .Param("SpeedRotate", &RotationToResourceObject::SpeedRotate)
        .Param("ResourceObject", &RotationToResourceObject::ResourceObject);
    tasks.Action<RotationToTarget>("RotationToTarget")
        .Param("InputProvider", &RotationToTarget::InputProvider)
        .Param("SpeedRotate", &RotationToTarget::SpeedRotate)
        .Param("Target", &RotationToTarget::Target)
        .Param("ResourceObject", &RotationToTarget::ResourceObject)
        .Param("TargetBuilding", &RotationToTarget::TargetBuilding);
    // The last two names start in lower case while the first two do not. Making them uniform here
    // would break the match with graphs that use the present spelling.
    tasks.Action<RotationToVector>("RotationToVector")
        .Param("SpeedRotate", &RotationToVector::SpeedRotate)
        .Param("Vector", &RotationToVector::Vector)
        .Param("angleDifference", &RotationToVector::angleDifference)
        .Param("waitActionFinish", &RotationToVector::waitActionFinish);
}

// Registers the tasks that choose what a unit goes for. Each of them takes CharactersController,
// which a graph must bind to the controller the units are looked up in.
void RegisterTargetActions(engine::TaskRegistry &tasks) {
    tasks.Action<SetBuildingTarget>("SetBuildingTarget")
        .Param("CharactersController", &SetBuildingTarget::CharactersController)
        .Param("IsEnemy", &SetBuildingTarget::IsEnemy)
        .Param("Target", &SetBuildingTarget::Target)
        .Param("TargetBuilding", &SetBuildingTarget::TargetBuilding)
        .Param("DistanceToTarget", &SetBuildingTarget::DistanceToTarget);
    tasks.Action<SetMiningTarget>("SetMiningTarget")
        .Param("InputProvider", &SetMiningTarget::InputProvider)
        .Param("CharactersController", &SetMiningTarget::CharactersController)
        .Param("ResourceObject", &SetMiningTarget::ResourceObject)
        .Param("Target", &SetMiningTarget::Target)
        .Param("CollectDistance", &SetMiningTarget::CollectDistance);
    // Thirteen parameters are chained, so a member left out is easy to miss: the code would still
    // compile. Compare this list with the class whenever a member is added.
    tasks.Action<SetTarget>("SetTarget")
        .Param("IsEnemy", &SetTarget::IsEnemy)
        .Param("CharactersController", &SetTarget::CharactersController)
        .Param("Target", &SetTarget::Target)
        .Param("Damaging", &SetTarget::Damaging)
        .Param("FriendDamaging", &SetTarget::FriendDamaging)
        .Param("PriorityTarget", &SetTarget::PriorityTarget)
        .Param("LastStateIsIdle", &SetTarget::LastStateIsIdle)
        .Param("AttackDistance", &SetTarget::AttackDistance)
        .Param("IdleAgroDistance", &SetTarget::IdleAgroDistance)
        .Param("BattleAgroDistance", &SetTarget::BattleAgroDistance)
        .Param("KingAgroRadiusMult", &SetTarget::KingAgroRadiusMult)
        .Param("SwitchToAttacker", &SetTarget::SwitchToAttacker)
        .Param("FriendHelpDistance", &SetTarget::FriendHelpDistance);
}

} // namespace

// Call this before graphs that use these names are built. The helpers do not depend on one
// another, so their order carries no meaning.
void RegisterCharacterTasks(engine::TaskRegistry &tasks) {
    RegisterConditions(tasks);
    RegisterBlackboardActions(tasks);
    RegisterMovementActions(tasks);
    RegisterRotationActions(tasks);
    RegisterTargetActions(tasks);
}

} // namespace game
