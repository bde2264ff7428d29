#pragma once
// Boxes that change a surface's next bake: a modifier volume repaints the
// cells inside with an area (or cuts them out), an obstacle cuts them out.
// Either counts only while enabled on an active object.

#include "engine/nav/NavTypes.h"
#include "engine/scene/Component.h"

namespace engine {

class NavModifierVolume final : public Component {
public:
    glm::vec3 size{1.0f};
    glm::vec3 center{0.0f};
    int area = NavAreas::kNotWalkable;
};

class NavObstacle final : public Component {
public:
    glm::vec3 size{1.0f};
    glm::vec3 center{0.0f};
};

} // namespace engine
