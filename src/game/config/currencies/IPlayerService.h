#pragma once
// The player's level, which follows the balance of the experience currency
// through the cumulative table of the levels configuration.

#include "game/config/currencies/IPlayer.h"
#include "game/config/currencies/OnXpUpdateData.h"

#include "engine/reactive/Observable.h"

#include <cstdint>

namespace game {

class IPlayerService {
public:
    virtual ~IPlayerService() = default;

    virtual IPlayer &Player() const = 0;
    // After every change of experience, and per experience currency when the save is applied.
    virtual engine::Observable<OnXpUpdateData> OnXpUpdate() const = 0;
    // One level per event, in rising order.
    virtual engine::Observable<int32_t> OnLevelUp() const = 0;
    // The level the current experience reaches, searched from the current
    // level up; `nextLevelBound` is the experience that level spans.
    virtual int32_t GetLevelByXp(int32_t &nextLevelBound) const = 0;
    // Experience earned inside the current level.
    virtual int32_t GetDifferenceXp() const = 0;
};

} // namespace game
