#pragma once
// Placeholder: the squad anchors whose slots units fill in formation order.
// The battle subsystem replaces it.

#include "engine/scene/Component.h"

namespace game {

class SquadFormationBase : public engine::Component {};

class SquadFormation : public SquadFormationBase {};

} // namespace game
