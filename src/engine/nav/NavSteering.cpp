#include "engine/nav/NavSteering.h"

#include <algorithm>

namespace engine::NavSteering {

int BandOf(int priority) {
    return std::clamp(priority, 0, 99) * kPriorityBands / 100;
}

// The less important band weighs its own course less and the time to impact more,
// so of two agents it is the one that swerves.
dtObstacleAvoidanceParams AvoidanceFor(int band) {
    float t = static_cast<float>(band) / static_cast<float>(kPriorityBands - 1);
    dtObstacleAvoidanceParams p{};
    p.velBias = 0.5f;
    p.weightDesVel = 6.0f - 5.5f * t;
    p.weightCurVel = 0.75f;
    p.weightSide = 0.75f + 1.5f * t;
    p.weightToi = 0.5f + 4.0f * t;
    p.horizTime = 2.5f;
    p.gridSize = 33;
    p.adaptiveDivs = 7;
    p.adaptiveRings = 3;
    p.adaptiveDepth = 3;
    return p;
}

float SeparationFor(int band) {
    return 3.0f * static_cast<float>(band) / static_cast<float>(kPriorityBands - 1);
}

} // namespace engine::NavSteering
