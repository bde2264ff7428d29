#pragma once
// A spline that moves through a cycle of shapes: each shape is a list of
// points, blended linearly into the next and the last back into the first.
// While cycling, one whole cycle takes `cycleDuration` seconds of scene time;
// otherwise the spline rests on its first shape. Whoever draws the spline
// reads `Points()`, which `UpdateSpline()` brings up to date.

#include "engine/scene/Component.h"

#include <glm/vec3.hpp>

#include <vector>

namespace engine {

class TypeRegistry;

struct SplineMorphShape {
    std::vector<glm::vec3> points;
};

class SplineMorph final : public Component {
public:
    static void RegisterType(TypeRegistry &registry);

    // Recomputes the points for the present place in the cycle; callers run
    // it after switching the spline's object on or off.
    void UpdateSpline();

    bool IsCycling() const { return isCycling; }
    // Switching cycling on starts the cycle from the first shape.
    void SetCycling(bool cycling);
    float CycleDuration() const { return cycleDuration; }

    // The blended points; shapes with fewer points than the first are
    // treated as holding the first shape's points past their end.
    const std::vector<glm::vec3> &Points() const { return _points; }
    // Where in the cycle the spline is, 0 up to 1.
    float Phase() const { return _phase; }

    std::vector<SplineMorphShape> shapes;
    float cycleDuration = 1.0f; // seconds per whole cycle
    bool isCycling = false;

protected:
    void OnEnable() override { UpdateSpline(); }

private:
    void OnUpdate(float dt) override;

    std::vector<glm::vec3> _points;
    float _phase = 0.0f;
};

} // namespace engine
