#pragma once
// The special offers table, with the content of the three no-ads offers.

#include "game/config/quorvel/DataContainerBase.h"
#include "game/config/quorvel/FieldTable.h"

#include <string>
#include <vector>

namespace game {

struct ConfigOffersScheme {
    std::string SpecialOffers_ID;
    std::string SpecialOffers_Title;
    std::string SpecialOffersProductId;
    std::string SpecialOffers_ReqBuilding;
    int32_t SpecialOffers_Discount = 0;
    int32_t SpecialOffers_Duration = 0;
    int32_t SpecialOffers_Priority = 0;
    std::string SpecialOffers_ParentID;
    // By convention row 0 holds the no-ads flag and row 1 the ticket count.
    std::string NoAds_Content;
    std::string NoAds_Value;
    std::string NoAds15_Content;
    std::string NoAds15_Value;
    std::string NoAds30_Content;
    std::string NoAds30_Value;

    static const quorvel::FieldTable<ConfigOffersScheme> &Fields();
};

struct OfferKeyValueData {
    bool Noads = false;
    int32_t Tickets = 0;
};

class ConfigOffers : public quorvel::DataContainerBase {
public:
    std::vector<ConfigOffersScheme> ConfigOffersData;

    // The first row of that offer id, or nullptr.
    const ConfigOffersScheme *GetData(const std::string &offerId) const;
    std::string GetProductId(const std::string &offerId) const;
    std::string GetNoAdsReqBuilding(const std::string &offerId) const;
    // The shared record, refilled for "NoAds", "NoAds15" and "NoAds30" and
    // left as the last call made it for any other id.
    const OfferKeyValueData &GetOfferKeyValueData(const std::string &offerId);

    std::vector<const quorvel::RowListField *> RowLists() const override;
    void ExportToJson();
    void ImportDataComplete() override;

private:
    OfferKeyValueData _offerKeyValueData;
};

} // namespace game
