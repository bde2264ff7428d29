/*
 * Answers queries about special offers straight from the table rows, so an import has nothing to
 * apply and only exports them. GetProductId and GetNoAdsReqBuilding find their row by offer id
 * through GetData. GetOfferKeyValueData works the other way round: the id selects a column and the
 * values sit in fixed rows, so the order of the first two rows matters.
 */
#include "game/config/tables/ConfigOffers.h"

#include "game/config/quorvel/RowList.h"
#include "game/config/quorvel/Utilities.h"
#include "game/config/tables/ConfigExport.h"
#include "game/config/tables/GameConfig.h"

#include "engine/kernel/Log.h"

namespace game {

const quorvel::FieldTable<ConfigOffersScheme> &ConfigOffersScheme::Fields() {
    using S = ConfigOffersScheme;
    static const auto table = quorvel::FieldTable<S>("ConfigOffersScheme")
                                  .Text("SpecialOffers_ID", &S::SpecialOffers_ID)
                                  .Text("SpecialOffers_Title", &S::SpecialOffers_Title)
                                  .Text("SpecialOffersProductId", &S::SpecialOffersProductId)
                                  .Text("SpecialOffers_ReqBuilding", &S::SpecialOffers_ReqBuilding)
                                  .Int("SpecialOffers_Discount", &S::SpecialOffers_Discount)
                                  .Int("SpecialOffers_Duration", &S::SpecialOffers_Duration)
                                  .Int("SpecialOffers_Priority", &S::SpecialOffers_Priority)
                                  .Text("SpecialOffers_ParentID", &S::SpecialOffers_ParentID)
                                  .Text("NoAds_Content", &S::NoAds_Content)
                                  .Text("NoAds_Value", &S::NoAds_Value)
                                  .Text("NoAds15_Content", &S::NoAds15_Content)
                                  .Text("NoAds15_Value", &S::NoAds15_Value)
                                  .Text("NoAds30_Content", &S::NoAds30_Content)
                                  .Text("NoAds30_Value", &S::NoAds30_Value);
    return table;
}

// Ids are compared exactly and the first match wins. The result points into ConfigOffersData and
// lasts only until the rows change.
const ConfigOffersScheme *ConfigOffers::GetData(const std::string &offerId) const {
    for (const auto &row : ConfigOffersData) {
        if (row.SpecialOffers_ID == offerId)
            return &row;
    }
    return nullptr;
}

std::string ConfigOffers::GetProductId(const std::string &offerId) const {
    const ConfigOffersScheme *row = GetData(offerId);
    // An unknown offer and a blank product cell both give an empty string; a caller that must tell
    // them apart needs GetData.
    return row != nullptr ? row->SpecialOffersProductId : std::string();
}

std::string ConfigOffers::GetNoAdsReqBuilding(const std::string &offerId) const {
    const ConfigOffersScheme *row = GetData(offerId);
    return row != nullptr ? row->SpecialOffers_ReqBuilding : std::string();
}

// The result refers to one object that is reused between calls, so a caller that compares two
// offers must copy the first before asking for the second.
const OfferKeyValueData &ConfigOffers::GetOfferKeyValueData(const std::string &offerId) {
    // Holds the column chosen by the id, so the reading code below is the same for the three
    // offers. A further offer of this kind needs its own column and a branch here.
    std::string ConfigOffersScheme::*column = nullptr;
    if (offerId == "NoAds")
        column = &ConfigOffersScheme::NoAds_Value;
    else if (offerId == "NoAds15")
        column = &ConfigOffersScheme::NoAds15_Value;
    else if (offerId == "NoAds30")
        column = &ConfigOffersScheme::NoAds30_Value;
    if (column == nullptr)
        return _offerKeyValueData;
    // Row 0 holds the flag and row 1 the tickets; a short table reads as none.
    if (ConfigOffersData.size() < 2) {
        engine::Log::Error("ConfigOffers", "GetOfferKeyValueData " + offerId + ": the offers table has " +
                                               std::to_string(ConfigOffersData.size()) + " rows, 2 needed");
    }
    // Each size check guards the index after it, since a short table is logged but still read.
    // With one row the flag comes from row 0 and Tickets is 0; with no rows the result is false
    // and 0.
    _offerKeyValueData.Noads = !ConfigOffersData.empty() && quorvel::Utilities::ParseBool(ConfigOffersData[0].*column);
    _offerKeyValueData.Tickets =
        ConfigOffersData.size() > 1 ? quorvel::Utilities::ParseInt(ConfigOffersData[1].*column) : 0;
    return _offerKeyValueData;
}

void ConfigOffers::ExportToJson() {
    ConfigExport::GetExportData(ConfigOffersData, GameConfig::PathJsonOffersData, true);
}

void ConfigOffers::ImportDataComplete() {
    ExportToJson();
    engine::Log::Info("ConfigOffers", "Import ConfigOffers data complete, save to json");
}

std::vector<const quorvel::RowListField *> ConfigOffers::RowLists() const {
    static const quorvel::RowList<ConfigOffers, ConfigOffersScheme> rows(
        "ConfigOffersData", "733592139", &ConfigOffers::ConfigOffersData, ConfigOffersScheme::Fields());
    return {&rows};
}

} // namespace game
