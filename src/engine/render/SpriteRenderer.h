#pragma once
// An image on a quad in the world, centred on its object and facing its
// forward axis, tinted by a colour. No image draws a plain coloured quad.

#include "engine/scene/Color.h"
#include "engine/scene/Component.h"
#include "engine/scene/RunningSet.h"

#include <glm/glm.hpp>

namespace engine {

class Sprite;

class SpriteRenderer final : public Component {
public:
    const Sprite *sprite = nullptr;
    Color color;
    // Quad size in local units.
    glm::vec2 size{1.0f, 1.0f};

private:
    // The renderer reads the running set, so a frame walks no scene.
    void OnEnable() override { RunningSet<SpriteRenderer>::Join(*this); }
    void OnDisable() override { RunningSet<SpriteRenderer>::Leave(*this); }
};

} // namespace engine
