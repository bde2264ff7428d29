#pragma once
// The rewarded UI offer table: the simple-mode rewards in order, the level
// multipliers and the smart-mode values per currency. Its lookups belong to
// the rewarded offer.

#include "game/config/quorvel/DataContainerBase.h"
#include "game/config/quorvel/FieldTable.h"

#include <cstdint>
#include <string>
#include <vector>

namespace game {

struct RwUiOfferScheme {
    std::string Currency;
    int32_t Amount = 0;
    std::string Icon;
    std::string Caption;
    int32_t LevelNum = 0;
    float LevelRewardMultCoins = 0.0f;
    float LevelRewardMultRes = 0.0f;
    float LevelRewardMultStatic = 0.0f;
    std::string SRCurrency;
    float SRValue = 0.0f;
    std::string SRIcon;
    std::string SRCaption;
    std::string SRMult;

    static const quorvel::FieldTable<RwUiOfferScheme> &Fields();
};

class RwUiOfferData : public quorvel::DataContainerBase {
public:
    std::vector<RwUiOfferScheme> RwUiOfferTableData;

    std::vector<const quorvel::RowListField *> RowLists() const override;
    void ImportDataComplete() override;
};

} // namespace game
