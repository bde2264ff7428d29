#pragma once
// Placeholder: the battle flow. Its owner replaces it.

#include "engine/di/Hooks.h"
#include "game/battle/IBattleController.h"

namespace game {

class BattleController final : public IBattleController, public engine::IInitializable, public engine::IDisposable {
public:
    bool IsBattleWinInTravel() const override { return false; }
    void Initialize() override {}
    void Dispose() override {}
};

} // namespace game
