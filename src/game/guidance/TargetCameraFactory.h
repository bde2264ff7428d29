#pragma once
// Placeholder: creates the camera target from its template. Its owner replaces it.

#include "game/guidance/ITargetCameraFactory.h"

namespace game {

class TargetCameraFactory final : public ITargetCameraFactory {
public:
    TargetCameraView *Create() override { return nullptr; }
};

} // namespace game
