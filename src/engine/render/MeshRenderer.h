#pragma once
// A simple solid shape drawn at its object's transform in one colour, lit by
// the scene's directional light. Shapes in local units: box a unit cube
// centred on the origin; sphere of diameter 1; cylinder of diameter 1 from
// y = -1 to 1; cone with a base of diameter 1 at y = 0 and its tip at y = 1;
// plane 10 × 10 on XZ facing +Y.

#include "engine/scene/Color.h"
#include "engine/scene/Component.h"
#include "engine/scene/RunningSet.h"

namespace engine {

enum class PrimitiveType { Box, Cylinder, Cone, Sphere, Plane };

class MeshRenderer final : public Component {
public:
    PrimitiveType primitive = PrimitiveType::Box;
    Color color;

private:
    // The renderer reads the running set, so a frame walks no scene.
    void OnEnable() override { RunningSet<MeshRenderer>::Join(*this); }
    void OnDisable() override { RunningSet<MeshRenderer>::Leave(*this); }
};

} // namespace engine
