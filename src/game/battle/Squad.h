#pragma once
// Placeholder: a group of pre-placed units; its object's name is the
// squad's name in analytics. The battle subsystem replaces it.

#include "engine/scene/Component.h"

namespace game {

class Squad : public engine::Component {};

} // namespace game
