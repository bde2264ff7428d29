#pragma once
// Placeholder: the group of pre-placed units a unit belongs to. Its owner replaces it.

#include "engine/scene/Component.h"

namespace game {

class Squad : public engine::Component {};

} // namespace game
