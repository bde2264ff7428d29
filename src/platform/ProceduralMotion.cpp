/*
 * Computes one matrix from the animator's current clip and its normalized time, keeping no state
 * of its own. The clip's name is tested first and its loop flag second, and the chosen motion is a
 * plain function of time. The same animator state therefore gives the same pose however often it
 * is asked for.
 */
#include "platform/ProceduralMotion.h"

#include "engine/anim/Animator.h"

#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string_view>

namespace platform {
namespace {

constexpr float kBobHeight = 0.06f; // in the animator's local units
constexpr float kSquash = 0.15f;
constexpr float kHopHeight = 0.5f;
constexpr float kToppleShare = 0.6f; // of the death clip spent falling; the rest lies still
constexpr std::string_view kWalkBlend = "CurrentNormalizedSpeed";

bool NameHolds(std::string_view name, std::string_view part) {
    // The cast matters because tolower is undefined for negative char values.
    auto lower = [](char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); };
    return std::search(name.begin(), name.end(), part.begin(), part.end(),
                       [&](char a, char b) { return lower(a) == lower(b); }) != name.end();
}

// Falls forward about the feet, easing in as a body does.
glm::mat4 Topple(float time) {
    // Squaring gives the slow start: at time 0.3 fall is 0.5 and the angle 22.5 degrees; from 0.6
    // on it stays at 90.
    const float fall = std::min(time / kToppleShare, 1.0f);
    return glm::rotate(glm::mat4(1.0f), glm::half_pi<float>() * fall * fall, {1.0f, 0.0f, 0.0f});
}

glm::mat4 Hop(float time) {
    const float lift = kHopHeight * std::sin(glm::pi<float>() * std::min(time, 1.0f));
    return glm::translate(glm::mat4(1.0f), {0.0f, lift, 0.0f});
}

glm::mat4 Bob(const engine::Animator &animator, float phase) {
    const float blend =
        animator.HasParameter(kWalkBlend) ? std::clamp(animator.GetFloat(kWalkBlend), 0.0f, 1.0f) : 1.0f;
    // The absolute value turns the sine's lower half into a second rise, with peaks at phase 0.25
    // and 0.75.
    const float lift = std::abs(std::sin(glm::two_pi<float>() * phase));
    return glm::translate(glm::mat4(1.0f), {0.0f, kBobHeight * blend * lift, 0.0f});
}

glm::mat4 Squash(float time) {
    // At time 0.5 the height is 0.85 and the width 1.075; at 0 and from 1 on the scale is back to
    // 1.
    const float squash = kSquash * std::sin(glm::pi<float>() * std::min(time, 1.0f));
    return glm::scale(glm::mat4(1.0f), {1.0f + squash * 0.5f, 1.0f - squash, 1.0f + squash * 0.5f});
}

} // namespace

glm::mat4 ProceduralMotion(const engine::Animator &animator) {
    const engine::AnimationClip *clip = animator.IsActiveAndEnabled() ? animator.CurrentClip() : nullptr;
    if (clip == nullptr)
        return glm::mat4(1.0f);
    const float time = animator.NormalizedTime();
    // Names come before the loop flag, so a looping clip named for a death still topples and stays
    // down.
    if (NameHolds(clip->name, "death"))
        return Topple(time);
    if (NameHolds(clip->name, "victory"))
        return Hop(time);
    if (clip->loop)
        return Bob(animator, time - std::floor(time));
    return Squash(time);
}

} // namespace platform
