/*
 * Fills a building definition in two stages. ReadJson parses the asset text and parks prices,
 * requirements, level and reference names in _refs, while only shouldTransfer takes effect at
 * once; the setters later store the linked values. The import and export calls go through the
 * shared GameConfig and do nothing when there is none.
 */
#include "game/config/tables/BuildingData.h"

#include "game/config/tables/GameConfig.h"
#include "game/config/tables/GameConfigHelper.h"
#include "game/config/tables/SettingsJson.h"

namespace game {
namespace {

// Makes new amounts instead of sharing the pointers, so a later change to the caller's amounts
// does not reach this definition. Null entries are dropped, so the copy can be shorter than the
// source.
void CopyAmounts(const std::vector<CurrencyAmountPtr> &from, std::vector<CurrencyAmountPtr> &to) {
    to.clear();
    for (const CurrencyAmountPtr &amount : from) {
        if (amount != nullptr)
            to.push_back(std::make_shared<CurrencyAmount>(amount->Currency(), amount->Amount()));
    }
}

// The asset file's own fields; references stay names until the loader links them.
struct BuildingFields {
    bool shouldTransfer = false;
    std::string soundNewBuilding;
    std::string icon;

    static const quorvel::FieldTable<BuildingFields> &Table() {
        static const auto table = quorvel::FieldTable<BuildingFields>("BuildingData")
                                      .Bool("shouldTransfer", &BuildingFields::shouldTransfer)
                                      .Text("soundNewBuilding", &BuildingFields::soundNewBuilding)
                                      .Text("icon", &BuildingFields::icon);
        return table;
    }
};

} // namespace

void BuildingData::SetPriceBuild(const std::vector<CurrencyAmountPtr> &amounts) {
    CopyAmounts(amounts, pricesBuild);
}

void BuildingData::SetAddCurrencyOnBuild(const std::vector<CurrencyAmountPtr> &amounts) {
    CopyAmounts(amounts, addCurrencyOnBuild);
}

void BuildingData::SetRequiredBuildings(const std::vector<RequiredBuildingData> &items, GameConfig &config) {
    // Built aside first: `items` may be this definition's own list.
    std::vector<RequiredBuildingData> next;
    next.reserve(items.size());
    for (const RequiredBuildingData &item : items)
        next.emplace_back(config.GetBuildingData(item.BuildingId()), item.Level);
    requiredBuildings = std::move(next);
}

void BuildingData::ExportToJson() {
    if (GameConfig *config = GameConfigHelper::GameConfig())
        config->GetExportBuildingsData(true);
}

void BuildingData::ImportFromJson() {
    if (GameConfig *config = GameConfigHelper::GameConfig()) {
        config->ApplyBuildingsData(config->LoadTxt(GameConfig::PathJsonBuildingsData));
    }
}

bool BuildingData::ReadJson(std::string_view text, std::string_view file, std::vector<std::string> &errors) {
    BuildingDataJson data;
    // Set beforehand because the asset's fields carry no id and the read below keeps this one.
    data.Id = Id();
    std::vector<quorvel::ReadProblem> problems;
    if (!ReadBuildingAssetData(text, file, data, problems)) {
        for (const auto &problem : problems)
            errors.push_back(problem.Text());
        return false;
    }
    // Seeded with the current values, so a field the read does not set stays as it is.
    BuildingFields fields{shouldTransfer, _refs.soundNewBuilding, _refs.icon};
    if (!ReadSettingsJson(text, file, BuildingFields::Table(), &fields, errors))
        return false;
    // Nothing is stored until both reads have succeeded; storing the first result earlier would
    // leave a half-updated definition when the second read fails.
    _refs.data = std::move(data);
    shouldTransfer = fields.shouldTransfer;
    _refs.soundNewBuilding = fields.soundNewBuilding;
    _refs.icon = fields.icon;
    return true;
}

} // namespace game
