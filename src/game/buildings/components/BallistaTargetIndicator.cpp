/*
 * Gives the marker's current world position as the point to aim at, read anew on each call so that
 * it follows a moving marker.
 */
#include "game/buildings/components/BallistaTargetIndicator.h"

#include "engine/scene/SceneObject.h"

namespace game {

glm::vec3 BallistaTargetIndicator::GetTargetPoint() const {
    return GetTransform().Position();
}

} // namespace game
