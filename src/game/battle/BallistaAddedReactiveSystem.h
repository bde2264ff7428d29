#pragma once
// Placeholder: the reactive system of ballista zones. Its owner replaces it.

#include "game/battle/IBallistaAddedReactiveSystem.h"
#include "game/core/scenes/ISetLoadedData.h"

#include "engine/ecs/Systems.h"

#include <memory>

namespace game {

struct GameDataVo;

class BallistaAddedReactiveSystem final : public engine::IReactiveSystem,
                                          public IBallistaAddedReactiveSystem,
                                          public ISetLoadedData {
public:
    void Activate() override {}
    void Deactivate() override {}
    void Clear() override {}
    void Execute() override {}
    void SetLoadedData(const std::shared_ptr<GameDataVo> &, bool) override {}
};

} // namespace game
