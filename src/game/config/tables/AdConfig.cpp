/*
 * Fills the ad settings from two sources, key/value rows and the asset's own JSON object. A row
 * import cleans the rows, applies them to this object and then exports them. ReadJson instead
 * works on a copy: simple settings go through the Settings() table, the four gold rewards are read
 * by hand, and the copy replaces this object only when the whole text is good. The timing check
 * comes after that replacement.
 */
#include "game/config/tables/AdConfig.h"

#include "game/config/quorvel/RowList.h"
#include "game/config/tables/ConfigExport.h"
#include "game/config/tables/GameConfig.h"
#include "game/config/tables/SettingsJson.h"

#include "engine/kernel/Log.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <utility>

namespace game {

const quorvel::FieldTable<ConfigScheme> &ConfigScheme::Fields() {
    static const auto table = quorvel::FieldTable<ConfigScheme>("ConfigScheme")
                                  .Text("Key", &ConfigScheme::Key)
                                  .Text("Value", &ConfigScheme::Value);
    return table;
}

std::vector<const quorvel::RowListField *> AdConfig::RowLists() const {
    // Static, because the returned list holds a pointer to it that must stay valid after the call.
    static const quorvel::RowList<AdConfig, ConfigScheme> rows("AdConfigTableData", "1205963870",
                                                               &AdConfig::AdConfigTableData, ConfigScheme::Fields());
    return {&rows};
}

void AdConfig::ExportToJson() {
    ConfigExport::GetExportData(AdConfigTableData, GameConfig::PathJsonAdsData, true);
}

// The export comes last so that the written file holds the cleaned rows and not the raw import.
void AdConfig::ImportDataComplete() {
    GameConfig::ConfigSchemeClearEmptyData(AdConfigTableData);
    GameConfig::ConfigSchemeApplyData(*this, AdConfigTableData);
    ExportToJson();
    engine::Log::Info("AdConfig", "Import AdConfig data complete, save to json");
}

// Built once, on the first call. The four rewards are absent because they hold amounts that must
// be resolved from a currency id, which ReadJson does itself.
const quorvel::FieldTable<AdConfig> &AdConfig::Settings() {
    static const auto table =
        quorvel::FieldTable<AdConfig>("AdConfig")
            .Float("adEventDelayTime", &AdConfig::adEventDelayTime)
            .Float("adEventInactivityTime", &AdConfig::adEventInactivityTime)
            .Float("delayInterstitialShow", &AdConfig::delayInterstitialShow)
            .Float("delayRewardShow", &AdConfig::delayRewardShow)
            .Int("rw_chest_cooldown_time", &AdConfig::rw_chest_cooldown_time)
            .Int("rw_chest_disappear_time", &AdConfig::rw_chest_disappear_time)
            .Bool("rw_ui_offer_enabled", &AdConfig::rw_ui_offer_enabled)
            .Int("rw_ui_offer_cooldown_time", &AdConfig::rw_ui_offer_cooldown_time)
            .Int("rw_ui_offer_disappear_time", &AdConfig::rw_ui_offer_disappear_time)
            .Text("rw_ui_offer_required_building", &AdConfig::rw_ui_offer_required_building)
            .Bool("rw_ui_offer_smart_mode_enabled", &AdConfig::rw_ui_offer_smart_mode_enabled)
            .Text("rw_ui_offer_smart_mode_default_currency", &AdConfig::rw_ui_offer_smart_mode_default_currency)
            .Int("unitupgrade_rw_level_max", &AdConfig::unitupgrade_rw_level_max);
    return table;
}

void AdConfig::ResetInvalidTimings() {
    // A fresh object supplies the defaults from the member initialisers (120, 90, 1 and 1), so
    // they are stated in one place.
    const AdConfig defaults;
    const std::pair<const char *, float AdConfig::*> timings[] = {
        {"adEventDelayTime", &AdConfig::adEventDelayTime},
        {"adEventInactivityTime", &AdConfig::adEventInactivityTime},
        {"delayInterstitialShow", &AdConfig::delayInterstitialShow},
        {"delayRewardShow", &AdConfig::delayRewardShow},
    };
    for (auto [key, member] : timings) {
        // The finite test is needed for plus infinity, which would pass the sign test. In
        // adEventDelayTime, -5 or infinity becomes 120, while 0 is kept.
        if (std::isfinite(this->*member) && this->*member >= 0.0f)
            continue;
        // Logged before the assignment, while the member still holds the rejected value.
        engine::Log::ErrorF("AdConfig", "ads timing {0} = {1} is negative or not finite; the default {2} is used", key,
                            this->*member, defaults.*member);
        this->*member = defaults.*member;
    }
}

bool AdConfig::ReadJson(std::string_view text, std::string_view file,
                        const std::function<CurrencyAmountPtr(const std::string &, int32_t)> &resolve,
                        std::vector<std::string> &errors) {
    // Starting from a copy lets a reward that is absent or null keep its current value, and lets a
    // failing return leave this object as it was.
    AdConfig next = *this;
    std::string documentId = DocumentId();
    if (!ReadSettingsJson(text, file, Settings(), &next, errors, &documentId))
        return false;
    auto root = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
    const nlohmann::json &object = *AssetFields(root, "AdConfig", file, errors);
    std::pair<const char *, CurrencyAmountPtr AdConfig::*> rewards[] = {
        {"rewardMarketAddGold", &AdConfig::rewardMarketAddGold},
        {"rewardSquadAddGold", &AdConfig::rewardSquadAddGold},
        {"rewardUpgradesAddGold", &AdConfig::rewardUpgradesAddGold},
        {"rewardUpgradesUnitAddGold", &AdConfig::rewardUpgradesUnitAddGold},
    };
    bool ok = true;
    // A bad reward is noted and the loop goes on, so one read reports each of them.
    for (auto [key, member] : rewards) {
        auto reward = object.find(key);
        if (reward == object.end() || reward->is_null())
            continue;
        // A reward that is not an object gives end() for both, so the single test below covers a
        // wrong type, a missing member and a member of the wrong kind.
        auto id = reward->is_object() ? reward->find("Id") : reward->end();
        auto amount = reward->is_object() ? reward->find("Amount") : reward->end();
        if (id == reward->end() || !id->is_string() || amount == reward->end() || !amount->is_number_integer()) {
            errors.push_back(std::string(file) + " /fields/" + key +
                             ": expected {\"Id\": string, \"Amount\": integer}, got " + reward->dump());
            ok = false;
            continue;
        }
        next.*member = resolve(id->get<std::string>(), amount->get<int32_t>());
        if (!(next.*member)) {
            errors.push_back(std::string(file) + " /fields/" + key + "/Id: unknown currency \"" +
                             id->get<std::string>() + "\"");
            ok = false;
        }
    }
    if (!ok)
        return false;
    // Moved only after the last failing return; any earlier, a rejected text would cost this
    // object its rows.
    next.AdConfigTableData = std::move(AdConfigTableData);
    next.SetIdentity(Path(), Name());
    next.SetDocumentId(documentId);
    *this = std::move(next);
    // Runs on the final object, so a bad timing falls back to its default instead of rejecting the
    // text.
    ResetInvalidTimings();
    return true;
}

} // namespace game
