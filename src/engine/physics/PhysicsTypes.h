#pragma once
// Value types shared by the trigger physics: collider handles, shapes, poses,
// contact events and query results.

#include "engine/scene/Layers.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cstdint>

namespace engine {

// Handle of a collider. Ids are never reused, so a stale id reads as gone.
struct ColliderId {
    uint32_t value = 0;
    bool IsValid() const { return value != 0; }
    friend bool operator==(ColliderId, ColliderId) = default;
};

enum class ColliderShapeKind { Box, Sphere, Capsule };

// A shape in the collider's local space, placed by the collider's pose.
struct ColliderShape {
    ColliderShapeKind kind = ColliderShapeKind::Box;
    glm::vec3 center{0.0f};
    glm::vec3 size{1.0f}; // box: full extents
    float radius = 0.5f;  // sphere and capsule
    float height = 2.0f;  // capsule: total height, caps included
    int direction = 1;    // capsule axis: 0 x, 1 y, 2 z

    static ColliderShape Box(glm::vec3 size, glm::vec3 center = glm::vec3(0.0f));
    static ColliderShape Sphere(float radius, glm::vec3 center = glm::vec3(0.0f));
    static ColliderShape Capsule(float radius, float height, int direction = 1, glm::vec3 center = glm::vec3(0.0f));
};

// World placement of a collider: its object's position, rotation and scale.
struct Pose {
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 scale{1.0f};
};

struct ColliderDesc {
    ColliderShape shape;
    Pose pose;
    int layer = Layers::kDefault;
    bool isTrigger = false;
    bool enabled = true;
};

enum class ContactKind { Enter, Exit };

// Delivered to each side of a pair: `self` is the receiving collider.
struct ContactEvent {
    ContactKind kind = ContactKind::Enter;
    ColliderId self;
    ColliderId other;
};

enum class QueryTriggers { Ignore, Collide };

struct RaycastHit {
    ColliderId collider;
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};
    float distance = 0.0f;
};

} // namespace engine
