#pragma once
// World-space shapes and the overlap and ray tests between them. A sphere is a
// capsule whose segment has no length.

#include <glm/glm.hpp>

#include <optional>

namespace engine {

struct WorldBox {
    glm::vec3 center{0.0f};
    glm::vec3 axis[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    glm::vec3 half{0.5f};
};

struct WorldCapsule {
    glm::vec3 a{0.0f};
    glm::vec3 b{0.0f};
    float radius = 0.5f;
};

struct Aabb {
    glm::vec3 min{0.0f};
    glm::vec3 max{0.0f};
    bool Overlaps(const Aabb &other) const;
};

struct RayHitLocal {
    float distance = 0.0f;
    glm::vec3 normal{0.0f};
};

Aabb BoundsOf(const WorldBox &box);
Aabb BoundsOf(const WorldCapsule &capsule);

bool Overlap(const WorldCapsule &a, const WorldCapsule &b);
bool Overlap(const WorldCapsule &capsule, const WorldBox &box);
bool Overlap(const WorldBox &a, const WorldBox &b);

// Rays start outside the shape: a ray whose origin is inside gives no hit.
// `dir` is a unit vector; hits beyond `maxDistance` are ignored.
std::optional<RayHitLocal> Raycast(glm::vec3 origin, glm::vec3 dir, float maxDistance, const WorldCapsule &capsule);
std::optional<RayHitLocal> Raycast(glm::vec3 origin, glm::vec3 dir, float maxDistance, const WorldBox &box);
// Slab test of a ray against bounds, for culling.
bool RayHitsBounds(glm::vec3 origin, glm::vec3 dir, float maxDistance, const Aabb &bounds);

} // namespace engine
