#pragma once
// Placeholder: the frame-rate monitor of the developer console. Its owner replaces it.

#include "engine/scene/Component.h"

namespace game {

class FrameRateMonitor : public engine::Component {};

} // namespace game
