#pragma once
// Settings of purchases and the no-ads popup, with the shop rows.

#include "game/config/quorvel/DataContainerBase.h"
#include "game/config/quorvel/FieldTable.h"
#include "game/config/tables/ConfigScheme.h"

#include <string>
#include <vector>

namespace game {

enum class ETableTextOrigin;

// A row carries a settings pair, a shop item, or both.
struct ConfigIAPScheme {
    std::string Key;
    std::string Value;
    std::string ShopItem;
    std::string ShopItemTitle;
    std::string ShopItemIcon;
    std::string ShopItemCurrency;
    int32_t ShopItemAmount = 0;
    std::string ShopItemProductId;

    static const quorvel::FieldTable<ConfigIAPScheme> &Fields();
};

class ConfigIAP : public quorvel::DataContainerBase {
public:
    std::vector<ConfigIAPScheme> ConfigIAPTableData;

    bool NoAdsEnabled() const { return noads_enabled; }
    float NoAdsDelayShow() const { return noads_delay_show; }
    bool NoAdsRepeatPopupGameStartEnable() const { return noads_repeat_popup_gamestart_enable; }
    bool NoAdsRepeatPopupIntersEnable() const { return noads_repeat_popup_inters_enable; }
    int32_t NoAdsRepeatPopupCooldown() const { return noads_repeat_popup_cooldown; }
    float NoAdsRepeatPopupGameStartDelayShow() const { return noads_repeat_popup_gamestart_delay_show; }
    float NoAdsRepeatPopupIntersDelayShow() const { return noads_repeat_popup_inters_delay_show; }
    bool ShopEnabled() const { return shop_enabled; }

    // The first row selling `productId`, or nullptr.
    const ConfigIAPScheme *GetShopItemByProductId(const std::string &productId) const;

    std::vector<const quorvel::RowListField *> RowLists() const override;
    static const quorvel::FieldTable<ConfigIAP> &Settings();

    // The pairs of rows whose Key and Value are both set, in row order.
    static std::vector<ConfigScheme> GetConfigScheme(const std::vector<ConfigIAPScheme> &rows);
    // The key/value pairs of ConfigIAPTableData applied to this record.
    void ApplyData();
    void ApplyData(ETableTextOrigin origin);
    void ExportToJson();
    void ImportDataComplete() override;

private:
    bool noads_enabled = false;
    float noads_delay_show = 0.0f;
    bool noads_repeat_popup_gamestart_enable = false;
    bool noads_repeat_popup_inters_enable = false;
    int32_t noads_repeat_popup_cooldown = 0;
    float noads_repeat_popup_gamestart_delay_show = 0.0f;
    float noads_repeat_popup_inters_delay_show = 0.0f;
    bool shop_enabled = false;
};

} // namespace game
