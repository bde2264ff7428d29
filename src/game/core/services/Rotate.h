#pragma once
// Turns its object about its own vertical axis at a steady speed of scaled time.

#include "engine/scene/Component.h"

namespace engine {
class TypeRegistry;
}

namespace game {

class Rotate final : public engine::Component {
public:
    static void RegisterType(engine::TypeRegistry &registry);

    float speed = 20.0f; // degrees per second

protected:
    void OnUpdate(float dt) override;
};

} // namespace game
