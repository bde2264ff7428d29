// The seven mission kinds against the level: validation texts in check
// order, markers, counting, restores and completion.

#include "MissionsFixture.h"

#include "game/buildings/upgrades/UpgradeBuildingData.h"
#include "game/config/tables/BuildingsTableData.h"
#include "game/config/tables/GameConfig.h"
#include "game/core/signals/AppSignals.h"
#include "game/core/signals/LevelSignals.h"
#include "game/guidance/missions/MissionBuildBuildingX.h"
#include "game/guidance/missions/MissionGetLevelX.h"
#include "game/guidance/missions/MissionGetXResOfTypeY.h"
#include "game/guidance/missions/MissionGetXResOfTypeYFromZ.h"
#include "game/guidance/missions/MissionSpendXResOfTypeYInZ.h"
#include "game/guidance/missions/MissionUpgradeBuildingXToLevelY.h"
#include "game/guidance/missions/MissionWinBattleXTimes.h"

#include <gmock/gmock.h>

#include <cmath>
#include <functional>
#include <limits>
#include <ostream>

namespace missions_test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Drives one mission at a time without the chain controller. Begin makes and starts it, the
// service doubles' streams play the game events, and the journal collects progress, completion and
// error entries for Take to return.
class MissionKindsTest : public MissionsFixture {
protected:
    // A new kind for the row's type string, with the fixture's services.
    std::unique_ptr<game::Mission> Make(const std::string &type) {
        // Types are compared as exact strings. The constructors differ in their services and in
        // the order of them, so a changed constructor is matched here for each test in this file.
        if (type == "BuildBuilding_X")
            return std::make_unique<game::MissionBuildBuildingX>(buildingsService, *markers, cameraVisits, currencies,
                                                                 scenes.get());
        if (type == "GetLevel_X")
            return std::make_unique<game::MissionGetLevelX>(playerService, *markers, cameraVisits, currencies,
                                                            scenes.get());
        if (type == "Get_X_ResOfType_Y")
            return std::make_unique<game::MissionGetXResOfTypeY>(bus, currencies, registryDouble, collectables,
                                                                 gameData, *markers, cameraVisits, scenes.get());
        if (type == "Get_X_ResOfType_Y_From_Z")
            return std::make_unique<game::MissionGetXResOfTypeYFromZ>(currencies, buildings, *markers, cameraVisits,
                                                                      scenes.get());
        if (type == "Spend_X_ResOfType_Y_In_Z")
            return std::make_unique<game::MissionSpendXResOfTypeYInZ>(currencies, buildingsService, *markers,
                                                                      cameraVisits, scenes.get());
        if (type == "UpgradeBuilding_X_ToLevel_Y")
            return std::make_unique<game::MissionUpgradeBuildingXToLevelY>(bus, config, buildingsService, *markers,
                                                                           cameraVisits, currencies, scenes.get());
        if (type == "WinBattle_X_Times")
            return std::make_unique<game::MissionWinBattleXTimes>(gameData, *markers, cameraVisits, currencies,
                                                                  scenes.get());
        // Marks the test as failed for a type without a branch, so a typing error in a row is
        // named and not mistaken for a mission's own error.
        ADD_FAILURE() << "no kind " << type;
        return nullptr;
    }
    // Ownership goes to Start; tests keep only the reference and still read it after completion,
    // for instance to check IsDispose. The default caption is the bare placeholder, for tests that
    // do not look at captions.
    game::Mission &Begin(const game::MissionData &row, const std::string &caption = "{0}") {
        return Start(Make(row.MissionType), row, caption);
    }
    // A mill at level 1 with upgrade steps from 1 and 2, priced in wood.
    game::BuildingView &UpgradableMill() {
        // The list takes non-const pointers while the lookup returns a const one; the cast only
        // bridges that, nothing is changed through it here.
        resources.currencies.push_back(const_cast<game::CurrencyData *>(currencies.GetCurrencyDataById("Wood")));
        std::map<int32_t, game::UpgradeBuildingJson> steps;
        // Keys are the level a step starts from: 1 to 2 costs 5 Wood, 2 to 3 costs 9. There is no
        // step from 3, so 3 is this mill's last level.
        steps[1].UpgradePrices = {currencies.Amount("Wood", 5)};
        steps[2].UpgradePrices = {currencies.Amount("Wood", 9)};
        upgrades.SetResourceLevels(steps, config);
        game::BuildingView &mill = Building("Mill", 1, Zone::Upgrade);
        // Points at the fixture's member, which lasts for the whole test. A building made without
        // this line has no further upgrade step.
        mill.upgradeData = &upgrades;
        return mill;
    }
    // The three helpers feed separate streams: payments, gains to the balance, and resources
    // stacked through the registry. Each sends the event only, so a test controls exactly which
    // source a mission hears.
    void Spent(const std::string &id, int32_t units) { currencies.spendStream.OnNext(currencies.Amount(id, units)); }
    void Added(const std::string &id, int32_t units) { currencies.addStream.OnNext(currencies.Amount(id, units)); }
    void Stacked(const std::string &id, int32_t units) { registryDouble.stacked.OnNext(currencies.Amount(id, units)); }

    game::UpgradeBuildingData upgrades;
};

// --- Validation ---

// What the level holds besides the leader.
enum LevelHolds { kNothing, kMill, kZone };

// The error is the mission's text alone; the test adds the journal's "error " prefix.
struct ValidationRow {
    const char *name;
    game::MissionData row;
    LevelHolds level;
    std::string error;
};

void PrintTo(const ValidationRow &row, std::ostream *out) {
    *out << row.name;
}

class MissionValidationTest : public MissionKindsTest, public ::testing::WithParamInterface<ValidationRow> {};

// One bad row, one error and nothing else in the journal: a second failing check must not add its
// own text, and no marker or progress may have come before it.
TEST_P(MissionValidationTest, TheFirstFailedCheckEndsTheMissionWithItsText) {
    const ValidationRow &row = GetParam();
    // The Mill is unbuilt and has no zone, so rows can pass the building lookup and fail on the
    // missing zone.
    if (row.level == kMill)
        Building("Mill", 0);
    if (row.level == kZone)
        StartBattleZone();
    game::Mission &mission = Begin(row.row);
    EXPECT_THAT(Take(), ElementsAre("error " + row.error));
    EXPECT_TRUE(mission.HasError());
    // A failed mission is not disposed of by itself, unlike a completed one. Ending it is left to
    // whoever started it.
    EXPECT_FALSE(mission.IsDispose());
    EXPECT_THAT(LiveMarkers(), IsEmpty());
}

std::string RowText(const game::MissionData &row) {
    return row.ToString();
}

// Rows whose error quotes the whole row are named constants, so the expected text is built from
// the same data as the mission. The others spell it out, which also pins the format of that text.
const game::MissionData kLevelBad = MissionsFixture::Row(1, "GetLevel_X", "five");
const game::MissionData kLevelNoZone = MissionsFixture::Row(1, "GetLevel_X", "5");
// The blank after the 3 matters: a number with anything behind it is refused, not read as 3.
const game::MissionData kWinBad = MissionsFixture::Row(2, "WinBattle_X_Times", "3 ");
const game::MissionData kWinNoZone = MissionsFixture::Row(2, "WinBattle_X_Times", "3");
const game::MissionData kUpgradeBad = MissionsFixture::Row(4, "UpgradeBuilding_X_ToLevel_Y", "Mill", "two");
const game::MissionData kUpgradeNoId = MissionsFixture::Row(4, "UpgradeBuilding_X_ToLevel_Y", "", "2");
const game::MissionData kUpgradeNoZone = MissionsFixture::Row(4, "UpgradeBuilding_X_ToLevel_Y", "Mill", "2");

// Rows with two faults pin the order of the checks. "ten" with an unknown currency reports ParamX,
// so the amount is parsed first. With -4 and a missing building, the From_Z kind reports the
// amount but the Spend kind reports the building. 2147483648 is one above the largest int32_t and
// fails as unreadable, while -1 parses and fails a later check with a text that names ParamY.
INSTANTIATE_TEST_SUITE_P(
    Kinds, MissionValidationTest,
    ::testing::Values(
        ValidationRow{"BuildWithoutId", MissionsFixture::Row(7, "BuildBuilding_X"), kNothing,
                      "MissionBuildBuildingX ParamX is is not valid for mission : Number: 7, MissionType: "
                      "BuildBuilding_X, ParamX: , ParamY: , ParamZ: "},
        ValidationRow{"BuildUnknownBuilding", MissionsFixture::Row(7, "BuildBuilding_X", "Tower"), kMill,
                      "MissionBuildBuildingX not found building for buildingDataId : Tower"},
        ValidationRow{"BuildWithoutBuildZone", MissionsFixture::Row(7, "BuildBuilding_X", "Mill"), kMill,
                      "MissionBuildBuildingX not found buildTriggerZone for Mill"},
        ValidationRow{"LevelNotANumber", kLevelBad, kZone, "Mission " + RowText(kLevelBad) + " ParamX is not valid"},
        ValidationRow{"LevelWithoutBattleZone", kLevelNoZone, kNothing,
                      "Mission " + RowText(kLevelNoZone) + " StartBattleTriggerZone component not found on scene"},
        ValidationRow{"WinsWithTrailingBlank", kWinBad, kZone, "Mission " + RowText(kWinBad) + " ParamX is not valid"},
        ValidationRow{"WinsWithoutBattleZone", kWinNoZone, kNothing,
                      "Mission " + RowText(kWinNoZone) + " StartBattleTriggerZone component not found on scene"},
        ValidationRow{"GetAmountBeforeCurrency", MissionsFixture::Row(3, "Get_X_ResOfType_Y", "ten", "Unknown"),
                      kNothing,
                      "MissionGetXResOfTypeY ParamX is not valid for mission : Number: 3, MissionType: "
                      "Get_X_ResOfType_Y, ParamX: ten, ParamY: Unknown, ParamZ: "},
        ValidationRow{"GetAmountOutOfRange", MissionsFixture::Row(3, "Get_X_ResOfType_Y", "2147483648", "Wood"),
                      kNothing,
                      "MissionGetXResOfTypeY ParamX is not valid for mission : Number: 3, MissionType: "
                      "Get_X_ResOfType_Y, ParamX: 2147483648, ParamY: Wood, ParamZ: "},
        ValidationRow{"GetUnknownCurrency", MissionsFixture::Row(3, "Get_X_ResOfType_Y", "10", "Unknown"), kNothing,
                      "MissionGetXResOfTypeY ParamY is not valid for mission : Number: 3, MissionType: "
                      "Get_X_ResOfType_Y, ParamX: 10, ParamY: Unknown, ParamZ: "},
        ValidationRow{"GetNegativeAmount", MissionsFixture::Row(3, "Get_X_ResOfType_Y", "-1", "Wood"), kNothing,
                      "MissionGetXResOfTypeY error parse ParamY : Wood"},
        ValidationRow{"FromUnknownBuilding", MissionsFixture::Row(5, "Get_X_ResOfType_Y_From_Z", "10", "Wood", "Mine"),
                      kMill, "MissionGetXResOfTypeYFromZ not found building for buildingDataId : Mine"},
        ValidationRow{"FromBuildingWithoutCollectZone",
                      MissionsFixture::Row(5, "Get_X_ResOfType_Y_From_Z", "10", "Wood", "Mill"), kMill,
                      "MissionGetXResOfTypeYFromZ  not found collect zone for : Mill"},
        ValidationRow{"FromNegativeAmountBeforeBuilding",
                      MissionsFixture::Row(5, "Get_X_ResOfType_Y_From_Z", "-4", "Wood", "Mine"), kNothing,
                      "MissionGetXResOfTypeYFromZ error parse ParamY : Wood"},
        ValidationRow{"SpendBuildingBeforeAmount",
                      MissionsFixture::Row(6, "Spend_X_ResOfType_Y_In_Z", "-4", "Wood", "Market"), kNothing,
                      "MissionSpendXResOfTypeYInZ not found building for buildingDataId : Market"},
        ValidationRow{"SpendNegativeAmount", MissionsFixture::Row(6, "Spend_X_ResOfType_Y_In_Z", "-4", "Wood", "Mill"),
                      kMill, "MissionSpendXResOfTypeYInZ error parse ParamY : Wood"},
        ValidationRow{"UpgradeLevelNotANumber", kUpgradeBad, kMill,
                      "Mission " + RowText(kUpgradeBad) + " ParamY is not valid"},
        ValidationRow{"UpgradeWithoutId", kUpgradeNoId, kMill,
                      "Mission " + RowText(kUpgradeNoId) + " not found building for buildingDataId : "},
        ValidationRow{"UpgradeWithoutUpgradeZone", kUpgradeNoZone, kMill,
                      "Mission " + RowText(kUpgradeNoZone) +
                          " not found OcUpgradeTrigger component for buildingDataId : Mill"}),
    [](const auto &info) { return std::string(info.param.name); });

// --- BuildBuilding_X ---

TEST_F(MissionKindsTest, BuildOfABuiltBuildingCompletesAfterItIsShownWithoutAMarker) {
    // Level 1 counts as built, so the goal is met before the mission starts.
    Building("Mill", 1, Zone::Build);
    game::Mission &mission = Begin(Row(1, "BuildBuilding_X", "Mill"));
    // The mission only answers that it is done. It writes no progress or completion itself, which
    // leaves the caller free to show it first and complete it afterwards.
    EXPECT_TRUE(mission.CheckCompleteAtStart());
    EXPECT_THAT(Take(), IsEmpty());
    EXPECT_THAT(LiveMarkers(), IsEmpty());
}

TEST_F(MissionKindsTest, BuildMarksAHiddenZoneWhenShownAndCompletesOnlyOnItsBuilding) {
    // The zone starts hidden, so the mission has nothing to mark yet and must wait for the zone to
    // be shown.
    game::BuildingView &mill = Building("Mill", 0, Zone::Build, false);
    game::BuildingView &farm = Building("Farm", 0, Zone::Build, true, -10.0f);
    game::Mission &mission = Begin(Row(1, "BuildBuilding_X", "Mill"), "Build the {0}");
    EXPECT_THAT(LiveMarkers(), IsEmpty());
    // Building is a single step, so the progress can read only 0/1 or 1/1.
    EXPECT_EQ(mission.GetProgressText(), "0/1");

    // Both steps are needed: the object is made active, and Show then tells the waiting mission
    // that the zone has appeared.
    BuildZone(mill)->GameObject().SetActive(true);
    BuildZone(mill)->Show(true);
    BuildZone(mill)->Show(true); // a second show keeps the one marker
    EXPECT_THAT(LiveMarkers(), ElementsAre("common under TargetIndicatorRootFor_Mill"));
    // The marker hangs under a root made for this building, not under the zone itself. The root
    // must stand exactly over the zone, and 0.55 above it.
    const engine::Transform *root = mission.Indicator()->GetTransform().Parent();
    const glm::vec3 zoneAt = BuildZone(mill)->GetTransform().Position();
    EXPECT_NEAR(root->Position().x, zoneAt.x, 1e-4f);
    EXPECT_NEAR(root->Position().y, zoneAt.y + 0.55f, 1e-4f);
    EXPECT_NEAR(root->Position().z, zoneAt.z, 1e-4f);

    // The same event for another building must leave no trace, although both buildings are waiting
    // to be built.
    buildingsService.built.OnNext(&farm);
    EXPECT_THAT(Take(), IsEmpty());
    buildingsService.built.OnNext(&mill);
    EXPECT_THAT(Take(), ElementsAre("progress 1/1", "complete"));
    EXPECT_FLOAT_EQ(mission.GetProgressValue(), 1.0f);
    // Completion takes the marker away as well; otherwise it would keep pointing at a zone with
    // nothing left to do.
    EXPECT_THAT(LiveMarkers(), IsEmpty());
}

TEST_F(MissionKindsTest, BuildOffersTheLeastHeldBuildPrice) {
    game::BuildingView &mill = Building("Mill", 0, Zone::Build);
    // The building hands out its data as const; the test casts that away to give this one mill two
    // prices.
    const_cast<game::BuildingData *>(mill.BuildingData())
        ->SetPriceBuild({currencies.Amount("Wood", 10), currencies.Amount("Stone", 4)});
    // 3 Wood are held against 9 Stone, so the offer is Wood. The order of the prices does not
    // decide it, only the balances.
    currencies.balances = {{"Wood", 3}, {"Stone", 9}};
    game::Mission &mission = Begin(Row(1, "BuildBuilding_X", "Mill"));
    ASSERT_NE(mission.GetRewardForUiOffer(), nullptr);
    EXPECT_EQ(mission.GetRewardForUiOffer()->Id(), "Wood");
}

// --- GetLevel_X ---

TEST_F(MissionKindsTest, LevelAlreadyReachedCompletesInsideInitialize) {
    // Needed even though the level is already reached, since the zone is part of the validation
    // that comes first.
    StartBattleZone();
    playerService.player.SetLevel(5);
    game::Mission &mission = Begin(Row(1, "GetLevel_X", "5"));
    // Both entries are written before Begin returns, so nobody can show this mission first. This
    // is the other case from the built building, which completes only when asked.
    EXPECT_THAT(Take(), ElementsAre("progress 5/5", "complete"));
    EXPECT_TRUE(mission.IsDispose());
}

TEST_F(MissionKindsTest, LevelCountsLevelUpsSilentlyBelowTheTargetAndIgnoresTheSavedValue) {
    StartBattleZone();
    playerService.player.SetLevel(2);
    game::Mission &mission = Begin(Row(1, "GetLevel_X", "4"), "Reach level {0}");
    EXPECT_EQ(mission.GetCaption(), "Reach level 4");
    EXPECT_THAT(LiveMarkers(), ElementsAre("common under StartBattleZone"));
    // The player's level is the only source for this kind. A saved 0.99 must change nothing, or a
    // level could be shown that the player does not have.
    mission.SetProgress(0.99f);
    EXPECT_EQ(mission.GetProgressText(), "2/4");
    playerService.LevelUp(3);
    EXPECT_THAT(Take(), ElementsAre("progress 2/4"));
    // Level 3 of 4.
    EXPECT_FLOAT_EQ(mission.GetProgressValue(), 0.75f);
    playerService.LevelUp(4);
    // The target level gives one last progress entry and then completes, in that order.
    EXPECT_THAT(Take(), ElementsAre("progress 4/4", "complete"));
}

// --- Get_X_ResOfType_Y ---

TEST_F(MissionKindsTest, ResourceCountsStackedAndBankedGainsOfItsCurrencyOnly) {
    game::Mission &mission = Begin(Row(1, "Get_X_ResOfType_Y", "10", "Wood"), "Get {0}");
    // The placeholder takes the currency's caption, not the amount; the amount appears only in the
    // progress text.
    EXPECT_EQ(mission.GetCaption(), "Get caption Wood");
    // Stacked and banked gains add to one count: 3 and 3 make 6, and the Gold between them adds
    // nothing and reports nothing.
    Stacked("Wood", 3);
    Added("Gold", 5);
    Added("Wood", 3);
    EXPECT_THAT(Take(), ElementsAre("progress 3/10", "progress 6/10"));
    EXPECT_FLOAT_EQ(mission.GetProgressValue(), 0.6f);
    // 6 and 7 make 13, but the count stops at 10. The value is reported once for the gain and once
    // more on the way to completion, hence two equal entries.
    Added("Wood", 7);
    EXPECT_THAT(Take(), ElementsAre("progress 10/10", "progress 10/10", "complete"));
    // The offer is for the full amount asked, not for what is still missing, which is nothing by
    // now.
    EXPECT_EQ(mission.GetRewardForUiOffer()->Amount(), 10);
}

TEST_F(MissionKindsTest, ResourceRestoreTakesTheKeptBattleRewardsAndRequestsASave) {
    int saves = 0;
    bus.GetStream<game::SignalSaveGame>().Subscribe([&] { ++saves; }).AddTo(taps);
    // Winnings kept from a battle. The Gold is there to show that only the mission's own currency
    // is counted.
    gameData.data->LastRewardCurrenciesInBattleForMissions->Set("Gold", 9);
    gameData.data->LastRewardCurrenciesInBattleForMissions->Set("Wood", 6);
    game::Mission &mission = Begin(Row(1, "Get_X_ResOfType_Y", "10", "Wood"));
    // Drops what the start wrote, so the next check sees the restore alone.
    Take();
    // Half of 10 restores 5, and the 6 kept Wood are then added and cut off at 10, which completes
    // the mission.
    mission.SetProgress(0.5f);
    EXPECT_THAT(Take(), ElementsAre("progress 5/10", "progress 10/10", "progress 10/10", "complete"));
    // The Gold is cleared along with the Wood, so kept winnings cannot be counted a second time.
    // The save request makes that last.
    EXPECT_TRUE(gameData.data->LastRewardCurrenciesInBattleForMissions->Empty());
    EXPECT_EQ(saves, 1);
}

TEST_F(MissionKindsTest, ResourceMarkerFollowsTheNearestCollectable) {
    // From the origin the two Wood stand 5 and 20 away. The Gold is only 1 away and is passed over
    // for its currency.
    leaderObject->GetTransform().SetPosition({0.0f, 0.0f, 0.0f});
    game::CollectedResource &near = Collectable("Wood", {5.0f, 0.0f, 0.0f});
    game::CollectedResource &far = Collectable("Wood", {-20.0f, 0.0f, 0.0f});
    Collectable("Gold", {1.0f, 0.0f, 0.0f});
    Begin(Row(1, "Get_X_ResOfType_Y", "10", "Wood"));
    EXPECT_THAT(LiveMarkers(), ElementsAre("common under Wood at 5"));

    // A marker under a moving collectable moves with it.
    near.GetTransform().SetPosition({6.0f, 0.0f, 1.0f});
    EXPECT_NEAR(scenes->FindObjectOfType<game::TargetIndicatorBase>()->GetTransform().Position().x, 6.0f, 1e-4f);

    // An inactive collectable is no longer a candidate, even though it still exists in the scene.
    near.GameObject().SetActive(false); // picked clean
    leaderObject->GetTransform().SetPosition({-18.0f, 0.0f, 0.0f});
    // The gain gives the mission a reason to choose again. With the leader at -18 the far Wood is
    // 2 away and is now the only active one.
    Added("Wood", 1);
    EXPECT_THAT(LiveMarkers(), ElementsAre("common under Wood at -20"));
    // Moved as it was made: the template's offset above the resource.
    const glm::vec3 moved = scenes->FindObjectOfType<game::TargetIndicatorBase>()->GetTransform().Position();
    EXPECT_NEAR(moved.x, -20.0f, 1e-4f);
    EXPECT_NEAR(moved.y, 2.0f, 1e-4f);

    // Its name still says 5, the place it was made at, though it now stands at 6. The expected
    // marker texts use the name.
    near.GameObject().SetActive(true);
    leaderObject->GetTransform().SetPosition({4.0f, 0.0f, 0.0f});
    // A repair is the second event that makes the mission choose again, so a resource that grows
    // back can take the marker over without a gain.
    collectables.repaired.OnNext(&near);
    EXPECT_THAT(LiveMarkers(), ElementsAre("common under Wood at 5"));

    near.GameObject().SetActive(false);
    far.GameObject().SetActive(false);
    // The repair event names a resource that is switched off, so no candidate is left and the
    // marker goes away instead of staying where it was.
    collectables.repaired.OnNext(&far);
    EXPECT_THAT(LiveMarkers(), IsEmpty());
}

// --- Spend_X_ResOfType_Y_In_Z ---

TEST_F(MissionKindsTest, SpendCountsAPaymentAnywhereAndRestoresSilently) {
    // The Market has no zone here; this kind needs only the building and puts its marker under it.
    Building("Market", 1);
    game::Mission &mission = Begin(Row(1, "Spend_X_ResOfType_Y_In_Z", "1500", "Gold", "Market"));
    EXPECT_THAT(LiveMarkers(), ElementsAre("common under Market"));
    // Half of 1500 is 750. Unlike the resource kind above, this restore writes no progress entry,
    // so the text has to be read directly.
    mission.SetProgress(0.5f);
    EXPECT_THAT(Take(), IsEmpty());
    EXPECT_EQ(mission.GetProgressText(), "750/1.5K");
    // Another currency adds nothing. The event carries no place of payment either, so Gold spent
    // anywhere counts.
    Spent("Wood", 100);
    // 750 and 700 make 1450, shown as 1.4K: the short form cuts the digits off and does not round
    // up.
    Spent("Gold", 700);
    EXPECT_THAT(Take(), ElementsAre("progress 1.4K/1.5K"));
    // The last 50 bring it to exactly 1500.
    Spent("Gold", 50);
    EXPECT_THAT(Take(), ElementsAre("progress 1.5K/1.5K", "progress 1.5K/1.5K", "complete"));
}

// --- UpgradeBuilding_X_ToLevel_Y ---

TEST_F(MissionKindsTest, UpgradeOfABuildingAtItsLastLevelCompletesAtOnce) {
    // Asked for level 5 at level 2 with no step beyond: the goal cannot be reached, so the mission
    // counts as done and does not block the player.
    Building("Mill", 2, Zone::Upgrade); // no upgrade table: no further step
    game::Mission &mission = Begin(Row(1, "UpgradeBuilding_X_ToLevel_Y", "Mill", "5"));
    // The text still shows the true 2/5; completion does not pretend that the target was met.
    EXPECT_THAT(Take(), ElementsAre("progress 2/5", "complete"));
    EXPECT_THAT(LiveMarkers(), IsEmpty());
    EXPECT_TRUE(mission.IsDispose());
}

TEST_F(MissionKindsTest, UpgradeCountsItsBuildingsLevelsUpToTheTarget) {
    game::BuildingView &mill = UpgradableMill();
    game::BuildingView &farm = Building("Farm", 1, Zone::Upgrade);
    game::Mission &mission = Begin(Row(1, "UpgradeBuilding_X_ToLevel_Y", "Mill", "3"));
    EXPECT_THAT(Take(), IsEmpty());
    EXPECT_THAT(LiveMarkers(), ElementsAre("common under Mill upgrade"));
    ASSERT_NE(mission.GetRewardForUiOffer(), nullptr);
    // The offer follows the step the mill stands before: from level 1 that costs 5 Wood.
    EXPECT_EQ(mission.GetRewardForUiOffer()->Amount(), 5);

    // The farm is at the target level, so a mission that looked only at the level and not at the
    // building would complete here.
    farm.level = 3;
    bus.Fire(game::SignalBuildingUpgrade{&farm});
    // The level is set before the signal, because the signal carries just the building and the
    // mission has to read the level from it.
    mill.level = 2;
    bus.Fire(game::SignalBuildingUpgrade{&mill});
    EXPECT_THAT(Take(), ElementsAre("progress 2/3"));
    mill.level = 3;
    bus.Fire(game::SignalBuildingUpgrade{&mill});
    EXPECT_THAT(Take(), ElementsAre("progress 2/3", "complete"));
}

TEST_F(MissionKindsTest, UpgradeProgressShowsTheTablesDisplayLevels) {
    game::BuildingsTableData table;
    game::BuildingScheme first;
    first.BuildingID = "Mill";
    first.BuildLV = 1;
    first.OverrideDisplayName = "mill_caption_1";
    first.OverrideDisplayLv = 10;
    // A copy of the first row, so the ID is shared and only the level, caption and display level
    // differ.
    game::BuildingScheme third = first;
    third.BuildLV = 3;
    third.OverrideDisplayName = "mill_caption_3";
    third.OverrideDisplayLv = 12;
    // Also a copy, so it still carries display level 10. Clearing the caption is what must make
    // the whole row count for nothing.
    game::BuildingScheme levelOnly = first;
    levelOnly.BuildLV = 2;
    levelOnly.OverrideDisplayName.clear(); // a level without a caption overrides nothing
    table.BuildingTable = {first, levelOnly, third};
    // Registered before the mill and the mission are made, so the table is there when they ask for
    // it. It is a local and serves this test only.
    resources.assets[game::GameConfig::PathBuildingsData] = &table;
    game::BuildingView &mill = UpgradableMill();
    game::Mission &mission = Begin(Row(1, "UpgradeBuilding_X_ToLevel_Y", "Mill", "3"));
    // Both sides are translated: level 1 reads 10 and the target 3 reads 12.
    EXPECT_EQ(mission.GetProgressText(), "10/12");
    mill.level = 2;
    bus.Fire(game::SignalBuildingUpgrade{&mill});
    // Level 2 has no valid override, so the plain 2 stands beside the translated 12. A 10 here
    // would mean the row without a caption was used.
    EXPECT_THAT(Take(), ElementsAre("progress 2/12"));
}

// --- WinBattle_X_Times ---

TEST_F(MissionKindsTest, WinsStartAfreshWhenTheSavedRecordNamesAnotherType) {
    StartBattleZone();
    // The seven wins were counted while another mission was saved. They would more than cover the
    // three asked for, so the count has to go back to 0.
    gameData.data->MissionProgress = std::make_shared<game::MissionProgressDto>("GetLevel_X", 1.0f);
    gameData.data->MissionBattleWinCount = 7;
    game::Mission &mission = Begin(Row(1, "WinBattle_X_Times", "3"), "Win battles");
    EXPECT_THAT(Take(), ElementsAre("progress 0/3"));
    EXPECT_EQ(gameData.data->MissionBattleWinCount, 0);
    // The record is rewritten under this mission's type, so wins from now on are recognised as its
    // own after a restart.
    EXPECT_EQ(gameData.data->MissionProgress->MissionType.value_or(""), "WinBattle_X_Times");
    EXPECT_EQ(mission.GetCaption(), "Win battles");
    EXPECT_THAT(LiveMarkers(), ElementsAre("common under StartBattleZone"));
}

TEST_F(MissionKindsTest, WinsCountedForItCompleteAndReset) {
    StartBattleZone();
    // The type matches, so the count is kept. The 0.5 is ignored: three counted wins of three
    // decide, not the stored share.
    gameData.data->MissionProgress = std::make_shared<game::MissionProgressDto>("WinBattle_X_Times", 0.5f);
    gameData.data->MissionBattleWinCount = 3;
    Begin(Row(1, "WinBattle_X_Times", "3"));
    EXPECT_THAT(Take(), ElementsAre("progress 3/3", "complete"));
    // Cleared on completion, so a second win mission in a row does not start with these three.
    EXPECT_EQ(gameData.data->MissionBattleWinCount, 0);
}

// --- A requirement of 0 ---

struct ZeroRow {
    const char *name;
    game::MissionData row;
};

void PrintTo(const ZeroRow &row, std::ostream *out) {
    *out << row.name;
}

// Covers the kinds that divide a count by the required amount.
class MissionZeroTest : public MissionKindsTest, public ::testing::WithParamInterface<ZeroRow> {};

TEST_P(MissionZeroTest, ARequirementOfZeroReadsAsDoneNeverNaN) {
    // The win row needs the battle zone and the spend row needs the Market; both are placed for
    // each row, and the resource row uses neither.
    StartBattleZone();
    Building("Market", 1);
    game::Mission &mission = Begin(GetParam().row);
    // NaN is what dividing 0 by 0 leaves in a saved record. Comparisons with it are false, so it
    // could pass unnoticed through a check for being done.
    mission.SetProgress(std::numeric_limits<float>::quiet_NaN());
    EXPECT_FALSE(mission.HasError());
    // An exact comparison on purpose: the value must be 1 itself, not a quotient close to it.
    EXPECT_EQ(mission.GetProgressValue(), 1.0f);
    EXPECT_EQ(mission.GetProgressText(), "0/0");
}

// Test names take only letters, digits and underscores, so the rows carry short names instead of
// their type strings.
INSTANTIATE_TEST_SUITE_P(Kinds, MissionZeroTest,
                         ::testing::Values(ZeroRow{"Get", MissionsFixture::Row(1, "Get_X_ResOfType_Y", "0", "Wood")},
                                           ZeroRow{"Spend", MissionsFixture::Row(1, "Spend_X_ResOfType_Y_In_Z", "0",
                                                                                 "Wood", "Market")},
                                           ZeroRow{"Wins", MissionsFixture::Row(1, "WinBattle_X_Times", "0")}),
                         [](const auto &info) { return std::string(info.param.name); });

// Starting alone does not finish a zero amount; the restore that follows does, even when the saved
// value is NaN.
TEST_F(MissionKindsTest, AZeroAmountCompletesOnRestore) {
    game::Mission &mission = Begin(Row(1, "Get_X_ResOfType_Y", "0", "Wood"));
    // Drops the entries from the start, so that the sequence below belongs to the restore alone.
    Take();
    mission.SetProgress(std::numeric_limits<float>::quiet_NaN());
    // Done at once; the kept-rewards pass that follows a restore reports once more.
    EXPECT_THAT(Take(), ElementsAre("progress 0/0", "progress 0/0", "complete", "progress 0/0"));
}

} // namespace
} // namespace missions_test
