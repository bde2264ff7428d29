#pragma once
// The level's screen-edge indicator renderer, on the dynamic canvas of the
// scene "game": every target marker's indicators draw through it.

#include "engine/ui/ScreenEdgeIndicator.h"

namespace game {

class IndicatorRenderer : public engine::ScreenEdgeIndicatorRenderer {};

} // namespace game
