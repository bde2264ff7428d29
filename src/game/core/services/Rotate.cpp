/*
 * Adds a small turn to the object's local rotation on each update.
 */
#include "game/core/services/Rotate.h"

#include "engine/scene/Transform.h"
#include "engine/scene/TypeRegistry.h"

#include <glm/gtc/quaternion.hpp>

namespace game {

void Rotate::RegisterType(engine::TypeRegistry &registry) {
    registry.Type<Rotate>("Rotate").Field("speed", &Rotate::speed);
}

void Rotate::OnUpdate(float dt) {
    engine::Transform &transform = GetTransform();
    // At 20 degrees per second, a 0.5 second step turns 10 degrees.
    const glm::quat turn = glm::angleAxis(glm::radians(speed * dt), glm::vec3(0.0f, 1.0f, 0.0f));
    // Multiplying on the right turns about the object's own axis; the reverse order would use the
    // parent's.
    transform.SetLocalRotation(transform.LocalRotation() * turn);
}

} // namespace game
