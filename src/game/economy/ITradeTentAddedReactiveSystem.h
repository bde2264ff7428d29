#pragma once
// Placeholder: what the buildings service asks of the trade-tent system. Its
// owner fills it in.

#include "game/core/save/LevelVo.h"

namespace game {

class GameEntity;

class ITradeTentAddedReactiveSystem {
public:
    virtual ~ITradeTentAddedReactiveSystem() = default;

    // Restores the tent's saved fill per currency.
    virtual void SetAccumulatedProgressAmount(GameEntity &entity, const CurrencyAmountsTable &accumulated) = 0;
};

} // namespace game
