#pragma once
// What the units' behaviour tasks share: the object a reference parameter
// holds, positions of the things they aim at, ground-plane turns and look
// rotations.

#include "engine/behaviour/Param.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace engine {
class Transform;
}

namespace game {

class CharacterView;

namespace task_support {

constexpr float kZeroSqrLength = 1e-10f;

// The object a reference parameter holds; nullptr when missing or empty.
template <class T> T *Held(const engine::Param<T *> &param) {
    return param.IsEmpty() ? nullptr : param.Get();
}

// The unit's world position; the origin for a detached view.
glm::vec3 PositionOf(const CharacterView &unit);
// Where a unit is reached: its tower building for a tower guard, else itself.
glm::vec3 ReachPointOf(const CharacterView &unit);
// The look rotation of a direction with the world up axis; `current` when it is zero.
glm::quat LookRotation(const glm::vec3 &direction, const glm::quat &current);
// Turns the transform in the ground plane towards `point` by factor dt × speed.
void TurnTowards(engine::Transform &transform, glm::vec3 point, float dt, float speedRotate);

} // namespace task_support
} // namespace game
