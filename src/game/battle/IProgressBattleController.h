#pragma once
// How far the player has got in a travel battle, in stars, and what the
// battle has earned so far.

#include "game/config/currencies/CurrencyAmount.h"

#include "engine/reactive/Observable.h"

#include <cstdint>
#include <vector>

namespace game {

class IProgressBattleController {
public:
    virtual ~IProgressBattleController() = default;

    // The progress in percent after every change.
    virtual engine::Observable<float> OnUpdateProgress() const = 0;
    // The star count whenever it rises.
    virtual engine::Observable<int32_t> OnUpdateStarsCount() const = 0;
    // Percent.
    virtual float GetCurrentProgress() const = 0;
    virtual int32_t GetCurrentStarsCount() const = 0;
    // The gains of the battle, in order of first gain. Both lists are the
    // controller's own and are refilled by the next call of the same query.
    virtual const std::vector<CurrencyAmountPtr> &GetCollectedResources() = 0;
    // The island's reward merged with the gains.
    virtual const std::vector<CurrencyAmountPtr> &GetCollectedResourcesWithReward() = 0;
    // The island's reward for the stars of the current progress.
    virtual std::vector<CurrencyAmountPtr> GetRewardFromLevel() = 0;
    // Ends the tally for the rest of the level.
    virtual void StopCollectResource() = 0;
};

} // namespace game
