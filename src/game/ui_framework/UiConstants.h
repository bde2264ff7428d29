#pragma once
// Shared UI tuning values, in seconds.

namespace game {

struct UiConstants {
    static constexpr float HintPressedTime = 0.5f;
    static constexpr float UiUpdateTime = 0.5f;
};

} // namespace game
