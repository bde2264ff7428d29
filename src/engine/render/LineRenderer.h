#pragma once
// A flat ribbon through a list of points, facing the camera.

#include "engine/scene/Color.h"
#include "engine/scene/Component.h"
#include "engine/scene/RunningSet.h"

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

private:
    // The renderer reads the running set, so a frame walks no scene.
    void OnEnable() override { RunningSet<LineRenderer>::Join(*this); }
    void OnDisable() override { RunningSet<LineRenderer>::Leave(*this); }
};

} // namespace engine
