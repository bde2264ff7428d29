#pragma once
// The small motion the renderer gives an animated model in place of real
// animation. A looping clip (idle, walk) bobs the model up and down twice
// per loop, as high as the "CurrentNormalizedSpeed" walk blend when the
// controller has it; a clip named for a death topples the model over and
// leaves it lying; one named for a victory hops; any other clip that plays
// once (attack, hit) squashes it and lets it spring back. The matrix
// applies in the animator's own space.

#include <glm/glm.hpp>

namespace engine {
class Animator;
}

namespace platform {

// Identity when the animator is not running or plays no clip.
glm::mat4 ProceduralMotion(const engine::Animator &animator);

} // namespace platform
