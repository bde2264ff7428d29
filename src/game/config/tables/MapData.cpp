/*
 * Describes the map rows to the table loader, picks the castle visual of a slot from its column
 * and writes the rows to JSON. The row list is the only state, so an import goes straight to the
 * export with nothing to rebuild.
 */
#include "game/config/tables/MapData.h"

#include "game/config/quorvel/RowList.h"
#include "game/config/tables/ConfigExport.h"
#include "game/config/tables/GameConfig.h"

#include "engine/kernel/Log.h"

namespace game {

const quorvel::FieldTable<MapScheme> &MapScheme::Fields() {
    using S = MapScheme;
    static const auto table = quorvel::FieldTable<S>("MapScheme")
                                  .Int("LandId", &S::LandId)
                                  .Text("Background", &S::Background)
                                  .Text("Connector", &S::Connector)
                                  .Text("Spot1", &S::Spot1)
                                  .Text("Spot2", &S::Spot2)
                                  .Text("Spot3", &S::Spot3)
                                  .Text("Spot4", &S::Spot4)
                                  .Text("Spot5", &S::Spot5);
    return table;
}

std::vector<const quorvel::RowListField *> MapData::RowLists() const {
    // Static because only its address is returned, and that must stay good after the call.
    static const quorvel::RowList<MapData, MapScheme> rows("TableData", "0", &MapData::TableData, MapScheme::Fields());
    return {&rows};
}

const std::string &MapData::GetCastleBgVisualFromIndex(int index, const MapScheme &row) {
    // The function returns a reference, so the fallback needs static storage; a plain local would
    // be gone on return.
    static const std::string kNone;
    // The result refers into the row passed in and lives no longer than that row, so copy the text
    // if the table may change.
    switch (index) {
    case 0:
        return row.Spot1;
    case 1:
        return row.Spot2;
    case 2:
        return row.Spot3;
    case 3:
        return row.Spot4;
    case 4:
        return row.Spot5;
    default:
        return kNone;
    }
}

void MapData::ExportToJson() {
    ConfigExport::GetExportData(TableData, GameConfig::PathJsonMapData, true);
    engine::Log::Info("MapData", "Import MapData data complete, save to json");
}

} // namespace game
