#pragma once
// Base of the scene components that receive their dependencies from the
// level scope when a level starts, inactive ones included. Each such class
// registers its Construct with engine::Injectors.

#include "engine/scene/Component.h"

namespace game {

class SceneObjectInjected : public engine::Component {};

} // namespace game
