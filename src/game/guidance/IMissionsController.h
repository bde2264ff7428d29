#pragma once
// Placeholder: the mission chain of the main level. Its owner replaces it.

#include "engine/reactive/Observable.h"

#include <cstdint>
#include <vector>

namespace game {

class Mission;
struct MissionData;

class IMissionsController {
public:
    virtual ~IMissionsController() = default;

    virtual engine::Observable<Mission *> OnCurrentMissionChange() const { return {}; }
    virtual engine::Observable<Mission *> OnCurrentMissionComplete() const { return {}; }
    // The developer console's jump to another mission of the chain.
    virtual void SetNewMissionIndexDebug(int32_t) {}
    virtual int32_t GetMaxMissionIndex() const { return 0; }
    // The row at `missionIndex` when the list has one.
    virtual bool HasMissionData(const std::vector<MissionData> &, int32_t, const MissionData *&missionData) const {
        missionData = nullptr;
        return false;
    }
};

} // namespace game
