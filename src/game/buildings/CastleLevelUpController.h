#pragma once
// Placeholder: castle level-ups from player level-ups. Its owner replaces it.

#include "engine/di/Hooks.h"
#include "game/core/scenes/ISetLoadedData.h"

#include <memory>

namespace game {

struct GameDataVo;

class CastleLevelUpController final : public ISetLoadedData, public engine::IInitializable, public engine::IDisposable {
public:
    void SetLoadedData(const std::shared_ptr<GameDataVo> &, bool) override {}
    void Initialize() override {}
    void Dispose() override {}
};

} // namespace game
