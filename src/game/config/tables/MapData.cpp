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
    static const quorvel::RowList<MapData, MapScheme> rows("TableData", "0", &MapData::TableData, MapScheme::Fields());
    return {&rows};
}

void MapData::ExportToJson() {
    ConfigExport::GetExportData(TableData, GameConfig::PathJsonMapData, true);
    engine::Log::Info("MapData", "Import MapData data complete, save to json");
}

} // namespace game
