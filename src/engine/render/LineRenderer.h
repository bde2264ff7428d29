#pragma once
// A flat ribbon through a list of points, facing the camera.

#include "engine/scene/Color.h"
#include "engine/scene/Component.h"

#include <glm/glm.hpp>

#include <vector>

namespace engine {

class LineRenderer final : public Component {
public:
    std::vector<glm::vec3> points;
    float width = 0.1f;
    Color color;
    // Points are world positions; otherwise local to the object's transform.
    bool useWorldSpace = true;
};

} // namespace engine
