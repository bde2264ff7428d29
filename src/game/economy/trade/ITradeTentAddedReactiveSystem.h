#pragma once
// What the buildings service, the customers and the transporter bots ask of
// the trade-tent system.

#include "game/core/save/LevelVo.h"
#include "game/economy/production/EventDataLootAnimationFlyComplete.h"

#include "engine/reactive/Observable.h"

#include <cstdint>
#include <string>

namespace game {

class CharacterView;
class GameEntity;
class OcTradeTent;

class ITradeTentAddedReactiveSystem {
public:
    virtual ~ITradeTentAddedReactiveSystem() = default;

    // One event per piece delivered into a tent, by the leader or a carrier.
    virtual engine::Observable<EventDataLootAnimationFlyComplete> OnSpendGradualResources() const = 0;
    // Restores the tent's saved fill per currency (clamped to the capacities).
    virtual void SetAccumulatedProgressAmount(GameEntity &entity, const CurrencyAmountsTable &accumulated) = 0;
    // Stores one fill value (the fill itself) and asks for a save.
    virtual void SaveAccumulatedProgressAmount(GameEntity &entity, int32_t amount, const std::string &currencyId) = 0;
    // Unloads what the carrier holds and the tent has room for.
    virtual void DropInTradeTentFromCharacterStack(OcTradeTent &tent, CharacterView &carrier) = 0;
};

} // namespace game
