#pragma once
// Placeholder: ends the battle when the enemy's main castle falls. Its owner replaces it.

#include "engine/di/Hooks.h"

namespace game {

class CastleMainDestroyController final : public engine::IInitializable, public engine::IDisposable {
public:
    void Initialize() override {}
    void Dispose() override {}
};

} // namespace game
