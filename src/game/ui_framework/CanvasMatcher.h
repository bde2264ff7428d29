#pragma once
// Picks the axis a canvas scales by from the screen's shape, once, when its
// object starts: screens narrower than about 16:9 landscape (every portrait
// screen) match width, wider ones match height.

#include "engine/scene/Component.h"

namespace engine {
class TypeRegistry;
}

namespace game {

class CanvasMatcher : public engine::Component {
public:
    static void RegisterType(engine::TypeRegistry &registry);

    float MIN_SCREEN_FACTOR_MATCH = 1.777f;

protected:
    void OnStart() override;
};

} // namespace game
