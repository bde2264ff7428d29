/*
 * Looks up clip lengths and parameters on an animator, treating a null animator as having neither.
 */
#include "game/core/scenes/AnimationHelperStatic.h"

#include "engine/anim/Animator.h"
#include "engine/kernel/InvariantText.h"

namespace game {

float AnimationHelperStatic::GetAnimationDuration(const engine::Animator *animator, std::string_view name) {
    if (animator == nullptr)
        return 0.0f;
    for (const engine::AnimationClip &clip : animator->Clips()) {
        // Clip order decides between partial matches: with "AttackIdle" listed before "Idle",
        // asking for "idle" returns the length of "AttackIdle".
        if (engine::ContainsIgnoreCaseAscii(clip.name, name))
            return clip.length;
    }
    return 0.0f;
}

bool AnimationHelperStatic::HasParameter(const engine::Animator *animator, std::string_view parameter) {
    return animator != nullptr && animator->HasParameter(parameter);
}

} // namespace game
