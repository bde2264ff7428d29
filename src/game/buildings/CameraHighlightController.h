#pragma once
// Placeholder: the queue of camera fly-outs to unlocked zones and upgrades. Its owner replaces it.

#include "engine/di/Hooks.h"
#include "game/buildings/ICameraHighlightController.h"

namespace game {

class CameraHighlightController final : public ICameraHighlightController,
                                        public engine::IInitializable,
                                        public engine::IDisposable {
public:
    void Initialize() override {}
    void Dispose() override {}
};

} // namespace game
