#pragma once
// One building that must stand, at least at a level, before another can be
// unlocked, built or upgraded. The building may be absent: a requirement read
// from JSON on an id that names no definition keeps its place in the list.

#include <cstdint>
#include <string>

namespace game {

class BuildingData;

class RequiredBuildingData {
public:
    // The only constructor; the id read from JSON starts empty.
    RequiredBuildingData(const BuildingData *building, int32_t level);

    // The id read from JSON when there is one, else the building's id, else "".
    std::string BuildingId() const;
    void SetBuildingId(std::string id) { _id = std::move(id); }

    // "BuildingId: Castle, Level: 2".
    std::string ToString() const;

    const BuildingData *Building = nullptr; // every reader checks it: it may be absent
    int32_t Level = 0;

private:
    std::string _id; // as read from a JSON text; never stored with the asset
};

} // namespace game
