#pragma once
// Placeholder: the screen-edge target indicator renderer of the scene "game". Its owner replaces it.

#include "engine/scene/Component.h"

namespace game {

class IndicatorRenderer : public engine::Component {};

} // namespace game
