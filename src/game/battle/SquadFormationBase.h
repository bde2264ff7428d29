#pragma once
// Placeholder: a squad anchor whose slots its units fill. Its owner replaces it.

#include "engine/scene/Component.h"

namespace game {

class SquadFormationBase : public engine::Component {};

} // namespace game
