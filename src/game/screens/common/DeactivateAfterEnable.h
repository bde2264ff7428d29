#pragma once
// Switches its own object off a fixed time (unscaled) after each switch-on.

#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"

namespace engine {
class TypeRegistry;
}

namespace game {

class DeactivateAfterEnable : public engine::Component {
public:
    static void RegisterType(engine::TypeRegistry &registry);

    float lifeTime = 2.0f; // negative: never

protected:
    void OnEnable() override;

private:
    engine::Tween _delayTween; // the pending switch-off
};

} // namespace game
