#pragma once
// Placeholder: the tutorial of a level scene. The tutorial's owner replaces it.

#include "engine/scene/Component.h"

namespace game {

class TutorialSceneController : public engine::Component {};

} // namespace game
