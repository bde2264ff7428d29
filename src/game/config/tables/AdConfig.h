#pragma once
// Settings of advertisements and rewarded offers, with the rows of the ads
// table.

#include "game/config/currencies/CurrencyAmount.h"
#include "game/config/quorvel/DataContainerBase.h"
#include "game/config/tables/ConfigScheme.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace game {

class AdConfig : public quorvel::DataContainerBase {
public:
    std::vector<ConfigScheme> AdConfigTableData;

    float AdEventDelayTime() const { return adEventDelayTime; }
    float AdEventInactivityTime() const { return adEventInactivityTime; }
    float DelayInterstitialShow() const { return delayInterstitialShow; }
    float DelayRewardShow() const { return delayRewardShow; }
    const CurrencyAmountPtr &RewardMarketAddGold() const { return rewardMarketAddGold; }
    const CurrencyAmountPtr &RewardSquadAddGold() const { return rewardSquadAddGold; }
    const CurrencyAmountPtr &RewardUpgradesAddGold() const { return rewardUpgradesAddGold; }
    const CurrencyAmountPtr &RewardUpgradesUnitAddGold() const { return rewardUpgradesUnitAddGold; }
    int32_t RwChestCooldownTime() const { return rw_chest_cooldown_time; }
    int32_t RwChestDisappearTime() const { return rw_chest_disappear_time; }
    bool RwUiOfferEnabled() const { return rw_ui_offer_enabled; }
    int32_t RwUiOfferCooldownTime() const { return rw_ui_offer_cooldown_time; }
    int32_t RwUiOfferDisappearTime() const { return rw_ui_offer_disappear_time; }
    const std::string &RwUiOfferRequiredBuilding() const { return rw_ui_offer_required_building; }
    bool RwUiOfferSmartModeEnabled() const { return rw_ui_offer_smart_mode_enabled; }
    const std::string &RwUiOfferSmartModeDefaultCurrency() const { return rw_ui_offer_smart_mode_default_currency; }
    int32_t UnitUpgradeRwLevelMax() const { return unitupgrade_rw_level_max; }

    std::vector<const quorvel::RowListField *> RowLists() const override;
    void ExportToJson();
    // Drops rows without a key, applies the rows to itself and exports them.
    void ImportDataComplete() override;
    // The settings of simple kinds, by field name (the key/value rows).
    static const quorvel::FieldTable<AdConfig> &Settings();
    // Each of the four ad timings that is negative or not finite is logged
    // with its key and takes its default.
    void ResetInvalidTimings();

    // The asset's own JSON object: simple settings by name, and the rewards
    // as {"Id", "Amount"}, resolved through `resolve`. All or nothing.
    bool ReadJson(std::string_view text, std::string_view file,
                  const std::function<CurrencyAmountPtr(const std::string &, int32_t)> &resolve,
                  std::vector<std::string> &errors);

private:
    float adEventDelayTime = 120.0f;
    float adEventInactivityTime = 90.0f;
    float delayInterstitialShow = 1.0f;
    float delayRewardShow = 1.0f;
    CurrencyAmountPtr rewardMarketAddGold;
    CurrencyAmountPtr rewardSquadAddGold;
    CurrencyAmountPtr rewardUpgradesAddGold;
    CurrencyAmountPtr rewardUpgradesUnitAddGold;
    int32_t rw_chest_cooldown_time = 0;
    int32_t rw_chest_disappear_time = 0;
    bool rw_ui_offer_enabled = false;
    int32_t rw_ui_offer_cooldown_time = 0;
    int32_t rw_ui_offer_disappear_time = 0;
    std::string rw_ui_offer_required_building;
    bool rw_ui_offer_smart_mode_enabled = false;
    std::string rw_ui_offer_smart_mode_default_currency;
    int32_t unitupgrade_rw_level_max = 0;
};

} // namespace game
