/*
 * Runs a buildings controller through its fixture: each test places scene buildings, requirements
 * and saved records, calls Start, then steps frames and raises levels or fires signals. Results
 * are read from the building views, the saved records, captured logs and a text journal that
 * records events in order. Restoring, first builds and resumed builds show right after Start,
 * while an unlock through a required building shows after a further Frame. The journal
 * accumulates, so a test that examines a single phase clears it just before that phase.
 */
#include "BuildingsControllerFixture.h"

#include "game/core/signals/AppSignals.h"

#include "sdk/vexolt/Vexolt.h"

#include <algorithm>

using buildings_test::BuildingsControllerFixture;
using level_test::Journal;

namespace {

class BuildingsControllerTest : public BuildingsControllerFixture {};

// --- Level start ---

TEST_F(BuildingsControllerTest, NewProfileBuildsTheCastleThenUnlocksTheSawmillAndStartsAfterTheMesh) {
    // The sawmill needs the castle at level 1. The castle is placed active, so it builds itself to
    // level 1 during Start and meets this without any saved record.
    Requires("Sawmill", {{"Castle", 1}});
    Building castle = Scene("Castle", "Castle", true);
    Building sawmill = Scene("Sawmill", "Sawmill");
    Watch(*sawmill.view);
    engine::LogCapture log;
    Start();

    // ASSERT stops the test here on null, because the next check dereferences the record.
    ASSERT_NE(Record("guid-Castle"), nullptr) << "the castle's first start is saved";
    EXPECT_EQ(Record("guid-Castle")->Level, 1);
    EXPECT_EQ(castle.view->Level(), 1);
    // The castle already stands at level 1, yet the lock holds: requirements are evaluated in a
    // pass on the next frame, not inside Start.
    EXPECT_TRUE(sawmill.view->IsLocked());
    EXPECT_EQ(Lines("SignalBuildingDestroyAllEnemies").size(), 1u) << "no enemy building: fired during the start";
    EXPECT_EQ(Lines("SignalLevelStart"), Journal{}) << "the mesh is not built yet";
    EXPECT_EQ(Lines("mesh"), Journal{"mesh build next frame"});

    // Drops the start's lines so the comparison below can match the whole journal. That exact list
    // fixes the order: the unlock is announced before the mesh is updated, and characters are
    // created before the level start signal.
    journal.clear();
    Frame();
    EXPECT_FALSE(sawmill.view->IsLocked());
    EXPECT_EQ(journal, (Journal{"OnBuildingUnlock Sawmill", "onUnlock", "mesh update with signal", "mesh built",
                                "create characters", "SignalLevelStart"}));
    EXPECT_EQ(Lines("["), Journal{});
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u) << building_view_test::Joined(log);
}

TEST_F(BuildingsControllerTest, LaterStartRestoresTheSavedLevelInsteadOfBuilding) {
    Building castle = Scene("Castle", "Castle", true);
    // The castle is also active, so without this record it would build itself to level 1. The
    // saved 3 has to win.
    Saved("guid-Castle", 3);
    Start();
    EXPECT_EQ(castle.view->Level(), 3);
    EXPECT_EQ(Record("guid-Castle")->Level, 3);
    // A single line, marked as a restore, shows that bringing back level 3 is not replayed as
    // three separate level-ups.
    EXPECT_EQ(Lines("SignalBuildingLevelUp"), Journal{"SignalBuildingLevelUp restore"});
}

TEST_F(BuildingsControllerTest, StartIsPreparationRestoreProgressResumedBuildsThenTheMesh) {
    Building castle = Scene("Castle", "Castle", true);
    Building farm = Scene("Farm", "Farm");
    farm.object->AddComponent<game::OcBuildTrigger>();
    castle.object->AddComponent<game::OcBuildTrigger>();
    Data("Farm").SetPriceBuild({std::make_shared<game::CurrencyAmount>(nullptr, 1)});
    Saved("guid-Castle", 2);
    // Creates the outer table and takes a reference to the farm's entry in one expression. The
    // entry starts out as an empty handle, so it needs its own table before Set can be called
    // through it.
    auto &paid = (*(gameData->LevelVo->BuildZoneAccumulated =
                        game::NewTable<std::string, game::CurrencyAmountsTable>()))["guid-Farm"];
    paid = game::NewTable<std::string, int32_t>();
    paid->Set("", 4);
    gameData->LevelVo->BuildingBuildPrepare = game::NewList<std::string>();
    gameData->LevelVo->BuildingBuildPrepare->push_back("guid-Farm");
    gameData->LevelVo->BuildingBuildPrepare->push_back("guid-Castle"); // built already: not resumed
    Start();

    // Lines picks journal entries by substring and keeps their order. The castle, saved at level
    // 2, gets its build zone hidden; the unbuilt farm gets its saved 4 back and then its build. No
    // build line for the castle shows that its queued guid was passed over.
    EXPECT_EQ(Lines("zone"), (Journal{"build zone hidden Castle", "zone progress Farm  4", "build zone build Farm"}));
    // The three iterators point into the same journal vector, so comparing them compares the
    // positions of the events.
    const auto restore = std::find(journal.begin(), journal.end(), "SignalBuildingLevelUp restore");
    const auto resumed = std::find(journal.begin(), journal.end(), "build zone build Farm");
    const auto mesh = std::find(journal.begin(), journal.end(), "mesh build next frame");
    EXPECT_TRUE(restore < resumed && resumed < mesh) << "restore, then resumed builds, then the mesh";
}

TEST_F(BuildingsControllerTest, DamagedNegativeLevelStartsUnbuiltAndIsLogged) {
    Building farm = Scene("Farm", "Farm");
    Saved("guid-Farm", -2);
    // The capture must exist before Start, since the message is logged while the save is being
    // loaded.
    engine::LogCapture log;
    Start();
    EXPECT_EQ(farm.view->Level(), 0);
    EXPECT_TRUE(log.Contains("[BuildingsController] LoadBuildingsFromSave error level -2 below 0 for guid guid-Farm"));
    // Loading corrects the view to 0 but leaves the stored -2 alone, so reading a save does not
    // rewrite it.
    EXPECT_EQ(Record("guid-Farm")->Level, -2) << "the record changes only at the building's next save";
}

TEST_F(BuildingsControllerTest, SavedDestructionSpawnsTheRemainsAndFlagsTheEntity) {
    Building tower = Scene("Tower", "Tower");
    tower.view->isEnemy = true;
    tower.object->AddComponent<game::OcBuildingTarget>();
    // The third argument marks the record as destroyed. The level stays at 1, so destruction is
    // kept apart from the level and has to be restored separately.
    Saved("guid-Tower", 1, true);
    Start();
    EXPECT_EQ(Lines("remains"), Journal{"remains of Tower"});
    EXPECT_TRUE(tower.view->Entity()->isDestroyed());
}

// Asked at every qualifying start: remote configuration on, the flag at 1,
// the building set and built.
TEST_F(BuildingsControllerTest, RateTheAppIsAskedOnlyWhenItsBuildingStands) {
    Settings(R"({"useRemoteConfig": true})");
    config.SetBuildingBuildIdRateUs(&Data("Farm"));
    Scene("Castle", "Castle", true);
    Scene("Farm", "Farm");
    // Counts the popup requests among all calls recorded by the offline SDK, which also holds
    // unrelated ones.
    const auto asked = [] {
        const auto &calls = sdk::Vexolt::Offline().Calls();
        return std::count_if(calls.begin(), calls.end(),
                             [](const sdk::VexoltCall &call) { return call.name == "showRateUsPopup"; });
    };
    sdk::Vexolt::Offline().ClearCalls();
    Start();
    EXPECT_EQ(asked(), 0) << "the farm is not built";

    Saved("guid-Farm", 1);
    // Loads the same game data again, now with a farm record at level 1, which acts as a second
    // start. The count reaches 1 because the first start asked nothing.
    controller->SetLoadedData(gameData, false);
    EXPECT_EQ(asked(), 1);
}

TEST_F(BuildingsControllerTest, BallistaUseTimesAndZoneProgressAreRestoredPerGuid) {
    Building farm = Scene("Farm", "Farm", true);
    // Three components share one building, so a single guid has to find its entry in three
    // separate saved tables.
    farm.object->AddComponent<game::OcBallista>();
    farm.object->AddComponent<game::OcTradeTent>();
    farm.object->AddComponent<game::OcCollectionZone>();
    const game::DateTime used = game::DateTime::FromParts(2026, 3, 4, 5, 6, 7, game::DateTimeKind::Utc);
    game::LevelVo &level = *gameData->LevelVo;
    level.BallistasLastUsedTime = game::NewTable<std::string, game::DateTime>();
    level.BallistasLastUsedTime->Set("guid-Farm", used);
    level.TradeTentCollectedZoneAccumulated = game::NewTable<std::string, game::CurrencyAmountsTable>();
    auto &filled = (*level.TradeTentCollectedZoneAccumulated)["guid-Farm"] = game::NewTable<std::string, int32_t>();
    filled->Set("Wood", 3);
    level.CollectionStockZone = game::NewTable<std::string, game::SavedList<game::CurrencyAmountPtr>>();
    auto &stock = (*level.CollectionStockZone)["guid-Farm"] = game::NewList<game::CurrencyAmountPtr>();
    stock->push_back(std::make_shared<game::CurrencyAmount>(nullptr, 1));
    stock->push_back(std::make_shared<game::CurrencyAmount>(nullptr, 1));
    Start();
    EXPECT_EQ(farm.object->GetComponent<game::OcBallista>()->LastUsedTime(), used);
    // The 1 matches the single currency in the saved table, not its amount of 3.
    EXPECT_EQ(Lines("tent progress"), Journal{"tent progress Farm 1"});
    EXPECT_EQ(Lines("stock"), Journal{"stock Farm 2"});
}

// --- Unlocks ---

struct RequirementCase {
    // Becomes the test name suffix, so it must be unique and use only letters, digits and
    // underscores, as GoogleTest requires.
    const char *name;
    // Also decides whether the test raises the provider's level later; an inactive provider is
    // left as it is.
    bool providerActive;
    // Level written to the provider's saved record before Start.
    int32_t providerLevel;
    // Expected after Start plus one frame, and again straight after the level-up.
    bool unlockedAtStart;
    bool unlockedAfterLevelUp;
};

// GoogleTest finds this by argument-dependent lookup and prints the row's name on failure instead
// of its raw bytes.
void PrintTo(const RequirementCase &row, std::ostream *out) {
    *out << row.name;
}

// WithParamInterface adds just the parameter access, because the fixture already brings the test
// base class that TestWithParam would add a second time.
class RequirementTest : public BuildingsControllerFixture, public testing::WithParamInterface<RequirementCase> {};

TEST_P(RequirementTest, UnlocksTheFrameAfterTheRequiredLevelStands) {
    const RequirementCase &row = GetParam();
    Requires("Farm", {{"Sawmill", 2}});
    Building sawmill = Scene("Sawmill", "Sawmill", row.providerActive);
    Building farm = Scene("Farm", "Farm");
    Saved("guid-Sawmill", row.providerLevel);
    Start();
    Frame();
    EXPECT_EQ(!farm.view->IsLocked(), row.unlockedAtStart);

    // LevelUp adds one level: the first row goes from 1 to the required 2 and unlocks the farm,
    // the second goes from 2 to 3 with the farm already unlocked.
    if (row.providerActive)
        sawmill.view->LevelUp(0);
    EXPECT_EQ(!farm.view->IsLocked(), row.unlockedAtStart) << "the pass waits for the next frame";
    Frame();
    EXPECT_EQ(!farm.view->IsLocked(), row.unlockedAfterLevelUp);
}

INSTANTIATE_TEST_SUITE_P(Cases, RequirementTest,
                         testing::Values(RequirementCase{"active_at_1_then_2", true, 1, false, true},
                                         RequirementCase{"active_at_2", true, 2, true, true},
                                         RequirementCase{"inactive", false, 0, false, false}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(BuildingsControllerTest, ChainIsUnlockedOneFrameLaterByTheSecondPass) {
    Requires("Sawmill", {{"Castle", 2}});
    Requires("Farm", {{"Sawmill", 1}});
    Building castle = Scene("Castle", "Castle", true);
    Building sawmill = Scene("Sawmill", "Sawmill", true);
    Building farm = Scene("Farm", "Farm");
    Start();
    // Uses up the passes scheduled by the start, so the frames below count only those that follow
    // from the level-up.
    Frames(2); // the start's own passes

    castle.view->LevelUp(0); // schedules exactly one pass
    Frame();
    EXPECT_TRUE(sawmill.view->IsActive());
    // Unlocking activates the sawmill, and its first start builds it to level 1, which is what the
    // farm requires. The farm still waits, because this happened during the pass.
    EXPECT_EQ(sawmill.view->Level(), 1);
    EXPECT_TRUE(farm.view->IsLocked()) << "the sawmill was no provider when the pass began";
    Frame();
    EXPECT_FALSE(farm.view->IsLocked()) << "its activation scheduled the next pass";
}

TEST_F(BuildingsControllerTest, UnlocksHeldDuringAPresentationAreAnnouncedAtReleaseInOrder) {
    Requires("Farm", {{"Castle", 2}});
    Requires("Quarry", {{"Castle", 2}});
    Building castle = Scene("Castle", "Castle", true);
    Building farm = Scene("Farm", "Farm");
    Building quarry = Scene("Quarry", "Quarry");
    Watch(*farm.view);
    Start();
    Frames(2);

    controller->SetBlockUnlockBuilding(true);
    castle.view->LevelUp(0);
    // Removes the lines of the level-up itself, leaving those of the pass that runs while
    // announcements are held.
    journal.clear();
    Frame();
    EXPECT_FALSE(farm.view->IsLocked()) << "unlocked at once";
    EXPECT_FALSE(quarry.view->IsLocked());
    EXPECT_EQ(Lines("OnBuildingUnlock"), Journal{});
    EXPECT_EQ(Lines("onUnlock"), Journal{});
    EXPECT_EQ(Lines("mesh update"), Journal{}) << "no update while held";
    EXPECT_EQ(controller->GetBlockedUnlockBuilding().size(), 2u);

    journal.clear();
    controller->UnlockBlockedBuildings();
    // Only the farm is watched, so only it adds an onUnlock line. Both buildings share one mesh
    // update, which comes after the last announcement.
    EXPECT_EQ(journal,
              (Journal{"OnBuildingUnlock Farm", "onUnlock", "OnBuildingUnlock Quarry", "mesh update with signal"}));
    EXPECT_TRUE(controller->GetBlockedUnlockBuilding().empty());
    EXPECT_FALSE(controller->BlockUnlockBuilding());
}

TEST_F(BuildingsControllerTest, TravelLevelWritesNothingAndRunsNoPass) {
    sceneController.isTravelLevel = true;
    // The castle's first build would meet this requirement on an ordinary level, so the farm
    // staying locked shows that the pass did not run.
    Requires("Farm", {{"Castle", 1}});
    Building castle = Scene("Castle", "Castle", true);
    Building farm = Scene("Farm", "Farm");
    Start();
    Frames(2);
    EXPECT_EQ(Record("guid-Castle"), nullptr) << "the first build is not written on a travel level";
    EXPECT_TRUE(farm.view->IsLocked());
    castle.view->LevelUp(0);
    // Start, level-up and destruction are each an occasion to write the castle's record, and none
    // of them may do so here.
    bus.Fire(game::SignalBuildingDestroyInProcess{"guid-Castle"});
    Frames(2);
    EXPECT_EQ(Record("guid-Castle"), nullptr);
    EXPECT_TRUE(farm.view->IsLocked());
}

TEST_F(BuildingsControllerTest, PlayerLevelUnlocksARecordedBuildingAtItsRequiredLevel) {
    Building farm = Scene("Farm", "Farm");
    // No castle is placed, so this requirement cannot be met and the unlock has to come from the
    // player level.
    Requires("Farm", {{"Castle", 1}});
    farm.object->AddComponent<game::OcUnlockByCastleLevelUp>().requiredLevel = 3;
    // Equal to the required level, so the boundary itself counts as reached. No frame is run
    // before the checks: this unlock happens within Start.
    playerService.player.SetLevel(3);
    Start();
    EXPECT_FALSE(farm.view->IsLocked());
    EXPECT_EQ(Lines("OnBuildingUnlock"), Journal{"OnBuildingUnlock Farm"});
}

// --- Saving and granting ---

TEST_F(BuildingsControllerTest, LevelUpWritesLevelAndTransferAndAnEmptyGuidIsLogged) {
    std::vector<std::string> errors;
    definition.ReadJson(R"({"type": "BuildingData", "fields": {"shouldTransfer": true}})", "Castle.json", errors);
    Building castle = Scene("Castle", "Castle", true);
    Building farm = Scene("Farm", "Farm", true);
    // Scene has already assigned a guid, so it is blanked afterwards and before Start, where the
    // farm's first build has no key to save under.
    farm.object->GetComponent<game::MapGuid>()->SetGuid("");
    engine::LogCapture log;
    Start();
    castle.view->LevelUp(0);
    ASSERT_NE(Record("guid-Castle"), nullptr);
    EXPECT_EQ(Record("guid-Castle")->Level, 2);
    EXPECT_TRUE(Record("guid-Castle")->ShouldTransfer);
    EXPECT_TRUE(log.Contains("[BuildingsController] BuildingLevelUp error guid not set for building Farm, save data "
                             "for this building skipped"))
        << building_view_test::Joined(log);
}

TEST_F(BuildingsControllerTest, BuildPreparationKeepsTheGuidUntilTheBuildAndGrantsByKind) {
    std::vector<std::string> errors;
    game::CurrencyData xp, wood;
    xp.SetIdentity("Game/Currency/Xp", "Xp");
    xp.ReadJson(R"({"type": "CurrencyData", "fields": {"isXp": true}})", "Xp.json", errors);
    wood.SetIdentity("Game/Currency/Wood", "Wood");
    Data("Farm").SetAddCurrencyOnBuild(
        {std::make_shared<game::CurrencyAmount>(&xp, 5), std::make_shared<game::CurrencyAmount>(&wood, 2)});
    Scene("Castle", "Castle", true);
    Building farm = Scene("Farm", "Farm", true);
    farm.object->AddComponent<game::OcBuildTrigger>();
    Start();
    journal.clear();

    bus.Fire(game::SignalBuildingBuildPrepare{farm.view});
    // The repeated signal must not queue the guid twice, yet each signal still requests a save,
    // hence one entry and two save lines.
    bus.Fire(game::SignalBuildingBuildPrepare{farm.view});
    EXPECT_EQ(*gameData->LevelVo->BuildingBuildPrepare, std::vector<std::string>{"guid-Farm"});
    EXPECT_EQ(Lines("SignalSaveGame").size(), 2u);

    // Completing the build takes the guid off the queue, so a later start does not resume it, and
    // pays out the grants: the currency flagged isXp flies, the other is added directly.
    bus.Fire(game::SignalBuildingBuild{farm.view});
    EXPECT_TRUE(gameData->LevelVo->BuildingBuildPrepare->empty());
    ASSERT_EQ(currency.flown.size(), 1u);
    EXPECT_EQ(currency.flown[0].amount->Id(), "Xp");
    EXPECT_EQ(currency.flown[0].root, &farm.view->Entity()->buildTrigger().Data->GetTransform())
        << "experience flies from the build zone";
    ASSERT_EQ(currency.added.size(), 1u);
    EXPECT_EQ(currency.added[0].amount->Id(), "Wood");
    EXPECT_TRUE(currency.added[0].playSound);
}

TEST_F(BuildingsControllerTest, StartUpChecksLogEveryPriceWithoutCurrency) {
    // The farm is not placed in the scene: the price checks go through the building data, not the
    // placed buildings.
    Data("Farm").SetPriceBuild({std::make_shared<game::CurrencyAmount>(nullptr, 1)});
    game::CurrencyData wood;
    wood.SetIdentity("Game/Currency/Wood", "Wood");
    Data("Farm").SetAddCurrencyOnBuild(
        {std::make_shared<game::CurrencyAmount>(&wood, 1), std::make_shared<game::CurrencyAmount>(nullptr, 1)});
    engine::LogCapture log;
    Start();
    EXPECT_TRUE(log.Contains("[BuildingsController] CheckBuildingsData error price for data id : Farm; index 0"));
    // The reported index is the position in the list: wood at 0 is valid, the entry without a
    // currency is at 1.
    EXPECT_TRUE(
        log.Contains("[BuildingsController] CheckBuildingsData error addCurrencyAmount for data id : Farm; index 1"));
}

TEST_F(BuildingsControllerTest, RequiredRowWithoutABuildingIsLoggedAndNeverMet) {
    Requires("Farm", {{"Palace", 1}});
    Scene("Castle", "Castle", true);
    Building farm = Scene("Farm", "Farm");
    engine::LogCapture log;
    Start();
    // Gives the unlock passes time to run, so the lock below is their outcome and not just the
    // state at start.
    Frames(2);
    EXPECT_TRUE(log.Contains("[BuildingsController] potential error : not set requiredBuilding for building Farm"));
    EXPECT_TRUE(farm.view->IsLocked());
}

} // namespace
