/*
 * Answers where a unit is and turns transforms smoothly towards a point. Positions fall back to a
 * usable value instead of failing, and `TurnTowards` builds its goal with `LookRotation`, which
 * returns the current rotation when there is no direction to face.
 */
#include "game/characters/tasks/TaskSupport.h"

#include "game/buildings/components/OcBuildingTarget.h"
#include "game/characters/CharacterView.h"
#include "game/core/ecs/GameEntity.h"

#include "engine/scene/Transform.h"

#include <glm/geometric.hpp>

#include <algorithm>

namespace game::task_support {

glm::vec3 PositionOf(const CharacterView &unit) {
    const engine::Transform *transform = unit.UnitTransform();
    return transform != nullptr ? transform->Position() : glm::vec3(0.0f);
}

glm::vec3 ReachPointOf(const CharacterView &unit) {
    if (unit.IsTowerCharacter()) {
        if (const OcBuildingTarget *tower = unit.OcBuildingTarget())
            return tower->GetTransform().Position();
    }
    return PositionOf(unit);
}

glm::quat LookRotation(const glm::vec3 &direction, const glm::quat &current) {
    // Normalizing a vector of almost no length would divide by nearly zero and spoil the rotation.
    if (glm::dot(direction, direction) < kZeroSqrLength)
        return current;
    const glm::vec3 forward = glm::normalize(direction);
    const glm::vec3 up(0.0f, 1.0f, 0.0f);
    // Straight up or down: any up axis across the forward one will do.
    if (std::abs(glm::dot(forward, up)) > 0.9999f)
        return glm::quatLookAtLH(forward, glm::vec3(0.0f, 0.0f, 1.0f));
    return glm::quatLookAtLH(forward, up);
}

void TurnTowards(engine::Transform &transform, glm::vec3 point, float dt, float speedRotate) {
    glm::vec3 position = transform.Position();
    // Dropping both heights keeps a target on higher ground from tilting the unit.
    point.y = 0.0f;
    position.y = 0.0f;
    const glm::quat current = transform.Rotation();
    const glm::quat target = LookRotation(point - position, current);
    // The factor is a share of the remaining turn: dt 0.02 at speed 10 covers 0.2 of it. The clamp
    // stops a long frame from overshooting.
    transform.SetRotation(glm::normalize(glm::slerp(current, target, std::clamp(dt * speedRotate, 0.0f, 1.0f))));
}

} // namespace game::task_support
