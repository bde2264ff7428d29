#include "game/config/tables/RwUiOfferData.h"

#include "game/config/quorvel/RowList.h"
#include "game/config/tables/ConfigExport.h"
#include "game/config/tables/GameConfig.h"

#include "engine/kernel/Log.h"

namespace game {

const quorvel::FieldTable<RwUiOfferScheme> &RwUiOfferScheme::Fields() {
    using S = RwUiOfferScheme;
    static const auto table = quorvel::FieldTable<S>("RwUiOfferScheme")
                                  .Text("Currency", &S::Currency)
                                  .Int("Amount", &S::Amount)
                                  .Text("Icon", &S::Icon)
                                  .Text("Caption", &S::Caption)
                                  .Int("LevelNum", &S::LevelNum)
                                  .Float("LevelRewardMultCoins", &S::LevelRewardMultCoins)
                                  .Float("LevelRewardMultRes", &S::LevelRewardMultRes)
                                  .Float("LevelRewardMultStatic", &S::LevelRewardMultStatic)
                                  .Text("SRCurrency", &S::SRCurrency)
                                  .Float("SRValue", &S::SRValue)
                                  .Text("SRIcon", &S::SRIcon)
                                  .Text("SRCaption", &S::SRCaption)
                                  .Text("SRMult", &S::SRMult);
    return table;
}

std::vector<const quorvel::RowListField *> RwUiOfferData::RowLists() const {
    static const quorvel::RowList<RwUiOfferData, RwUiOfferScheme> rows(
        "RwUiOfferTableData", "0", &RwUiOfferData::RwUiOfferTableData, RwUiOfferScheme::Fields());
    return {&rows};
}

void RwUiOfferData::ImportDataComplete() {
    ConfigExport::GetExportData(RwUiOfferTableData, GameConfig::PathJsonRwUiOfferData, true);
    engine::Log::Info("RwUiOfferData", "Import RwUiOfferData data complete, save to json");
}

} // namespace game
