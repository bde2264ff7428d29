/*
 * Implements the system, trade-tent and loaded-data interfaces with empty overrides, so it can be
 * held and called through each of them without changing any state.
 */
#pragma once
// Placeholder: the reactive system of trade tents. Its owner replaces it.

#include "game/core/scenes/ISetLoadedData.h"
#include "game/economy/ITradeTentAddedReactiveSystem.h"

#include "engine/ecs/Systems.h"

#include <memory>

namespace game {

// Used only inside a shared_ptr reference, so a forward declaration is enough.
struct GameDataVo;

class TradeTentAddedReactiveSystem final : public engine::IReactiveSystem,
                                           public ITradeTentAddedReactiveSystem,
                                           public ISetLoadedData {
public:
    void SetAccumulatedProgressAmount(GameEntity &, const CurrencyAmountsTable &) override {}
    void Activate() override {}
    void Deactivate() override {}
    void Clear() override {}
    void Execute() override {}
    void SetLoadedData(const std::shared_ptr<GameDataVo> &, bool) override {}
};

} // namespace game
