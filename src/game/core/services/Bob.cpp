#include "game/core/services/Bob.h"

#include "engine/scene/Transform.h"
#include "engine/scene/TypeRegistry.h"

#include <cmath>
#include <numbers>

namespace game {

void Bob::RegisterType(engine::TypeRegistry &registry) {
    registry.Type<Bob>("Bob").Field("height", &Bob::height).Field("period", &Bob::period);
}

void Bob::OnStart() {
    _rest = GetTransform().LocalPosition();
}

void Bob::OnUpdate(float dt) {
    if (period <= 0.0f)
        return;
    // Kept within one period so the phase stays exact over a long session.
    _time = std::fmod(_time + dt, period);
    const float offset = height * std::sin(_time / period * 2.0f * std::numbers::pi_v<float>);
    GetTransform().SetLocalPosition(_rest + glm::vec3(0.0f, offset, 0.0f));
}

} // namespace game
