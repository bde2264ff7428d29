#pragma once
// Placeholder: the base of collectable world objects. Collectable world
// objects replace it.

#include "engine/scene/Component.h"

namespace game {

class CollectedResource : public engine::Component {};

} // namespace game
