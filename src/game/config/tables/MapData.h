#pragma once
// The travel-map table: the backgrounds, connectors and castle visuals of
// the scrolling islands map, first row at the bottom. Its lookups belong to
// the islands map.

#include "game/config/quorvel/DataContainerBase.h"
#include "game/config/quorvel/FieldTable.h"

#include <cstdint>
#include <string>
#include <vector>

namespace game {

struct MapScheme {
    int32_t LandId = 0;
    std::string Background;
    std::string Connector;
    std::string Spot1;
    std::string Spot2;
    std::string Spot3;
    std::string Spot4;
    std::string Spot5;

    static const quorvel::FieldTable<MapScheme> &Fields();
};

class MapData : public quorvel::DataContainerBase {
public:
    std::vector<MapScheme> TableData;

    // Nothing is derived from the map rows.
    void ApplyData() {}
    void ExportToJson();

    std::vector<const quorvel::RowListField *> RowLists() const override;
    void ImportDataComplete() override { ExportToJson(); }
};

} // namespace game
