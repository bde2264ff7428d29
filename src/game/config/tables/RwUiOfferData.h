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

    // "Currency: Wood, Amount: 5, Caption: key, LevelNum: 2".
    std::string ToString() const;

    static const quorvel::FieldTable<RwUiOfferScheme> &Fields();
};

class RwUiOfferData : public quorvel::DataContainerBase {
public:
    std::vector<RwUiOfferScheme> RwUiOfferTableData;

    int32_t DataItemsCount() const { return static_cast<int32_t>(RwUiOfferTableData.size()); }
    // The row at min(index, count - 1), clamped at 0 too; null when empty.
    const RwUiOfferScheme *GetDataByIndex(int32_t index) const;
    // The first row of that level, else the last row; null when empty.
    const RwUiOfferScheme *GetDataByLevel(int32_t level) const;
    // The first row of exactly that smart-mode currency; else logged, null.
    const RwUiOfferScheme *GetDataBySrCurrency(const std::string &currencyId) const;
    // That row's base amount; else logged, 0.
    float GetDefaultCurrencyAmountForSmartMode(const std::string &currencyId) const;

    std::vector<const quorvel::RowListField *> RowLists() const override;
    void ImportDataComplete() override;
};

} // namespace game
