/*
 * Moves units in two ways: one action steps a transform directly along the input and puts it on a
 * sampled mesh point, while the others hand speeds, destinations and stopping distances to a
 * navigation agent. Object parameters are fetched through Held on each run, and a null one skips
 * the work that needs it. State kept between runs is limited to the last requested destination and
 * the previous position used to measure speed.
 */
#include "game/characters/tasks/MovementActions.h"

#include "game/buildings/zones/IInputProvider.h"
#include "game/characters/CharacterView.h"
#include "game/characters/tasks/CharactersHelper.h"
#include "game/characters/tasks/TaskSupport.h"
#include "game/core/ecs/GameEntity.h"

#include "engine/anim/Animator.h"
#include "engine/kernel/Log.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavSystem.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <string>

namespace game {

using task_support::Held;

namespace {

int WalkableMask() {
    return engine::NavAreas::MaskOf(engine::NavAreas::kWalkable);
}

// The leader also walks the formation ground: an island's battlefield is laid out as formation area
// (the squads' paths run over it), and the leader has to cross it to start the battle and capture.
int LeaderGroundMask() {
    return WalkableMask() | engine::NavAreas::MaskOf(engine::NavAreas::kWalkableFormation);
}

} // namespace

void PlayerMoveOnNavMesh::OnUpdate(float dt) {
    const IInputProvider *input = Held(InputProvider);
    if (input == nullptr || input->IsMoveBlocked())
        return;
    const glm::vec3 vector = input->InputCameraVector();
    // Besides ignoring a resting stick, this keeps a zero vector away from normalize, which would
    // yield NaN.
    if (glm::length(vector) < 0.1f)
        return;
    engine::Transform &transform = Agent();
    engine::NavSystem *nav = engine::NavSystem::For(transform.GameObject().Manager());
    if (nav == nullptr)
        return;
    const glm::vec3 position = transform.Position();
    const glm::vec3 candidate = position + glm::normalize(vector) * dt * SpeedMove.Get();
    const engine::NavHit hit = nav->World().SamplePosition(candidate, MaxDistance, LeaderGroundMask());
    // The length is measured to the sampled point, not the candidate, and short steps are not
    // saved up: at speed 4 a dt of 0.004 gives 0.016 and is dropped. The return also skips the
    // turn below.
    if (!hit.found || glm::distance(position, hit.position) < MaxMagnitude)
        return;
    transform.SetPosition(hit.position);
    const glm::quat current = transform.Rotation();
    const glm::quat facing = task_support::LookRotation(vector, current);
    transform.SetRotation(glm::normalize(glm::slerp(current, facing, std::clamp(dt * SpeedRotate.Get(), 0.0f, 1.0f))));
}

void ResetNavmeshPath::OnStart() {
    engine::NavAgent &agent = Agent();
    // Retargeting the agent to its own position leaves it nothing to walk; an agent without a path
    // is not given one.
    if (agent.HasPath())
        agent.SetDestination(agent.GameObject().GetTransform().Position());
    EndAction();
}

void SetDestinationGameObject::OnUpdate(float) {
    const engine::Transform *target = Held(TransformTarget);
    if (target == nullptr)
        return;
    CharacterView &unit = Agent();
    glm::vec3 point;
    const engine::SceneManager *scenes =
        unit.HasGameObject() ? unit.engine::Component::GameObject().Manager() : nullptr;
    // The result can be ignored because a failed search leaves the target's own position in
    // `point`. The action does not end itself, so the destination is renewed on each update.
    CharactersHelper::HasPositionOnNavMesh(scenes, target->Position(), point, WalkableMask());
    if (engine::NavAgent *agent = unit.Agent())
        agent->SetSpeed(Speed.Get());
    unit.SetDestination(point);
}

void SetDestinationPoint::OnStart() {
    engine::NavAgent &agent = Agent();
    if (!agent.IsOnNavMesh()) {
        EndAction(false);
        return;
    }
    // The action ends once the request is sent, not on arrival.
    agent.SetDestination(Point.Get());
    EndAction();
}

void SetDestinationTarget::OnStart() {
    RequestToTarget();
    EndAction();
}

void SetDestinationTarget::OnUpdate(float) {
    RequestToTarget();
    EndAction();
}

void SetDestinationTarget::RequestToTarget() {
    if (const CharacterView *target = Held(Target))
        Request(task_support::ReachPointOf(*target));
}

void SetDestinationTarget::Request(const glm::vec3 &destination) {
    engine::NavAgent &agent = Agent();
    const float distance = glm::distance(agent.GameObject().GetTransform().Position(), destination);
    const float stopping = agent.params.stoppingDistance;
    if (_lastRequest) {
        const glm::vec3 offset = destination - *_lastRequest;
        // A repeat is skipped once and forgotten, so an unmoving target out of reach is sent,
        // skipped, then sent again on successive runs.
        if (distance <= stopping || glm::dot(offset, offset) < task_support::kZeroSqrLength) {
            _lastRequest.reset();
            return;
        }
    } else if (distance <= stopping) {
        return;
    }
    // Stored before the agent answers, so a refused destination counts as the last one too, and
    // the error below is not logged on two successive runs for the same point.
    _lastRequest = destination;
    agent.SetSpeed(Speed.Get());
    if (agent.SetDestination(destination))
        return;
    glm::vec3 onMesh;
    if (CharactersHelper::HasPositionOnNavMesh(agent.GameObject().Manager(), destination, onMesh)) {
        agent.SetDestination(onMesh);
        _lastRequest = onMesh;
        return;
    }
    const std::string point =
        engine::Log::Format("({0:.2f}, {1:.2f}, {2:.2f})", destination.x, destination.y, destination.z);
    engine::Log::ErrorF("SetDestinationTarget",
                        "SetDestinationGameObject error : not found PositionOnNavMesh for position = {0}", point);
}

void SetStoppingDistanceLeaderOrSquadTarget::OnStart() {
    if (engine::NavAgent *agent = Held(NavMeshAgent)) {
        const engine::Transform *leader = Held(Leader);
        // The null check keeps two missing transforms from passing as a match.
        const bool isLeader = leader != nullptr && leader == Held(SquadTarget);
        agent->SetStoppingDistance(isLeader ? LeaderKeepDistance.Get() : 0.0f);
    }
    EndAction();
}

void SetMoveSpeedOnNavMeshToAnimator::OnUpdate(float dt) {
    const glm::vec3 position = Agent().Position();
    float speed = 0.0f;
    // Moving 0.08 in 0.02 s with SpeedMove 4 gives 1. A zero dt leaves speed at 0, but the easing
    // factor is then 0 too, so the blend stays put.
    if (dt > 0.0f && SpeedMove.Get() != 0.0f)
        speed = glm::distance(_oldPosition, position) / dt / SpeedMove.Get();
    _oldPosition = position;
    const float t = std::clamp(dt * LerpNormalizeSpeed, 0.0f, 1.0f);
    const float current = CurrentNormalizedSpeed.Get();
    const float eased = current + (speed - current) * t;
    // Easing restarts from the clamped value: with current 1, speed 3 and t 0.4, the animator gets
    // 1.8 while the blackboard keeps 1.
    CurrentNormalizedSpeed.Set(std::clamp(eased, 0.0f, 1.0f));
    if (engine::Animator *animator = Held(Animator))
        animator->SetFloat(kAnimatorSpeed, eased);
}

} // namespace game
