#pragma once
// The travel-map table: the backgrounds, connectors and castle visuals of
// the scrolling islands map, first row at the bottom.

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

    // The castle background visual of a row's castle slot 0 to 4 (Spot1 to
    // Spot5); the empty text for any other slot.
    static const std::string &GetCastleBgVisualFromIndex(int index, const MapScheme &row);

    // Nothing is derived from the map rows.
    void ApplyData() {}
    void ExportToJson();

    std::vector<const quorvel::RowListField *> RowLists() const override;
    void ImportDataComplete() override { ExportToJson(); }
};

} // namespace game
