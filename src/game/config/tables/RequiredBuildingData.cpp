/*
 * Names and prints a building requirement even when its building is absent.
 */
#include "game/config/tables/RequiredBuildingData.h"

#include "game/config/tables/BuildingData.h"

#include "engine/kernel/Log.h"

namespace game {

RequiredBuildingData::RequiredBuildingData(const BuildingData *building, int32_t level)
    : Building(building), Level(level) {}

std::string RequiredBuildingData::BuildingId() const {
    // The JSON id wins over the building's own, so a requirement whose id matched no definition
    // can still be named in logs.
    if (!_id.empty())
        return _id;
    if (Building != nullptr)
        return Building->Id();
    return {};
}

std::string RequiredBuildingData::ToString() const {
    return engine::Log::Format("{0}: {1}, {2}: {3}", "BuildingId", BuildingId(), "Level", Level);
}

} // namespace game
