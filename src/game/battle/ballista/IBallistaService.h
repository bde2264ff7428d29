#pragma once
// The player's ballista level, which follows from the ballista-experience
// currency, and whether a ballista may be activated now.

#include "game/config/currencies/OnXpUpdateData.h"

#include "engine/reactive/Observable.h"

#include <cstdint>

namespace game {

class GameEntity;

class IBallistaService {
public:
    virtual ~IBallistaService() = default;

    virtual int32_t BallistaLevel() const = 0;
    virtual int32_t BallistaXpValue() const = 0;
    virtual engine::Observable<OnXpUpdateData> OnXpUpdate() const = 0;
    // The new level after each single-level step.
    virtual engine::Observable<int32_t> OnLevelUp() const = 0;

    // The level the current experience reaches and the requirement of the
    // level after it.
    virtual int32_t GetLevelByXp(int32_t &nextLevelBound) const = 0;
    // Experience gathered inside the current level.
    virtual int32_t GetDifferenceXp() const = 0;
    // Back to level 0 and no experience.
    virtual void Reset() = 0;
    // Off cooldown, or paid by a ticket or a rewarded ad.
    virtual bool CanActivateBallista(GameEntity &entity) const = 0;
};

} // namespace game
