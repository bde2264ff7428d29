/*
 * Blends a ring of point lists into one spline. While cycling, OnUpdate advances the phase and
 * UpdateSpline rebuilds the points from it. When not cycling, code that edits the shapes must call
 * UpdateSpline itself, since no update does it.
 */
#include "engine/scene/SplineMorph.h"

#include "engine/scene/TypeRegistry.h"

#include <cmath>

namespace engine {
namespace {

glm::vec3 PointOf(const std::vector<SplineMorphShape> &shapes, size_t shape, size_t point) {
    const std::vector<glm::vec3> &points = shapes[shape].points;
    return point < points.size() ? points[point] : shapes.front().points[point];
}

} // namespace

void SplineMorph::RegisterType(TypeRegistry &registry) {
    registry.Type<SplineMorphShape>("SplineMorphShape").Field("points", &SplineMorphShape::points);
    registry.Type<SplineMorph>("SplineMorph")
        .Field("shapes", &SplineMorph::shapes)
        .Field("cycleDuration", &SplineMorph::cycleDuration)
        .Field("isCycling", &SplineMorph::isCycling);
}

void SplineMorph::SetCycling(bool cycling) {
    // Repeated calls with true keep the phase, so a running cycle doesn't jump back.
    if (cycling && !isCycling)
        _phase = 0.0f;
    isCycling = cycling;
    UpdateSpline();
}

void SplineMorph::UpdateSpline() {
    _points.clear();
    if (shapes.empty())
        return;
    const size_t count = shapes.size();
    // With 3 shapes, phase 0.9 gives position 2.7: shape 2 blends 0.7 of the way into shape 0. The
    // modulo also covers a product that rounds up to 3.
    const float position = (isCycling ? _phase : 0.0f) * static_cast<float>(count);
    const size_t from = static_cast<size_t>(position) % count;
    const size_t to = (from + 1) % count;
    const float blend = position - std::floor(position);
    const size_t pointCount = shapes.front().points.size();
    _points.reserve(pointCount);
    for (size_t i = 0; i < pointCount; ++i) {
        const glm::vec3 a = PointOf(shapes, from, i);
        const glm::vec3 b = PointOf(shapes, to, i);
        _points.push_back(a + (b - a) * blend);
    }
}

void SplineMorph::OnUpdate(float dt) {
    if (!isCycling)
        return;
    // A zero or negative duration has no speed: the spline stays where it is.
    if (cycleDuration > 0.0f) {
        _phase += dt / cycleDuration;
        // Keeps only the fraction, so a step past the end carries over: 0.9 + 0.25 leaves 0.15.
        _phase -= std::floor(_phase);
    }
    UpdateSpline();
}

} // namespace engine
