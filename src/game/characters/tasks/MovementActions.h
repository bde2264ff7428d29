#pragma once
// The actions of the units' graphs that move them: the leader's joystick
// walk, destinations for the navigation agent, stopping distances and the
// walk blend of the animator.

#include "game/buildings/zones/IInputProvider.h"
#include "game/characters/CharacterView.h"

#include "engine/anim/Animator.h"
#include "engine/behaviour/Param.h"
#include "engine/behaviour/Task.h"
#include "engine/nav/NavAgent.h"
#include "engine/scene/Transform.h"

#include <glm/vec3.hpp>

#include <optional>

namespace game {

// Steps the leader's transform along the camera-relative joystick at full
// speed whatever the tilt, onto the "Walkable" or formation mesh; never paths.
class PlayerMoveOnNavMesh final : public engine::ActionTaskOf<engine::Transform> {
public:
    static constexpr float MaxDistance = 0.5f;   // how far off the mesh a step may land
    static constexpr float MaxMagnitude = 0.02f; // shorter steps are not taken
    engine::Param<IInputProvider *> InputProvider;
    engine::Param<float> SpeedMove;
    engine::Param<float> SpeedRotate;

protected:
    void OnUpdate(float dt) override;
};

class ResetNavmeshPath final : public engine::ActionTaskOf<engine::NavAgent> {
protected:
    void OnStart() override;
};

// Follows a transform, snapped onto "Walkable".
class SetDestinationGameObject final : public engine::ActionTaskOf<CharacterView> {
public:
    engine::Param<engine::Transform *> TransformTarget;
    engine::Param<float> Speed{4.0f};

protected:
    void OnUpdate(float dt) override;
};

// Fails for an agent off the mesh.
class SetDestinationPoint final : public engine::ActionTaskOf<engine::NavAgent> {
public:
    engine::Param<glm::vec3> Point;

protected:
    void OnStart() override;
};

// Asks for a path to the target (a tower guard's tower); the same destination
// twice in a row is sent once, and a refused one goes to the nearest mesh point.
class SetDestinationTarget final : public engine::ActionTaskOf<engine::NavAgent> {
public:
    static constexpr float kMeshSearchRadius = 10.0f;
    engine::Param<CharacterView *> Target;
    engine::Param<float> Speed{4.0f};

protected:
    void OnStart() override;
    void OnUpdate(float dt) override;

private:
    void RequestToTarget();
    void Request(const glm::vec3 &destination);

    std::optional<glm::vec3> _lastRequest;
};

// Keeps the leader's distance only when the squad's target is the leader himself.
class SetStoppingDistanceLeaderOrSquadTarget final : public engine::ActionTaskOf<engine::Transform> {
public:
    engine::Param<engine::Transform *> Leader;
    engine::Param<engine::Transform *> SquadTarget;
    engine::Param<float> LeaderKeepDistance;
    engine::Param<engine::NavAgent *> NavMeshAgent;

protected:
    void OnStart() override;
};

// The measured speed as a share of `SpeedMove`, eased into the blackboard
// (clamped) and the animator's "CurrentNormalizedSpeed" (not clamped).
class SetMoveSpeedOnNavMeshToAnimator final : public engine::ActionTaskOf<engine::Transform> {
public:
    static constexpr float LerpNormalizeSpeed = 20.0f;
    static constexpr const char *kAnimatorSpeed = "CurrentNormalizedSpeed";
    engine::Param<engine::Animator *> Animator;
    engine::Param<float> SpeedMove;
    engine::Param<float> CurrentNormalizedSpeed;

protected:
    void OnUpdate(float dt) override;

private:
    glm::vec3 _oldPosition{0.0f};
};

} // namespace game
