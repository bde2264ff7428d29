#pragma once
// Placeholder: the joystick input service. Its owner replaces it.

#include "engine/di/Hooks.h"
#include "game/buildings/IInputProvider.h"

namespace game {

class InputProvider final : public IInputProvider,
                            public engine::IInitializable,
                            public engine::ITickable,
                            public engine::IDisposable {
public:
    void ShowInput(bool) override {}
    void Initialize() override {}
    void Tick() override {}
    void Dispose() override {}
};

} // namespace game
