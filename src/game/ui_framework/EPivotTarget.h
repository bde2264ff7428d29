#pragma once
// A side of a rectangle, or its centre.

namespace game {

enum class EPivotTarget { Left = 0, Right = 1, Up = 2, Down = 3, Center = 4 };

} // namespace game
