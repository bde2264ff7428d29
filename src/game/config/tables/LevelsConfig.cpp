/*
 * Turns the text cells of the level rows into a list of experience numbers and picks out rows by
 * their upgrade level. XpLevels is a stored result, so ApplyData must run again after the rows
 * change, whereas GetDataByLevel scans the current rows at each call. The export writes the rows
 * themselves and does not read XpLevels.
 */
#include "game/config/tables/LevelsConfig.h"

#include "game/config/quorvel/RowList.h"
#include "game/config/tables/ConfigExport.h"
#include "game/config/tables/GameConfig.h"

#include "engine/kernel/Log.h"

#include <charconv>

namespace game {
namespace {

// A plain decimal 32-bit integer, or nothing; such rows are skipped silently.
std::optional<int32_t> ReadLevelXp(const std::string &text) {
    int32_t value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Parsing stops at the first character that does not fit, so without the end check "12a" would
    // pass as 12. A leading space or plus sign fails, a minus sign is accepted, and 2147483648 is
    // refused as out of range.
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

} // namespace

const quorvel::FieldTable<LevelsConfigScheme> &LevelsConfigScheme::Fields() {
    static const auto table = quorvel::FieldTable<LevelsConfigScheme>("LevelsConfigScheme")
                                  .Text("XPLevels", &LevelsConfigScheme::XPLevels)
                                  .Int("LevelUpgrades", &LevelsConfigScheme::LevelUpgrades)
                                  .Text("Icon", &LevelsConfigScheme::Icon)
                                  .Text("CaptionLoc", &LevelsConfigScheme::CaptionLoc);
    return table;
}

void LevelsConfig::ApplyData() {
    XpLevels.clear();
    // Cells "100", "" and "250" give {0, 100, 250}: a skipped row leaves no gap, so later values
    // shift against the row positions.
    XpLevels.push_back(0);
    for (const auto &row : LevelsConfigData) {
        if (auto xp = ReadLevelXp(row.XPLevels))
            XpLevels.push_back(*xp);
    }
}

const std::vector<LevelsConfigScheme> &LevelsConfig::GetDataByLevel(int32_t level) {
    // Matching rows are copied in table order; several may share a level, and no match gives an
    // empty list.
    _dataByLevel.clear();
    for (const auto &row : LevelsConfigData) {
        if (row.LevelUpgrades == level)
            _dataByLevel.push_back(row);
    }
    return _dataByLevel;
}

void LevelsConfig::ExportToJson() {
    ConfigExport::GetExportData(LevelsConfigData, GameConfig::PathJsonLevelsData, true);
}

void LevelsConfig::ImportDataComplete() {
    ApplyData();
    ExportToJson();
    engine::Log::Info("LevelsConfig", "Import LevelsConfig data complete, save to json");
}

std::vector<const quorvel::RowListField *> LevelsConfig::RowLists() const {
    static const quorvel::RowList<LevelsConfig, LevelsConfigScheme> rows(
        "LevelsConfigData", "1989404377", &LevelsConfig::LevelsConfigData, LevelsConfigScheme::Fields());
    return {&rows};
}

} // namespace game
