#pragma once
// The mission chain of the main level, as other services observe it.

#include "game/config/currencies/CurrencyAmount.h"

#include "engine/reactive/Observable.h"

#include <cstdint>
#include <vector>

namespace game {

class Mission;
struct MissionData;

class IMissionsController {
public:
    virtual ~IMissionsController() = default;

    // The mission last started, or null.
    virtual Mission *CurrentMission() const { return nullptr; }
    // Each mission started as new.
    virtual engine::Observable<Mission *> OnCurrentMissionChange() const { return {}; }
    // Each mission as it ends, with success or error.
    virtual engine::Observable<Mission *> OnCurrentMissionComplete() const { return {}; }
    // Developer console only: jumps to the row at `index`.
    virtual void SetNewMissionIndexDebug(int32_t index) { (void)index; }
    // The row count minus 1.
    virtual int32_t GetMaxMissionIndex() const { return -1; }
    // A row's reward when its currency is known and its value above 0.
    virtual bool TryGetMissionReward(const MissionData &, CurrencyAmountPtr &reward) const {
        reward = nullptr;
        return false;
    }
    // The row at `missionIndex` when the list has one.
    virtual bool HasMissionData(const std::vector<MissionData> &, int32_t, const MissionData *&missionData) const {
        missionData = nullptr;
        return false;
    }
};

} // namespace game
