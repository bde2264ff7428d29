#pragma once
// Placeholder: travel-level progress and stars. Its owner replaces it.

#include "engine/di/Hooks.h"
#include "game/battle/IProgressBattleController.h"

namespace game {

class ProgressBattleController final : public IProgressBattleController,
                                       public engine::IInitializable,
                                       public engine::IDisposable {
public:
    void Initialize() override {}
    void Dispose() override {}
};

} // namespace game
