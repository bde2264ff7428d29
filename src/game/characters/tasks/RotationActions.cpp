/*
 * Turns units by rewriting their transform's rotation a little on each update. Some actions ease,
 * covering a share of the remaining angle, while RotationToVector's update turns by a capped angle
 * and is the one that ends itself; the others run until stopped from outside. A missing transform
 * or target leaves the facing as it is.
 */
#include "game/characters/tasks/RotationActions.h"

#include "game/buildings/components/OcBuildingTarget.h"
#include "game/buildings/zones/IInputProvider.h"
#include "game/characters/CharacterView.h"
#include "game/characters/attack/IAttackSettings.h"
#include "game/characters/registry/ICharactersController.h"
#include "game/characters/tasks/TaskSupport.h"
#include "game/config/collectables/CollectedResource.h"
#include "game/core/ecs/GameEntity.h"

#include "engine/scene/Transform.h"

#include <glm/geometric.hpp>
#include <glm/gtx/vector_angle.hpp>

#include <algorithm>
#include <cmath>

namespace game {

using task_support::Held;
using task_support::LookRotation;
using task_support::TurnTowards;

namespace {

glm::vec3 Flat(glm::vec3 vector) {
    vector.y = 0.0f;
    return vector;
}

// The angle in degrees between two directions; 0 when either is zero.
float AngleBetween(const glm::vec3 &a, const glm::vec3 &b) {
    const float lengths = glm::length(a) * glm::length(b);
    if (lengths < 1e-15f)
        return 0.0f;
    // Rounding can push the quotient slightly past 1, where acos returns NaN.
    return glm::degrees(std::acos(std::clamp(glm::dot(a, b) / lengths, -1.0f, 1.0f)));
}

// `from` turned towards `to` by at most `maxRadians`; the length is `from`'s.
glm::vec3 RotateTowards(const glm::vec3 &from, const glm::vec3 &to, float maxRadians) {
    const float fromLength = glm::length(from);
    if (fromLength < 1e-6f || glm::length(to) < 1e-6f)
        return from;
    const glm::vec3 a = from / fromLength;
    const glm::vec3 b = glm::normalize(to);
    const float angle = std::acos(std::clamp(glm::dot(a, b), -1.0f, 1.0f));
    // Within reach the result lands exactly on the direction of `to`, so it cannot overshoot: with
    // 0.2 radians left and a limit of 0.3, it snaps.
    if (angle <= maxRadians)
        return b * fromLength;
    // Aligned vectors also have a zero cross product, but with a non-negative limit they have
    // already returned above, so a vanishing axis here means opposite ones.
    glm::vec3 axis = glm::cross(a, b);
    if (glm::length(axis) < 1e-6f)
        axis = glm::vec3(0.0f, 1.0f, 0.0f); // opposite directions: turn about the up axis
    return glm::angleAxis(maxRadians, glm::normalize(axis)) * a * fromLength;
}

} // namespace

void RotateToLeaderForward::OnUpdate(float dt) {
    const ICharactersController *characters = Held(CharacterController);
    const engine::Transform *leader = characters != nullptr ? characters->PlayerMainTransform() : nullptr;
    if (leader == nullptr)
        return;
    engine::Transform &transform = Agent();
    const glm::quat current = transform.Rotation();
    // The goal is the leader's own heading, not his position, so units look the same way he does
    // instead of at him.
    const glm::quat target = LookRotation(leader->Forward(), current);
    // With SpeedRotate 5 and dt 0.02 the factor is 0.1, so 50 degrees of difference become 45. The
    // clamp stops a long frame from turning past the goal.
    transform.SetRotation(glm::normalize(glm::slerp(current, target, std::clamp(dt * SpeedRotate.Get(), 0.0f, 1.0f))));
}

void RotationToResourceObject::OnUpdate(float dt) {
    const CollectedResource *resource = Held(ResourceObject);
    engine::Transform *transform = Agent().UnitTransform();
    if (resource != nullptr && transform != nullptr)
        TurnTowards(*transform, resource->GetTransform().Position(), dt, SpeedRotate.Get());
}

void RotationToTarget::OnUpdate(float dt) {
    if (const IInputProvider *input = Held(InputProvider)) {
        const glm::vec3 vector = input->InputVector();
        // Any noticeable input suspends the turn for this update; without a provider the check is
        // skipped and the turn goes ahead.
        if (glm::dot(vector, vector) >= task_support::kZeroSqrLength)
            return;
    }
    CharacterView &unit = Agent();
    if (const IAttackSettings *settings = unit.GetAttackSetting();
        settings != nullptr && settings->ShouldUseSplashDamage())
        return;
    engine::Transform *transform = unit.UnitTransform();
    if (transform == nullptr)
        return;
    // Left unset here: each branch that continues must write it, and the last one returns.
    glm::vec3 point;
    if (const CharacterView *target = Held(Target))
        point = task_support::PositionOf(*target);
    else if (const OcBuildingTarget *building = Held(TargetBuilding))
        point = building->GetTransform().Position();
    else if (const CollectedResource *resource = Held(ResourceObject))
        point = resource->GetTransform().Position();
    else
        return;
    TurnTowards(*transform, point, dt, SpeedRotate.Get());
}

void RotationToVector::OnUpdate(float dt) {
    CharacterView &unit = Agent();
    engine::Transform *transform = unit.UnitTransform();
    // Ending at once, instead of just returning, keeps a graph from waiting on a unit this action
    // will not turn.
    if (unit.IsMainPlayer() || unit.Agent() == nullptr || transform == nullptr) {
        EndAction();
        return;
    }
    const glm::vec3 target = Vector.Get();
    const glm::vec3 forward = transform->Forward();
    // Compared in degrees and without height, so (0, 3, 1) against a forward of (0, 0, 1) counts
    // as 0. A zero or purely vertical vector also gives 0 and ends the action.
    if (AngleBetween(Flat(target), Flat(forward)) <= angleDifference.Get()) {
        EndAction();
        return;
    }
    // The step is in radians, unlike the tolerance above: SpeedRotate 2 and dt 0.05 allow 0.1,
    // about 5.7 degrees.
    const glm::vec3 turned = RotateTowards(forward, target, dt * SpeedRotate.Get());
    transform->SetRotation(LookRotation(turned, transform->Rotation()));
    // When waiting, the end comes from the angle check of a later update.
    if (!waitActionFinish.Get())
        EndAction();
}

// Steps shrink as the goal nears, unlike the capped rate of OnUpdate, and this neither checks the
// tolerance nor ends the action.
void RotationToVector::RotateLerp(float dt) {
    if (engine::Transform *transform = Agent().UnitTransform()) {
        const glm::quat current = transform->Rotation();
        const glm::quat target = LookRotation(Vector.Get(), current);
        transform->SetRotation(
            glm::normalize(glm::slerp(current, target, std::clamp(dt * SpeedRotate.Get(), 0.0f, 1.0f))));
    }
}

} // namespace game
