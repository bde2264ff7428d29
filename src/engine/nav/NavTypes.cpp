/*
 * Maps area names to their indices and measures or empties a path.
 */
#include "engine/nav/NavTypes.h"

namespace engine {

int NavAreas::FromName(std::string_view name) {
    if (name == "Walkable") {
        return kWalkable;
    }
    if (name == "Not Walkable") {
        return kNotWalkable;
    }
    if (name == "WalkableFormation") {
        return kWalkableFormation;
    }
    return -1;
}

// Sums the legs between neighbouring corners; a path of no corners or one has length 0.
float NavPath::Length() const {
    float length = 0.0f;
    for (size_t i = 1; i < corners.size(); ++i) {
        length += glm::distance(corners[i - 1], corners[i]);
    }
    return length;
}

void NavPath::Clear() {
    corners.clear();
    status = NavPathStatus::Invalid;
}

} // namespace engine
