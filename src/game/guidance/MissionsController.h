#pragma once
// Placeholder: the mission chain of the main level. Its owner replaces it.

#include "engine/di/Hooks.h"
#include "game/guidance/IMissionsController.h"

namespace game {

class MissionsController final : public IMissionsController, public engine::IInitializable, public engine::IDisposable {
public:
    void Initialize() override {}
    void Dispose() override {}
};

} // namespace game
