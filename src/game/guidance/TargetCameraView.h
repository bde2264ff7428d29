#pragma once
// Placeholder: the object the level camera looks at; no behaviour of its own.

#include "engine/scene/Component.h"

namespace game {

class TargetCameraView : public engine::Component {};

} // namespace game
