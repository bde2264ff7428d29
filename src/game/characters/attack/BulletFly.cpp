#include "game/characters/attack/BulletFly.h"

#include <glm/geometric.hpp>

#include <cmath>

namespace game {

glm::quat BulletFly::LookRotation(const glm::vec3 &direction) {
    const glm::vec3 forward = glm::normalize(direction);
    // Straight up or down the world's up axis cannot serve as the up hint.
    const glm::vec3 up = std::abs(forward.y) > 0.999f ? glm::vec3(0.0f, 0.0f, 1.0f) : glm::vec3(0.0f, 1.0f, 0.0f);
    return glm::quatLookAtLH(forward, up);
}

} // namespace game
