#pragma once
// Placeholder: makes screen-edge target markers. Its owner replaces it.

#include "game/guidance/ITargetIndicatorsController.h"

namespace game {

class TargetIndicatorsController final : public ITargetIndicatorsController {};

} // namespace game
