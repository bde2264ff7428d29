#pragma once
// Placeholder: the ballista level from its experience currency. Its owner replaces it.

#include "engine/di/Hooks.h"
#include "game/battle/IBallistaService.h"
#include "game/core/scenes/ISetLoadedData.h"

#include <memory>

namespace game {

struct GameDataVo;

class BallistaService final : public IBallistaService,
                              public ISetLoadedData,
                              public engine::IInitializable,
                              public engine::IDisposable {
public:
    void SetLoadedData(const std::shared_ptr<GameDataVo> &, bool) override {}
    void Initialize() override {}
    void Dispose() override {}
};

} // namespace game
