/*
 * Holds the island table and answers per-island questions from it: castle look, enemy multipliers,
 * forced unit removal and star rewards. Lookups go by row position, not by the IslandId column,
 * and share GetSchemeByIndex as their range check. Most fall back to a neutral value for a bad
 * index, but rewards fall back to the last row. After an import the scene order is rebuilt first
 * and the rows are then exported to JSON.
 */
#include "game/config/tables/IslandsData.h"

#include "game/config/quorvel/RowList.h"
#include "game/config/tables/ConfigExport.h"
#include "game/config/tables/GameConfig.h"
#include "game/config/tables/GameConfigHelper.h"

#include "engine/kernel/Log.h"

namespace game {
namespace {

constexpr const char *kOwner = "IslandsData";

// An empty or zero cell must not wipe out enemy health or attack, so anything not above zero
// counts as "no change": 0 and -2 give 1, while 0.5 stays 0.5.
float MultiplierOrOne(float value) {
    return value > 0.0f ? value : 1.0f;
}

// The units of one reward slot for a star count; 0 outside 0 to 3.
int32_t StarsUnits(const int32_t (&columns)[4], int32_t starsCount) {
    // The range test guards the array access. With columns {0, 10, 20, 30}, two stars give 20 and
    // four stars give 0, which the caller treats as no reward.
    return starsCount >= 0 && starsCount <= 3 ? columns[starsCount] : 0;
}

} // namespace

const quorvel::FieldTable<IslandsScheme> &IslandsScheme::Fields() {
    using S = IslandsScheme;
    static const auto table = quorvel::FieldTable<S>("IslandsScheme")
                                  .Int("IslandId", &S::IslandId)
                                  .Text("IslandScene", &S::IslandScene)
                                  .Text("CastleIcon", &S::CastleIcon)
                                  .Bool("IsHard", &S::IsHard)
                                  .Text("RewardCurrency1", &S::RewardCurrency1)
                                  .Int("RC1_Stars_0", &S::RC1_Stars_0)
                                  .Int("RC1_Stars_1", &S::RC1_Stars_1)
                                  .Int("RC1_Stars_2", &S::RC1_Stars_2)
                                  .Int("RC1_Stars_3", &S::RC1_Stars_3)
                                  .Text("RewardCurrency2", &S::RewardCurrency2)
                                  .Int("RC2_Stars_0", &S::RC2_Stars_0)
                                  .Int("RC2_Stars_1", &S::RC2_Stars_1)
                                  .Int("RC2_Stars_2", &S::RC2_Stars_2)
                                  .Int("RC2_Stars_3", &S::RC2_Stars_3)
                                  .Text("RewardCurrency3", &S::RewardCurrency3)
                                  .Int("RC3_Stars_0", &S::RC3_Stars_0)
                                  .Int("RC3_Stars_1", &S::RC3_Stars_1)
                                  .Int("RC3_Stars_2", &S::RC3_Stars_2)
                                  .Int("RC3_Stars_3", &S::RC3_Stars_3)
                                  .Float("EnemyHPMultiplier", &S::EnemyHPMultiplier)
                                  .Float("EnemyAttackMultiplier", &S::EnemyAttackMultiplier)
                                  .Int("ForceRemoveUnits", &S::ForceRemoveUnits);
    return table;
}

std::vector<const quorvel::RowListField *> IslandsData::RowLists() const {
    // Static because the caller receives a pointer to it, which must outlive this call. One
    // description serves every instance, since it refers to the rows through a member pointer.
    static const quorvel::RowList<IslandsData, IslandsScheme> rows("TableData", "0", &IslandsData::TableData,
                                                                   IslandsScheme::Fields());
    return {&rows};
}

GameConfig *IslandsData::Config() const {
    // A hub bound to this table wins over the global one. The result can still be null, which
    // GetRewardByStarsCount allows for.
    return _config != nullptr ? _config : GameConfigHelper::GameConfig();
}

void IslandsData::ApplyData() {
    // Cleared first so that applying the data twice does not double the list.
    SceneOrder.clear();
    for (const IslandsScheme &row : TableData) {
        // Rows without a scene are skipped, so a position here need not equal a row index: scenes
        // "a", "", "c" put "c" at 1 here but at 2 in TableData.
        if (!row.IslandScene.empty())
            SceneOrder.push_back(row.IslandScene);
    }
}

void IslandsData::ExportToJson() {
    ConfigExport::GetExportData(TableData, GameConfig::PathJsonIslandsData, true);
    engine::Log::Info(kOwner, "Import IslandsData data complete, save to json");
}

void IslandsData::ImportDataComplete() {
    ApplyData();
    ExportToJson();
}

const IslandsScheme *IslandsData::GetSchemeByIndex(int32_t index) const {
    // The sign is tested before the cast to an unsigned type. The returned pointer refers into
    // TableData and is valid only until that vector changes.
    if (index < 0 || static_cast<size_t>(index) >= TableData.size())
        return nullptr;
    return &TableData[static_cast<size_t>(index)];
}

std::string IslandsData::GetCastleIcon(int32_t index) const {
    const IslandsScheme *row = GetSchemeByIndex(index);
    return row != nullptr ? row->CastleIcon : std::string();
}

bool IslandsData::GetCastleIsHard(int32_t index) const {
    const IslandsScheme *row = GetSchemeByIndex(index);
    return row != nullptr && row->IsHard;
}

float IslandsData::GetEnemyAttackMultiplier(int32_t levelIndex) const {
    const IslandsScheme *row = GetSchemeByIndex(levelIndex);
    return row != nullptr ? MultiplierOrOne(row->EnemyAttackMultiplier) : 1.0f;
}

float IslandsData::GetEnemyHpMultiplier(int32_t levelIndex) const {
    const IslandsScheme *row = GetSchemeByIndex(levelIndex);
    return row != nullptr ? MultiplierOrOne(row->EnemyHPMultiplier) : 1.0f;
}

int32_t IslandsData::GetForceRemoveUnits(int32_t levelIndex) const {
    const IslandsScheme *row = GetSchemeByIndex(levelIndex);
    return row != nullptr ? row->ForceRemoveUnits : 0;
}

// Builds up to three currency amounts, one per reward slot that pays something for this star
// count. An empty result can therefore mean an empty table, a star count outside 0 to 3, or slots
// that pay nothing or could not be resolved.
std::vector<CurrencyAmountPtr> IslandsData::GetRewardByStarsCount(int32_t index, int32_t starsCount) {
    std::vector<CurrencyAmountPtr> rewards;
    if (TableData.empty()) {
        engine::Log::Error(
            kOwner, engine::Log::Format("GetRewardByStarsCount error empty table for index = {0}, starsCount = {1}",
                                        index, starsCount));
        return rewards;
    }
    const IslandsScheme *found = GetSchemeByIndex(index);
    // An index outside the table, negative ones included, uses the last row, so with 10 rows index
    // 25 pays like index 9. The empty table was ruled out above, as back() needs at least one row.
    const IslandsScheme &row = found != nullptr ? *found : TableData.back();
    struct Slot {
        // A reference into the row, so the table must not change while the slots are in use.
        const std::string &currency;
        int32_t stars[4];
    };
    const Slot slots[] = {
        {row.RewardCurrency1, {row.RC1_Stars_0, row.RC1_Stars_1, row.RC1_Stars_2, row.RC1_Stars_3}},
        {row.RewardCurrency2, {row.RC2_Stars_0, row.RC2_Stars_1, row.RC2_Stars_2, row.RC2_Stars_3}},
        {row.RewardCurrency3, {row.RC3_Stars_0, row.RC3_Stars_1, row.RC3_Stars_2, row.RC3_Stars_3}},
    };
    GameConfig *config = Config();
    for (const Slot &slot : slots) {
        int32_t units = StarsUnits(slot.stars, starsCount);
        // An unused slot is normal and is passed over without a log entry.
        if (slot.currency.empty() || units <= 0)
            continue;
        CurrencyAmountPtr amount =
            config != nullptr ? config->DeserializeCurrencyAmount(slot.currency, units) : nullptr;
        // Reached when there is no hub or it gives no amount for this currency. Only this slot is
        // dropped; the others are still paid.
        if (amount == nullptr) {
            engine::Log::Error(
                kOwner,
                engine::Log::Format("GetRewardByStarsCount potential error data for index = {0}, starsCount = {1}",
                                    index, starsCount));
            continue;
        }
        rewards.push_back(std::move(amount));
    }
    return rewards;
}

} // namespace game
