/*
 * Serves two kinds of data from one table: settings pairs, which end up in this object's own
 * fields, and shop items, which are looked up by product id. GetConfigScheme picks the pairs out
 * of the rows and GameConfig::ConfigSchemeApplyData applies them. Shop lookups read the rows
 * directly and need no apply step. An import applies the pairs, then exports the rows.
 */
#include "game/config/tables/ConfigIAP.h"

#include "game/config/quorvel/RowList.h"
#include "game/config/tables/ConfigExport.h"
#include "game/config/tables/GameConfig.h"

#include "engine/kernel/Log.h"

namespace game {

const quorvel::FieldTable<ConfigIAPScheme> &ConfigIAPScheme::Fields() {
    static const auto table = quorvel::FieldTable<ConfigIAPScheme>("ConfigIAPScheme")
                                  .Text("Key", &ConfigIAPScheme::Key)
                                  .Text("Value", &ConfigIAPScheme::Value)
                                  .Text("ShopItem", &ConfigIAPScheme::ShopItem)
                                  .Text("ShopItemTitle", &ConfigIAPScheme::ShopItemTitle)
                                  .Text("ShopItemIcon", &ConfigIAPScheme::ShopItemIcon)
                                  .Text("ShopItemCurrency", &ConfigIAPScheme::ShopItemCurrency)
                                  .Int("ShopItemAmount", &ConfigIAPScheme::ShopItemAmount)
                                  .Text("ShopItemProductId", &ConfigIAPScheme::ShopItemProductId);
    return table;
}

const ConfigIAPScheme *ConfigIAP::GetShopItemByProductId(const std::string &productId) const {
    for (const auto &row : ConfigIAPTableData) {
        // An empty productId matches the first row without a product, such as one that holds only
        // a settings pair. The result points into the table and lasts only until the rows change.
        if (row.ShopItemProductId == productId)
            return &row;
    }
    return nullptr;
}

std::vector<const quorvel::RowListField *> ConfigIAP::RowLists() const {
    static const quorvel::RowList<ConfigIAP, ConfigIAPScheme> rows(
        "ConfigIAPTableData", "1871253302", &ConfigIAP::ConfigIAPTableData, ConfigIAPScheme::Fields());
    return {&rows};
}

std::vector<ConfigScheme> ConfigIAP::GetConfigScheme(const std::vector<ConfigIAPScheme> &rows) {
    std::vector<ConfigScheme> pairs;
    for (const ConfigIAPScheme &row : rows) {
        // A row with Key "shop_enabled" and an empty Value adds no pair. A key repeated in two
        // complete rows gives two pairs, in table order.
        if (!row.Key.empty() && !row.Value.empty())
            pairs.push_back({row.Key, row.Value});
    }
    return pairs;
}

void ConfigIAP::ApplyData() {
    // Without a stated origin the rows count as local ones.
    ApplyData(ETableTextOrigin::Local);
}

void ConfigIAP::ApplyData(ETableTextOrigin origin) {
    GameConfig::ConfigSchemeApplyData(*this, GetConfigScheme(ConfigIAPTableData), origin);
}

void ConfigIAP::ExportToJson() {
    // Writes the full rows, shop items included, and not the settings fields.
    ConfigExport::GetExportData(ConfigIAPTableData, GameConfig::PathJsonIapData, true);
}

void ConfigIAP::ImportDataComplete() {
    ApplyData();
    ExportToJson();
    engine::Log::Info("ConfigIAP", "Import ConfigIAP data complete, save to json");
}

const quorvel::FieldTable<ConfigIAP> &ConfigIAP::Settings() {
    // Built inside a member function because the fields it points to are private.
    static const auto table =
        quorvel::FieldTable<ConfigIAP>("ConfigIAP")
            .Bool("noads_enabled", &ConfigIAP::noads_enabled)
            .Float("noads_delay_show", &ConfigIAP::noads_delay_show)
            .Bool("noads_repeat_popup_gamestart_enable", &ConfigIAP::noads_repeat_popup_gamestart_enable)
            .Bool("noads_repeat_popup_inters_enable", &ConfigIAP::noads_repeat_popup_inters_enable)
            .Int("noads_repeat_popup_cooldown", &ConfigIAP::noads_repeat_popup_cooldown)
            .Float("noads_repeat_popup_gamestart_delay_show", &ConfigIAP::noads_repeat_popup_gamestart_delay_show)
            .Float("noads_repeat_popup_inters_delay_show", &ConfigIAP::noads_repeat_popup_inters_delay_show)
            .Bool("shop_enabled", &ConfigIAP::shop_enabled);
    return table;
}

} // namespace game
