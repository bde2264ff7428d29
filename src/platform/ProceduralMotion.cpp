#include "platform/ProceduralMotion.h"

#include "engine/anim/Animator.h"

#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include <cmath>

namespace platform {
namespace {

constexpr float kBobHeight = 0.06f; // in the animator's local units
constexpr float kSquash = 0.15f;

} // namespace

glm::mat4 ProceduralMotion(const engine::Animator &animator) {
    const engine::AnimationClip *clip = animator.IsActiveAndEnabled() ? animator.CurrentClip() : nullptr;
    if (clip == nullptr)
        return glm::mat4(1.0f);
    const float phase = animator.NormalizedTime() - std::floor(animator.NormalizedTime());
    if (clip->loop) {
        const float lift = std::abs(std::sin(glm::two_pi<float>() * phase));
        return glm::translate(glm::mat4(1.0f), {0.0f, kBobHeight * lift, 0.0f});
    }
    const float squash = kSquash * std::sin(glm::pi<float>() * std::min(animator.NormalizedTime(), 1.0f));
    return glm::scale(glm::mat4(1.0f), {1.0f + squash * 0.5f, 1.0f - squash, 1.0f + squash * 0.5f});
}

} // namespace platform
