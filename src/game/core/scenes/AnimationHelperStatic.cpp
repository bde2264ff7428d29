#include "game/core/scenes/AnimationHelperStatic.h"

#include "engine/anim/Animator.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace game {
namespace {

std::string Lower(std::string_view text) {
    std::string lowered(text);
    std::transform(lowered.begin(), lowered.end(), lowered.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lowered;
}

} // namespace

float AnimationHelperStatic::GetAnimationDuration(const engine::Animator *animator, std::string_view name) {
    if (animator == nullptr)
        return 0.0f;
    const std::string wanted = Lower(name);
    for (const engine::AnimationClip &clip : animator->Clips()) {
        if (Lower(clip.name).find(wanted) != std::string::npos)
            return clip.length;
    }
    return 0.0f;
}

bool AnimationHelperStatic::HasParameter(const engine::Animator *animator, std::string_view parameter) {
    return animator != nullptr && animator->HasParameter(parameter);
}

} // namespace game
