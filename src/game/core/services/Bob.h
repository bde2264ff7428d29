#pragma once
// Moves its object up and down about where it was placed, along its parent's
// vertical axis, in scaled time: a marker bobbing above a goal.

#include "engine/scene/Component.h"

#include <glm/vec3.hpp>

namespace engine {
class TypeRegistry;
}

namespace game {

class Bob final : public engine::Component {
public:
    static void RegisterType(engine::TypeRegistry &registry);

    float height = 0.25f; // units above and below the rest place
    float period = 1.2f;  // seconds for one full swing

protected:
    void OnStart() override;
    void OnUpdate(float dt) override;

private:
    glm::vec3 _rest{0.0f};
    float _time = 0.0f;
};

} // namespace game
