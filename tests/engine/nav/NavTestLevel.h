#pragma once
// A small level shared by the navigation tests: a 30 x 30 ground with a wall
// across its middle, and a body type that stands in for a transform.

#include "engine/nav/NavWorld.h"

#include <glm/gtc/matrix_transform.hpp>

namespace engine::navtest {

inline NavSource BoxSource(glm::vec3 min, glm::vec3 max, int area = NavAreas::kWalkable) {
    NavSource source;
    source.kind = NavSourceKind::Box;
    source.transform = glm::translate(glm::mat4(1.0f), (min + max) * 0.5f);
    source.size = max - min;
    source.area = area;
    return source;
}

inline NavSource PlaneSource(glm::vec3 centre, float width, float depth, int area = NavAreas::kWalkable) {
    NavSource source;
    source.kind = NavSourceKind::Plane;
    source.transform = glm::translate(glm::mat4(1.0f), centre);
    source.size = {width, 0.0f, depth};
    source.area = area;
    return source;
}

inline NavVolume BoxVolume(glm::vec3 min, glm::vec3 max, int area) {
    NavVolume volume;
    volume.transform = glm::translate(glm::mat4(1.0f), (min + max) * 0.5f);
    volume.size = max - min;
    volume.area = area;
    return volume;
}

// Ground from -15 to 15 on x and z; a wall at x in [-0.5, 0.5], z in [-6, 6].
inline NavGeometry WallLevel() {
    NavGeometry geometry;
    geometry.sources.push_back(PlaneSource({0, 0, 0}, 30.0f, 30.0f));
    geometry.sources.push_back(BoxSource({-0.5f, 0, -6}, {0.5f, 2, 6}));
    return geometry;
}

struct FakeBody final : INavAgentBody {
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 GetPosition() const override { return position; }
    void SetPosition(glm::vec3 p) override { position = p; }
    glm::quat GetRotation() const override { return rotation; }
    void SetRotation(glm::quat r) override { rotation = r; }
};

} // namespace engine::navtest
