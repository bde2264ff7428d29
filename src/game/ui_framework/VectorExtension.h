/*
 * Small inline helpers for code that mixes 2D and 3D vectors, such as screen positions and world
 * positions. In the mixed Add and Sub overloads the first argument decides the result's type: a 3D
 * vector keeps its z, and a 2D one ignores the other's z. The functions hold no state and can be
 * called in any order.
 */
#pragma once
// Component setters and small arithmetic on 2- and 3-vectors. Every
// operation returns a new vector and leaves its argument unchanged.

#include <glm/glm.hpp>

#include <cmath>

namespace game::VectorExtension {

// Drops z, so going to 2D and back through ToVector3 returns z as 0.
inline glm::vec2 ToVector2(glm::vec3 vec3) {
    return {vec3.x, vec3.y};
}
inline glm::vec3 ToVector3(glm::vec2 vec2) {
    return {vec2.x, vec2.y, 0.0f};
}

// Adding (1, 2) to (5, 5, 7) gives (6, 7, 7): the depth is carried over untouched.
inline glm::vec3 Add(glm::vec3 thisVector, glm::vec2 vec2) {
    return {thisVector.x + vec2.x, thisVector.y + vec2.y, thisVector.z};
}
inline glm::vec2 Add(glm::vec2 thisVector, glm::vec3 vec3) {
    return {thisVector.x + vec3.x, thisVector.y + vec3.y};
}
inline glm::vec3 Sub(glm::vec3 thisVector, glm::vec2 vec2) {
    return {thisVector.x - vec2.x, thisVector.y - vec2.y, thisVector.z};
}
inline glm::vec2 Sub(glm::vec2 thisVector, glm::vec3 vec3) {
    return {thisVector.x - vec3.x, thisVector.y - vec3.y};
}

inline glm::vec3 Translate(glm::vec3 vector, float deltaX, float deltaY, float deltaZ) {
    return {vector.x + deltaX, vector.y + deltaY, vector.z + deltaZ};
}
inline glm::vec3 Translate(glm::vec3 vector, glm::vec3 offset) {
    return vector + offset;
}
// Moves within the plane only; a 2D offset has no say over z.
inline glm::vec3 Translate(glm::vec3 vector, glm::vec2 offset) {
    return {vector.x + offset.x, vector.y + offset.y, vector.z};
}
inline glm::vec2 Translate(glm::vec2 vector, float deltaX, float deltaY) {
    return {vector.x + deltaX, vector.y + deltaY};
}
inline glm::vec2 Translate(glm::vec2 vector, glm::vec2 offset) {
    return vector + offset;
}
// The z of the result is deltaZ itself.
inline glm::vec3 Translate(glm::vec2 vector, float deltaX, float deltaY, float deltaZ) {
    return {vector.x + deltaX, vector.y + deltaY, deltaZ};
}

inline glm::vec3 SetX(glm::vec3 vector, float x) {
    return {x, vector.y, vector.z};
}
inline glm::vec3 SetY(glm::vec3 vector, float y) {
    return {vector.x, y, vector.z};
}
inline glm::vec3 SetZ(glm::vec3 vector, float z) {
    return {vector.x, vector.y, z};
}
inline glm::vec2 SetX(glm::vec2 vector, float x) {
    return {x, vector.y};
}
inline glm::vec2 SetY(glm::vec2 vector, float y) {
    return {vector.x, y};
}

// Negates one component, which mirrors the vector across the plane where that component is 0.
// Applying it twice restores the input.
inline glm::vec3 FlipX(glm::vec3 vector) {
    return {-vector.x, vector.y, vector.z};
}
inline glm::vec3 FlipY(glm::vec3 vector) {
    return {vector.x, -vector.y, vector.z};
}
inline glm::vec3 FlipZ(glm::vec3 vector) {
    return {vector.x, vector.y, -vector.z};
}
inline glm::vec2 FlipX(glm::vec2 vector) {
    return {-vector.x, vector.y};
}
inline glm::vec2 FlipY(glm::vec2 vector) {
    return {vector.x, -vector.y};
}

// Every component of a within epsilon (exclusive) of b's.
inline bool CompareTo(glm::vec3 a, glm::vec3 b, float epsilon) {
    return std::abs(a.x - b.x) < epsilon && std::abs(a.y - b.y) < epsilon && std::abs(a.z - b.z) < epsilon;
}
// With epsilon 0.1, a difference of 0.05 on both axes matches. An epsilon of 0 never does, not
// even for equal vectors, because the test is strict. NaN never matches either.
inline bool CompareTo(glm::vec2 a, glm::vec2 b, float epsilon) {
    return std::abs(a.x - b.x) < epsilon && std::abs(a.y - b.y) < epsilon;
}

// Each component: below a gives a, otherwise above b gives b.
inline float ClampComponent(float value, float a, float b) {
    // The lower bound is tested first, so swapped bounds do not fail: with a 5 and b 1, 3 gives 5
    // and 6 gives 1. NaN passes both tests and comes back unchanged.
    if (value < a)
        return a;
    if (value > b)
        return b;
    return value;
}
inline glm::vec2 Clamp(glm::vec2 v, float a, float b) {
    return {ClampComponent(v.x, a, b), ClampComponent(v.y, a, b)};
}
inline glm::vec3 Clamp(glm::vec3 v, float a, float b) {
    return {ClampComponent(v.x, a, b), ClampComponent(v.y, a, b), ClampComponent(v.z, a, b)};
}

} // namespace game::VectorExtension
