#pragma once
// A steady idle motion for screen art: a spin about the screen's normal
// (loader rings) and a slow back-and-forth drift (clouds).

#include "engine/scene/Component.h"

#include <glm/vec2.hpp>

namespace engine {
class TypeRegistry;
}

namespace game {

class UiIdleMotion final : public engine::Component {
public:
    static void RegisterType(engine::TypeRegistry &registry);

    float spinSpeed = 0.0f;   // degrees per second, positive clockwise
    glm::vec2 drift{0.0f};    // farthest offset from the start, canvas units
    float driftPeriod = 6.0f; // seconds for one swing there and back

protected:
    void OnStart() override;
    void OnUpdate(float dt) override;

private:
    glm::vec2 _origin{0.0f};
    float _elapsed = 0.0f;
};

} // namespace game
