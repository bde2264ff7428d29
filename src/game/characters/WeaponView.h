#pragma once
// Placeholder: the model of a weapon in a unit's hand. The weapons' owner replaces it.

#include "engine/scene/Component.h"

namespace game {

class WeaponView : public engine::Component {};

} // namespace game
