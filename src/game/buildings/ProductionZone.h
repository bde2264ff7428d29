#pragma once
// Placeholder: a production building's zone in the level scene. The
// buildings' owner replaces it.

#include "engine/scene/Component.h"

namespace game {

class ProductionZone : public engine::Component {};

} // namespace game
