// The shipped mission chain and reward chest spots on the shipped main level,
// in the program's own scopes: every row validates and pays a valid reward,
// every currency a row can propose has its offer row, the first row runs once
// the level is prepared and every row starts when the chain reaches it, and each chest spot is wired to its chests, its
// zone and a building that levels up. No error line is logged.

#include "game/buildings/ShippedLevelFixture.h"

#include "game/battle/IBattleController.h"
#include "game/buildings/IBuildingsController.h"
#include "game/buildings/components/BuildingView.h"
#include "game/buildings/upgrades/UpgradeBuilding.h"
#include "game/buildings/upgrades/UpgradeBuildingData.h"
#include "game/buildings/zones/TriggerZone.h"
#include "game/config/currencies/CurrencyAmount.h"
#include "game/config/tables/AdConfig.h"
#include "game/config/tables/BuildingData.h"
#include "game/config/tables/GameConfig.h"
#include "game/config/tables/MissionsData.h"
#include "game/config/tables/RwChestsData.h"
#include "game/config/tables/RwUiOfferData.h"
#include "game/guidance/IMissionsController.h"
#include "game/guidance/missions/Mission.h"
#include "game/monetisation/IRwUiOfferProvider.h"
#include "game/monetisation/RwChestPlacement.h"
#include "game/monetisation/RwChestPlacementItemData.h"

#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

#include <set>
#include <string>

namespace shipped_test {
namespace {

class ShippedChain : public ShippedLevel {
protected:
    // Can yield null, so a test asserts on the result before resolving anything from it.
    engine::Scope *StartLevel() { return StartPreparedLevel<game::IMissionsController>(10); }

    // What a row may propose to the rewarded offer: the prices of the building
    // it builds or of every upgrade up to its level, or the currency it counts.
    static std::set<std::string> Proposals(engine::Scope &level, const game::MissionData &row) {
        // A set, since many rows propose the same currency and each needs to be looked up only
        // once.
        std::set<std::string> ids;
        auto addAll = [&](const std::vector<game::CurrencyAmountPtr> &prices) {
            for (const game::CurrencyAmountPtr &price : prices)
                if (price != nullptr)
                    ids.insert(price->Id());
        };
        auto &buildings = level.Resolve<game::IBuildingsController>();
        // The branches follow the parameters of the kinds. Building kinds name a building in
        // ParamX, whose prices count; other kinds with a ParamY name their currency there; kinds
        // without one, such as GetLevel_X, propose nothing.
        if (row.MissionType == "BuildBuilding_X") {
            const game::BuildingView *building = buildings.GetBuildingByBuildingDataId(row.ParamX);
            if (building != nullptr && building->BuildingData() != nullptr)
                addAll(building->BuildingData()->PricesBuild());
        } else if (row.MissionType == "UpgradeBuilding_X_ToLevel_Y") {
            const game::BuildingView *building = buildings.GetBuildingByBuildingDataId(row.ParamX);
            const game::UpgradeBuildingData *upgrades = building != nullptr ? building->UpgradeData() : nullptr;
            // Steps are keyed by the level they start from, so the target itself is excluded: a
            // target of 3 takes the prices of steps 1 and 2. The null test comes first, so ParamY
            // is parsed only when there is upgrade data.
            for (int32_t level = 1; upgrades != nullptr && level < std::stoi(row.ParamY); ++level) {
                const game::UpgradeBuilding *step = nullptr;
                // A level without a step is passed over, not treated as the end, so later steps
                // still add their currencies.
                if (upgrades->HasDataForLevel(level, step) && step != nullptr)
                    addAll(step->UpgradePrices());
            }
        } else if (!row.ParamY.empty()) {
            ids.insert(row.ParamY);
        }
        return ids;
    }
};

TEST_F(ShippedChain, EveryRowIsPlayableOnTheMainLevelAndTheFirstRunsOnceTheLevelIsPrepared) {
    engine::Scope *level = StartLevel();
    ASSERT_NE(level, nullptr);
    auto &config = level->Resolve<game::GameConfig>();
    auto &missions = level->Resolve<game::IMissionsController>();
    const game::MissionsData *table = config.GetMissionsData();
    ASSERT_NE(table, nullptr);
    ASSERT_GE(table->MissionsDatas.size(), 15u);

    game::Mission *first = missions.CurrentMission();
    ASSERT_NE(first, nullptr) << "the first row starts when the level is prepared";
    ASSERT_NE(first->MissionData(), nullptr);
    // Compared by Number because that is also what names a row in the log and the analytics
    // record.
    EXPECT_EQ(first->MissionData()->Number, table->MissionsDatas.front().Number);
    EXPECT_FALSE(first->HasError());
    EXPECT_TRUE(table->MissionsDatas.front().AutoCollectReward) << "the first reward is collected by itself";

    const game::RwUiOfferData *offers = config.GetRwUiOfferData();
    ASSERT_NE(offers, nullptr);
    // Starts with the configured default currency, which therefore needs an offer row even if no
    // mission proposes it.
    std::set<std::string> proposed{config.GetAdConfigData()->RwUiOfferSmartModeDefaultCurrency()};
    // Starting at 0 makes the first number at least 1, and the strict comparison also rejects two
    // rows that share a number.
    int previousNumber = 0;
    for (const game::MissionData &row : table->MissionsDatas) {
        SCOPED_TRACE(row.ToString());
        EXPECT_GT(row.Number, previousNumber) << "numbers rise along the chain";
        previousNumber = row.Number;
        game::CurrencyAmountPtr reward;
        // Asserted, not expected: the lines below read through the reward. It also means that no
        // shipped row may go without one.
        ASSERT_TRUE(missions.TryGetMissionReward(row, reward));
        ASSERT_NE(reward, nullptr);
        EXPECT_GT(reward->Amount(), 0);
        EXPECT_FALSE(row.ArrowType.empty());
        // Resolved against the live level, because prices belong to the buildings placed there and
        // not to the mission row.
        for (const std::string &id : Proposals(*level, row))
            proposed.insert(id);
    }
    // Checked after the whole table is read, so a missing offer row is reported once per currency
    // and not once for each mission that uses it.
    for (const std::string &id : proposed)
        EXPECT_NE(offers->GetDataBySrCurrency(id), nullptr) << "no offer row proposes " << id;

    // Each row started by the chain itself on the fresh level: a row that
    // failed its checks would be skipped, with an error naming it.
    for (size_t index = 1; index < table->MissionsDatas.size(); ++index) {
        const game::MissionData &row = table->MissionsDatas[index];
        SCOPED_TRACE(row.ToString());
        // Jumping directly avoids playing the missions, and gives each row a fresh start with no
        // progress from the one before.
        missions.SetNewMissionIndexDebug(static_cast<int32_t>(index));
        RunFrames(3);
        game::Mission *running = missions.CurrentMission();
        ASSERT_NE(running, nullptr);
        ASSERT_NE(running->MissionData(), nullptr);
        // The decisive check: if the row had been skipped, a mission would still be running, but
        // with a different number.
        EXPECT_EQ(running->MissionData()->Number, row.Number);
        EXPECT_FALSE(running->HasError());
    }
    // The loop leaves the last row running. The offer is taken from the running mission, so the
    // first one is brought back before asking for it.
    missions.SetNewMissionIndexDebug(0);
    RunFrames(3);

    // The running first row's offer: a real reward with its caption and icon.
    const game::UiOfferDataChest offer = level->Resolve<game::IRwUiOfferProvider>().GetUiOfferDataChest();
    ASSERT_NE(offer.Reward, nullptr);
    EXPECT_GT(offer.Reward->Amount(), 0);
    EXPECT_FALSE(offer.Caption.empty());
    EXPECT_NE(offer.IconChest, nullptr);
    // Some more frames, so that errors logged by delayed work are in before the log is judged.
    RunFrames(5);
    ExpectNoError();
}

TEST_F(ShippedChain, EveryChestSpotIsWiredToItsChestsItsZoneAndABuildingThatLevelsUp) {
    engine::Scope *level = StartLevel();
    ASSERT_NE(level, nullptr);
    auto &config = level->Resolve<game::GameConfig>();
    const game::RwChestsData *chestTable = config.GetRwChestData();
    ASSERT_NE(chestTable, nullptr);
    const auto spots = services.scenes->FindObjectsOfType<game::RwChestPlacement>(true);
    ASSERT_GE(spots.size(), 2u);
    ASSERT_LE(spots.size(), 3u);

    std::set<std::string> guids;
    for (game::RwChestPlacement *spot : spots) {
        SCOPED_TRACE(spot->GameObject().Name());
        EXPECT_TRUE(spot->GameObject().ActiveInHierarchy()) << "offers are on in the shipped settings";
        // The insert reports false for a guid that is already in the set, so a spot copied along
        // with its guid fails here.
        EXPECT_TRUE(guids.insert(spot->Guid()).second) << "a guid of its own";
        const game::BuildingView *building = spot->requiredBuildingToActivate.Get();
        ASSERT_NE(building, nullptr);
        ASSERT_NE(building->BuildingData(), nullptr);
        // The spot waits for its building to level up; with a single level that could not happen
        // and the chests would stay hidden.
        EXPECT_GT(building->BuildingData()->MaxLevel(), 1) << "a building the player keeps levelling";
        EXPECT_NE(spot->ActivateTriggerZone(), nullptr);
        EXPECT_FALSE(spot->IsActive) << "nothing shows before the building levels up";

        // Chests and table rows are paired by position below. Equal sizes are asserted first so
        // that neither list is read past its end.
        ASSERT_EQ(spot->placementData.size(), chestTable->RwChestsTableData.size());
        for (size_t i = 0; i < spot->placementData.size(); ++i) {
            const game::RwChestScheme &row = chestTable->RwChestsTableData[i];
            const game::RwChestPlacementItemData *chest = spot->placementData[i].Get();
            ASSERT_NE(chest, nullptr);
            SCOPED_TRACE(row.RWChestID);
            // The spot's own object is active while its chests are switched off, so nothing is
            // visible before the spot is activated.
            EXPECT_FALSE(chest->GameObject().ActiveSelf());
            EXPECT_EQ(chest->Caption(), row.Caption);
            EXPECT_NE(chest->Icon(), nullptr);
            ASSERT_NE(chest->CollectedCurrency(), nullptr);
            EXPECT_EQ(chest->CollectedCurrency()->Id(), row.Currency);
            EXPECT_EQ(chest->CollectedCurrency()->Amount(), row.Amount);
            // Guards the first-child lookup on the next line.
            ASSERT_GT(chest->GetTransform().ChildCount(), 0);
            // The first child is the model; its name must be the row's, and the same model must be
            // in the spot's own list, which is searched next.
            EXPECT_EQ(chest->GetTransform().GetChild(0).GameObject().Name(), row.Model);
            // The order of the spot's models does not matter, only that one matches; empty
            // references are passed over.
            bool listed = false;
            for (const auto &model : spot->chests)
                listed = listed || (model.Get() != nullptr && model->Name() == row.Model);
            EXPECT_TRUE(listed) << "the spot's models hold " << row.Model;
        }
    }
    // Gives delayed work time to log an error before the final check.
    RunFrames(5);
    ExpectNoError();
}

} // namespace
} // namespace shipped_test
