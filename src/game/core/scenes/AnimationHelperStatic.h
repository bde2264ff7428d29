#pragma once
// Lookups on an animator's clips.

#include <string_view>

namespace engine {
class Animator;
}

namespace game {

class AnimationHelperStatic {
public:
    // Length in seconds of the first clip of the animator's controller whose
    // name contains `name`, ignoring letter case; 0 when there is none.
    static float GetAnimationDuration(const engine::Animator *animator, std::string_view name);
    // Whether the animator's controller has a parameter of exactly that name.
    static bool HasParameter(const engine::Animator *animator, std::string_view parameter);
};

} // namespace game
