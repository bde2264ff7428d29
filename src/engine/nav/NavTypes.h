#pragma once
// Value types of the navigation layer: named areas and their masks, the bake
// settings, the geometry snapshot a bake reads, agent settings and paths.

#include <glm/glm.hpp>

#include <cstdint>
#include <string_view>
#include <vector>

namespace engine {

// Navigation areas by index; a mask holds 1 << area, -1 every area.
namespace NavAreas {
inline constexpr int kWalkable = 0;
inline constexpr int kNotWalkable = 1;
inline constexpr int kWalkableFormation = 2;
inline constexpr int kAllAreas = -1;
inline constexpr int MaskOf(int area) {
    return area >= 0 && area < 16 ? (1 << area) : 0;
}
// "Walkable", "Not Walkable", "WalkableFormation"; -1 for any other name.
int FromName(std::string_view name);
} // namespace NavAreas

// Recast settings of one surface. Lengths in world units unless noted.
struct NavBuildSettings {
    float cellSize = 0.25f;
    float cellHeight = 0.2f;
    float agentHeight = 2.0f;
    float agentRadius = 0.5f;
    float agentClimb = 0.9f;
    float agentSlope = 45.0f; // degrees
    float maxEdgeLength = 12.0f;
    float maxSimplificationError = 1.3f;
    int minRegionArea = 64;    // cells
    int mergeRegionArea = 400; // cells
    int maxVertsPerPoly = 6;
    float detailSampleDistance = 6.0f; // cells
    float detailSampleMaxError = 1.0f; // cell heights
};

enum class NavSourceKind { Box, Plane, Mesh };

// One piece of walkable or blocking geometry, in world space by `transform`.
// A box is `size` around the local origin; a plane is size.x by size.z in
// local x-z, facing local up; a mesh lists its own local triangles.
struct NavSource {
    NavSourceKind kind = NavSourceKind::Box;
    glm::mat4 transform{1.0f};
    glm::vec3 size{1.0f};
    std::vector<glm::vec3> vertices; // mesh only
    std::vector<int> indices;        // mesh only, three per triangle
    int area = NavAreas::kWalkable;
};

// A box volume that repaints the walkable cells inside it with `area`;
// kNotWalkable cuts them out (modifier volumes and obstacles both end here).
struct NavVolume {
    glm::mat4 transform{1.0f};
    glm::vec3 size{1.0f};
    int area = NavAreas::kNotWalkable;
};

// Everything one bake reads: a copy, so a worker thread can own it.
struct NavGeometry {
    std::vector<NavSource> sources;
    std::vector<NavVolume> volumes;
};

struct NavBuildInput {
    NavBuildSettings settings;
    NavGeometry geometry;
};

enum class NavPathStatus { Complete, Partial, Invalid };

// A reusable path: queries clear and refill it, keeping its storage.
struct NavPath {
    std::vector<glm::vec3> corners;
    NavPathStatus status = NavPathStatus::Invalid;

    float Length() const;
    void Clear();
};

struct NavHit {
    bool found = false;
    glm::vec3 position{0.0f};
    float distance = 0.0f;
};

enum class NavAvoidance { None, High };

// The settings of one agent; NavAgent holds them as its content fields.
struct NavAgentParams {
    float speed = 3.5f;
    float angularSpeed = 120.0f; // degrees per second
    float acceleration = 8.0f;
    float stoppingDistance = 0.0f;
    float radius = 0.5f;
    float height = 2.0f;
    NavAvoidance avoidance = NavAvoidance::High;
    int priority = 50; // 0-99, lower matters more
    int areaMask = NavAreas::kAllAreas;

    friend bool operator==(const NavAgentParams &, const NavAgentParams &) = default;
};

} // namespace engine
