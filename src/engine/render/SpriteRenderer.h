#pragma once
// An image on a quad in the world, centred on its object and facing its
// forward axis, tinted by a colour. No image draws a plain coloured quad.

#include "engine/scene/Color.h"
#include "engine/scene/Component.h"

#include <glm/glm.hpp>

namespace engine {

class Sprite;

class SpriteRenderer final : public Component {
public:
    const Sprite *sprite = nullptr;
    Color color;
    // Quad size in local units.
    glm::vec2 size{1.0f, 1.0f};
};

} // namespace engine
