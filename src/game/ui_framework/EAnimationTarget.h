#pragma once
// The screen edge a panel slides to or from.

namespace game {

enum class EAnimationTarget { Left = 0, Right = 1, Up = 2, Down = 3 };

} // namespace game
