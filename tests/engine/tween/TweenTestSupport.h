#pragma once
// Frame stepping for tween tests: steps are powers of two so times add up
// exactly.

#include "engine/tween/TweenRunner.h"

namespace engine::testing_support {

inline constexpr float kFrame = 1.0f / 64.0f;

// Advances `seconds` in frames of `frame`, the game clock scaled by `timeScale`.
inline void Advance(TweenRunner &runner, float seconds, float frame = kFrame, float timeScale = 1.0f) {
    for (float t = 0.0f; t < seconds; t += frame) {
        runner.Update(frame * timeScale, frame);
    }
}

} // namespace engine::testing_support
