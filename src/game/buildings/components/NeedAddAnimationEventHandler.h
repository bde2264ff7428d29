#pragma once
// Marks an object of a building's look whose animation controller must get
// an event relay after each look change (templates a level instantiates
// bring their own controllers).

#include "engine/scene/Component.h"

namespace game {

class NeedAddAnimationEventHandler final : public engine::Component {};

} // namespace game
