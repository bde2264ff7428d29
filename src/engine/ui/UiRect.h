#pragma once
// An axis-aligned rectangle: position of its lower-left corner and size.

#include <glm/glm.hpp>

#include <algorithm>

namespace engine {

struct UiRect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    bool operator==(const UiRect &) const = default;

    glm::vec2 Min() const { return {x, y}; }
    glm::vec2 Max() const { return {x + width, y + height}; }
    glm::vec2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    glm::vec2 Size() const { return {width, height}; }
    // Edges count as inside.
    bool Contains(glm::vec2 p) const { return p.x >= x && p.y >= y && p.x <= x + width && p.y <= y + height; }

    static UiRect FromMinMax(glm::vec2 min, glm::vec2 max) { return {min.x, min.y, max.x - min.x, max.y - min.y}; }
    // The overlap; zero-sized when they do not meet.
    static UiRect Intersect(const UiRect &a, const UiRect &b) {
        glm::vec2 min = glm::max(a.Min(), b.Min());
        glm::vec2 max = glm::max(min, glm::min(a.Max(), b.Max()));
        return FromMinMax(min, max);
    }
};

// Insets of a layout's content from its rectangle's edges.
struct UiPadding {
    int left = 0;
    int right = 0;
    int top = 0;
    int bottom = 0;
};

} // namespace engine
