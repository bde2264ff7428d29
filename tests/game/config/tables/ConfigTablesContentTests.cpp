/*
 * Loads the shipped definitions and tables into one GameConfig and checks that they agree with
 * each other: building levels, prices, requirements and the ids that table rows name. The fixture
 * takes the config from its resources, gives those resources back to it and applies the local
 * tables while a log capture listens. The tests only read the result, so a failure points at the
 * content or its loading and not at an earlier test step.
 */
#include "ShippedConfigResources.h"

#include "engine/kernel/Log.h"

#include <gtest/gtest.h>

#include <set>

namespace {

using game::GameConfig;

std::string Joined(const std::vector<std::string> &lines) {
    std::string text;
    for (const auto &line : lines)
        text += line + "\n";
    return text;
}

// The shipped definitions, table assets and all eighteen texts, loaded the
// way the game's start-up does.
class ShippedTables : public testing::Test {
protected:
    // The order matters: the config needs its resources before ApplyLocalTables can load anything
    // through them. A null config fails fatally here, and the test body is then skipped.
    void SetUp() override {
        config = resources.Settings();
        ASSERT_NE(config, nullptr);
        config->SetResources(&resources);
        config->ApplyLocalTables();
    }

    bool IsCurrency(const std::string &id) { return config->GetCurrencyData(id) != nullptr; }
    bool IsBuilding(const std::string &id) { return config->GetBuildingData(id) != nullptr; }

    // Declared first so that it is built before the resources and destroyed after them, and so
    // also hears what they log while being constructed.
    engine::LogCapture log;
    game::testing::ShippedConfigResources resources;
    // Borrowed from resources, which must outlive any use of it.
    GameConfig *config = nullptr;
};

TEST_F(ShippedTables, EveryTextAppliesWithoutAProblem) {
    EXPECT_TRUE(resources.errors.empty()) << Joined(resources.errors);
    std::vector<std::string> problems;
    for (const auto &line : log.Lines()) {
        // Lines of other levels are ignored, so ordinary progress messages do not fail the test.
        if (line.level == engine::LogLevel::Warning || line.level == engine::LogLevel::Error)
            problems.push_back(line.text);
    }
    EXPECT_TRUE(problems.empty()) << Joined(problems);
    // Asks for each overlay text by its path, so that a missing one is named in the failure.
    for (const auto &table : GameConfig::OverlayTables()) {
        EXPECT_TRUE(resources.LoadText(table.localPath).has_value()) << "missing text " << table.localPath;
    }
}

TEST_F(ShippedTables, BuildingsFormAReachableProgression) {
    game::BuildingsTableData *table = config->GetBuildingsTableData();
    ASSERT_NE(table, nullptr);
    ASSERT_FALSE(config->GetBuildingData().empty());
    std::set<std::string> builtWithoutRequirement;
    for (game::BuildingData *building : config->GetBuildingData()) {
        SCOPED_TRACE(building->Id());
        // The top level is known from two places, the building definition and the buildings table,
        // and they have to match.
        EXPECT_EQ(building->MaxLevel(), table->GetMaxLevel(building->Id())) << "the text and the table agree";
        EXPECT_GT(building->MaxLevel(), 0);
        EXPECT_FALSE(building->PricesBuild().empty());
        for (const auto &required : building->RequiredBuildings()) {
            ASSERT_NE(required.Building, nullptr);
            // A requirement must be attainable: asking for level 5 of a building that stops at 4
            // would block this one for good.
            EXPECT_LE(required.Level, required.Building->MaxLevel());
        }
        if (building->RequiredBuildings().empty())
            builtWithoutRequirement.insert(building->Id());
        const game::UpgradeBuildingData *upgrade = nullptr;
        for (const game::UpgradeBuildingData *candidate : config->GetUpgradeBuildingData()) {
            // The pairing is by name alone: "Castle" belongs with "CastleUpgradeData". Renaming
            // one without the other leaves upgrade null and fails the assertion below.
            if (candidate->Id() == building->Id() + "UpgradeData")
                upgrade = candidate;
        }
        ASSERT_NE(upgrade, nullptr);
        // Level 1 comes from building, not from upgrading, so a building with 5 levels has 4
        // upgrade steps.
        EXPECT_EQ(static_cast<int32_t>(upgrade->ResourceLevels().size()), building->MaxLevel() - 1);
        for (const auto &[level, step] : upgrade->ResourceLevels()) {
            EXPECT_FALSE(step.UpgradePrices().empty()) << "level " << level;
            for (const auto &price : step.UpgradePrices())
                EXPECT_TRUE(IsCurrency(price->Id())) << price->Id();
            for (const auto &required : step.RequiredBuildings())
                EXPECT_TRUE(IsBuilding(required.BuildingId()));
        }
    }
    // Comparing whole sets fails both ways: when the castle gains a requirement and when a second
    // building has none.
    EXPECT_EQ(builtWithoutRequirement, std::set<std::string>{"Castle"}) << "a new profile starts at the castle";
}

TEST_F(ShippedTables, RowsNameExistingDefinitionsAndCurrencies) {
    for (const auto &island : config->GetIslandsTableData()->TableData) {
        EXPECT_FALSE(island.IslandScene.empty()) << "island " << island.IslandId << " has no scene";
        // Pointers to the three columns let one loop check them. An empty column is an unused
        // reward slot.
        for (const std::string *id : {&island.RewardCurrency1, &island.RewardCurrency2, &island.RewardCurrency3}) {
            EXPECT_TRUE(id->empty() || IsCurrency(*id)) << *id;
        }
    }
    // Rows without a scene are left out of SceneOrder, so equal sizes mean that a position in one
    // list is the same position in the other.
    EXPECT_EQ(config->GetIslandsTableData()->SceneOrder.size(), config->GetIslandsTableData()->TableData.size());
    for (const auto &row : config->GetKeepsTableData()->KeepsTableData) {
        EXPECT_TRUE(IsBuilding(row.BuildingID)) << row.BuildingID;
        EXPECT_TRUE(row.AllowedResAdd.empty() || IsCurrency(row.AllowedResAdd)) << row.AllowedResAdd;
    }
    for (const auto &row : config->GetHousesTableData()->HousesTableData)
        EXPECT_TRUE(IsBuilding(row.BuildingID));
    for (const auto &row : config->GetConvertersTableData()->ConvertersTableData) {
        // Both sides of an exchange must be known currencies, and no column may be empty here,
        // unlike the optional ones above.
        EXPECT_TRUE(IsCurrency(row.ResourceDisposeCur) && IsCurrency(row.CurrencyExchange));
        EXPECT_GT(row.CurrencyExchangePrice, 0);
    }
    for (const auto &row : config->GetMarketsData()->MarketsTableData)
        EXPECT_TRUE(IsBuilding(row.BuildingID));
    for (const auto &row : config->GetCharactersTableData()->TableData) {
        EXPECT_NE(config->GetCharacterDataById(row.CharacterID), nullptr) << row.CharacterID;
        EXPECT_GT(row.MaxHealth, 0.0f);
    }
    for (const auto &row : config->GetMissionsData()->MissionsDatas) {
        SCOPED_TRACE(row.Number);
        // The caption is looked up by mission type, so a type that has no template would leave the
        // mission without a caption.
        EXPECT_FALSE(config->GetMissionCaptionTemplate(row.MissionType).empty());
        EXPECT_TRUE(IsCurrency(row.RewardCurrency));
    }
    for (const auto &row : config->GetRwChestData()->RwChestsTableData)
        EXPECT_TRUE(IsCurrency(row.Currency));
    // These tables are only checked for having rows.
    EXPECT_FALSE(config->GetBallistaData()->BallistaTableData.empty());
    EXPECT_FALSE(config->GetMapTableData()->TableData.empty());
    EXPECT_FALSE(config->GetRwUiOfferData()->RwUiOfferTableData.empty());
}

} // namespace
