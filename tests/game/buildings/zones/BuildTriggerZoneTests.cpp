// Build zones: shown by the building's lock and unlock, the required-level
// sign, the payment and the build with everything it announces.

#include "PaymentZoneFixture.h"

#include "game/buildings/components/OcBuildingCharacterLevel.h"

#include "game/config/tables/ConfigScheme.h"

#include "sdk/vexolt/Vexolt.h"

namespace payment_test {
namespace {

class BuildZones : public PaymentZoneFixture {
protected:
    // The tests call this before Start or Inject, so the price is in place when the zone is set
    // up.
    Site &WoodSite(const std::string &name, glm::vec3 at, int32_t price) {
        Site &site = BuildSite(name, at);
        site.data.SetPriceBuild({Price(*wood, price)});
        return site;
    }
};

// Pays in two visits. The first is too short for all 6 wood, and since the exact amount depends on
// timing, the test works out the counter as 6 - paid. At the end 8 - 6 = 2 wood are left, so the
// part paid on the first visit was not charged again.
TEST_F(BuildZones, PayingThePriceBuildsTheBuildingAndKeepsItsEmptiedCounters) {
    Site &farm = WoodSite("Farm", {0, 0, 0}, 6);
    Start();
    ASSERT_TRUE(farm.IsZoneShown());
    EXPECT_EQ(farm.Shown("Wood"), "6");
    Give(*wood, 8);
    StandIn(farm);
    Run(0.25f);
    Leave();
    // Wood that was already flying when the leader left gets time to arrive, so the amount read
    // next no longer changes.
    Run(1.0f);
    const int32_t paid = Saved(farm, "Wood", true);
    ASSERT_GT(paid, 0);
    ASSERT_LT(paid, 6);
    EXPECT_EQ(farm.Shown("Wood"), std::to_string(6 - paid));
    EXPECT_EQ(farm.view->Level(), 0);

    StandIn(farm);
    Run(2.0f);
    EXPECT_EQ(farm.view->Level(), 1);
    EXPECT_TRUE(farm.view->IsActive());
    EXPECT_EQ(Balance("Wood"), 2);
    // The saved progress goes away with the build, while the counter object remains and is set
    // back to 0.
    EXPECT_FALSE(HasSaved(farm, true));
    EXPECT_FALSE(farm.IsZoneShown());
    ASSERT_NE(farm.Counter("Wood"), nullptr) << "the counters stay";
    EXPECT_EQ(farm.Counter("Wood")->AccumulatedProgressAmount, 0);
    EXPECT_EQ(Count("building build Farm"), 1u);
}

TEST_F(BuildZones, ABuiltBuildingIgnoresItsZone) {
    Site &farm = WoodSite("Farm", {0, 0, 0}, 6);
    Start();
    farm.view->SetIsActive(true);
    // The zone is switched on by hand, so it is the state of the building, and not a hidden zone,
    // that keeps the wood from being taken.
    farm.zone->GameObject().SetActive(true);
    Give(*wood, 8);
    // Drops whatever was recorded while setting up, so the count at the end covers the visit only.
    journal.clear();
    StandIn(farm);
    Run(1.0f);
    EXPECT_TRUE(launches.empty());
    EXPECT_EQ(Balance("Wood"), 8);
    EXPECT_EQ(Count("building build Farm"), 0u);
}

// The price is 3 wood and 2 stone, and the leader has 5 wood only. Three pieces fly, no more than
// the price asks for, and are kept as progress. Saved gives -1 when there is no entry, which
// differs from an entry of 0. The building waits until the stone is paid as well.
TEST_F(BuildZones, AMissingCurrencyFliesNothingWhileTheOthersPay) {
    Site &farm = BuildSite("Farm", {0, 0, 0});
    farm.data.SetPriceBuild({Price(*wood, 3), Price(*stone, 2)});
    Start();
    Give(*wood, 5);
    StandIn(farm);
    Run(1.0f);
    EXPECT_EQ(launches.size(), 3u);
    EXPECT_EQ(Saved(farm, "Wood", true), 3);
    EXPECT_EQ(Saved(farm, "Stone", true), -1) << "nothing of stone was paid";
    EXPECT_EQ(farm.view->Level(), 0);
    Give(*stone, 2);
    // He steps out and in again after getting the stone, so the second payment starts from a new
    // entry into the zone.
    Leave();
    StandIn(farm);
    Run(1.0f);
    EXPECT_EQ(farm.view->Level(), 1);
}

TEST_F(BuildZones, APriceWithoutCurrencyHidesTheCanvasLogsAndIsSkipped) {
    Site &farm = BuildSite("Farm", {0, 0, 0});
    farm.data.SetPriceBuild({std::make_shared<game::CurrencyAmount>(nullptr, 3), Price(*wood, 2)});
    // Capturing starts before Start because the error is logged while the zones are being set up.
    engine::LogCapture log;
    Start();
    ASSERT_EQ(log.Count(engine::LogLevel::Error), 1u);
    EXPECT_EQ(log.Lines().front().text,
              "[BuildTriggerZoneAddedReactiveSystem] error data - not set PriceBuild for Farm");
    // Hiding the price does not switch the zone off: it still takes the 2 wood, and that alone
    // completes the build.
    EXPECT_FALSE(farm.IsPriceShown());
    Give(*wood, 2);
    StandIn(farm);
    Run(1.0f);
    EXPECT_EQ(farm.view->Level(), 1) << "the price without currency does not hold the build back";
}

// With nothing to pay, the build happens within StandIn itself, without a single Run and without
// anything flying.
TEST_F(BuildZones, AnEmptyPriceListBuildsOnTheFirstActivation) {
    Site &farm = BuildSite("Farm", {0, 0, 0});
    Start();
    StandIn(farm);
    EXPECT_TRUE(launches.empty());
    EXPECT_EQ(farm.view->Level(), 1);
}

// Entering the zone hides it and sends the prepare event, but the level stays at 0. The direct
// call to Build takes the place of the presentation, which would make it later.
TEST_F(BuildZones, ACastleExpansionIsPreparedAndBuiltOnlyByItsPresentation) {
    Site &keep = BuildSite("Keep", {0, 0, 0});
    keep.build->buildAction = game::EBuildingBuildAction::CastleExpand;
    Start();
    StandIn(keep);
    EXPECT_FALSE(keep.IsZoneShown());
    EXPECT_EQ(Count("build prepare Keep"), 1u);
    EXPECT_EQ(keep.view->Level(), 0);
    buildSystem->Build(*keep.Entity(), true);
    EXPECT_EQ(keep.view->Level(), 1);
}

TEST_F(BuildZones, OnATravelLevelNoZoneShowsOrListens) {
    // Set before Start, because the zones decide during set-up whether to listen. The unlock at
    // the end therefore reaches nobody.
    travel.isTravel = true;
    Site &farm = BuildSite("Farm", {0, 0, 0});
    farm.build->shouldShowRequiredLevel = true;
    Start();
    EXPECT_FALSE(farm.IsZoneShown());
    EXPECT_FALSE(farm.sign->GameObject().ActiveSelf());
    farm.view->Unlock(false);
    EXPECT_FALSE(farm.IsZoneShown()) << "no unlock subscription";
}

TEST_F(BuildZones, LockAndUnlockHideAndShowAndAfterThePreparationTheZoneWaitsForTheCamera) {
    Site &farm = WoodSite("Farm", {0, 0, 0}, 4);
    farm.view->isLocked = true;
    farm.build->shouldHighlightCamera = true;
    Start();
    EXPECT_FALSE(farm.IsZoneShown()) << "locked";
    farm.view->Unlock(false);
    EXPECT_TRUE(farm.IsZoneShown()) << "before the level is prepared it shows at once";
    farm.view->Lock();
    EXPECT_FALSE(farm.IsZoneShown());

    // From this signal on, an unlock no longer shows a zone that has shouldHighlightCamera set.
    // Show(false) leaves it waiting as well, and Show(true) ends the wait.
    bus.Fire(game::SignalLevelPrepareComplete{});
    farm.view->Unlock(false);
    EXPECT_FALSE(farm.IsZoneShown()) << "waits for the camera visit";
    farm.zone->Show(false);
    EXPECT_FALSE(farm.IsZoneShown());
    farm.zone->Show(true);
    EXPECT_TRUE(farm.IsZoneShown());
    EXPECT_EQ(farm.Shown("Wood"), "4");
}

// The smithy needs the castle at 2, so its sign has three lines: the need, the castle's caption
// and the level. The guild needs the hero building at 4, and its sign shows a plain level caption
// with the star.
TEST_F(BuildZones, TheSignNamesTheBlockingBuildingOrShowsTheStarAndFollowsTheLanguage) {
    Site &castle = UpgradeSite("Castle", {20, 0, 0}, 1);
    Site &hero = UpgradeSite("Hero", {30, 0, 0}, 1);
    // This component on the required building, not on the one that carries the sign, makes the
    // difference between the two signs.
    hero.object->AddComponent<game::OcBuildingCharacterLevel>();
    Site &smithy = BuildSite("Smithy", {0, 0, 0});
    smithy.build->shouldShowRequiredLevel = true;
    smithy.view->isLocked = true;
    smithy.data.SetRequiredBuildings({game::RequiredBuildingData(&castle.data, 2)});
    Site &guild = BuildSite("Guild", {10, 0, 0});
    guild.build->shouldShowRequiredLevel = true;
    guild.view->isLocked = true;
    guild.data.SetRequiredBuildings({game::RequiredBuildingData(&hero.data, 4)});
    Start();

    EXPECT_TRUE(smithy.sign->GameObject().ActiveSelf());
    EXPECT_EQ(smithy.sign->textCaption->text, "en:general_need\nen:building_caption_Castle\nen:general_lvl 2");
    EXPECT_EQ(smithy.sign->textLevel->text, "2");
    EXPECT_FALSE(smithy.sign->iconLevelStar->ActiveSelf());
    EXPECT_EQ(guild.sign->textCaption->text, "en:general_level");
    EXPECT_EQ(guild.sign->textLevel->text, "4");
    EXPECT_TRUE(guild.sign->iconLevelStar->ActiveSelf());

    // The captions are rewritten in place by the change of language, without a new Start.
    texts.ChangeLanguage("ja");
    EXPECT_EQ(smithy.sign->textCaption->text, "ja:general_need\nja:building_caption_Castle\nja:general_lvl 2");
    EXPECT_EQ(guild.sign->textCaption->text, "ja:general_level");

    castle.view->LevelUp(0); // the castle reaches 2: nothing blocks, the first row's level stays
    EXPECT_EQ(smithy.sign->textLevel->text, "2");
}

// The level is raised and the save requested before the building is activated, and the view's own
// build event comes last, so its listeners find the rest done. The player's virtual level goes
// from 4 to 5 before the analytics are sent, since the event already carries 5.
TEST_F(BuildZones, TheBuildAnnouncesItselfInOrder) {
    Site &farm = BuildSite("Farm", {0, 0, 0});
    Start();
    gameData->LevelPlayerVirtual = 4;
    gameData->MissionAnalyticsData = std::make_shared<game::MissionAnalyticsDto>(1);
    // These two taps write into the same journal as the inherited ones, which places the sound and
    // the view's event in the overall order.
    bus.GetStream<game::SignalPlaySoundFx>().Subscribe([this] { journal.push_back("sound"); }).AddTo(signalTaps);
    farm.view->OnBuild().Subscribe([this] { journal.push_back("view build"); }).AddTo(signalTaps);
    buildSystem->Build(*farm.Entity(), false);
    EXPECT_EQ(journal, (Journal{"feedback", "level up Farm", "save", "activate Farm", "sound",
                                "interstitial ad_interstitial_event_building_created",
                                "analytics castle_improved building_name=Farm",
                                "analytics level_complete_advance tag=Build,level_player_virtual=5,extra=Build Farm",
                                "building build Farm", "view build"}));
    EXPECT_EQ(gameData->LevelPlayerVirtual, 5);
    ASSERT_NE(gameData->MissionAnalyticsData->BuildingsBuilds, nullptr);
    EXPECT_EQ(*gameData->MissionAnalyticsData->BuildingsBuilds, (std::vector<std::string>{"Farm"}));

    journal.clear();
    // With the time scale at 0 game time stands still, yet the update arrives between 0.9 and 1.1
    // seconds. A paused game therefore does not hold back the navigation mesh.
    time.SetTimeScale(0.0f); // the mesh update counts unscaled time
    Run(0.9f);
    EXPECT_TRUE(journal.empty());
    Run(0.2f);
    EXPECT_EQ(journal, (Journal{"nav update"}));
}

TEST_F(BuildZones, TheRateUsBuildingAsksForARatingInsteadOfAnAd) {
    Site &farm = BuildSite("Farm", {0, 0, 0});
    game::GameConfig::ConfigSchemeApplyData(config, {{"useRemoteConfig", "true"}});
    // Makes the farm the one building whose completion asks for a rating; the ad event expected in
    // the test above must then stay at 0.
    config.SetBuildingBuildIdRateUs(&farm.data);
    Start();
    engine::LogCapture log;
    // Forgets the calls made during Start, so the single popup counted below belongs to the build.
    sdk::Vexolt::Offline().ClearCalls();
    buildSystem->Build(*farm.Entity(), false);
    EXPECT_EQ(Count("interstitial ad_interstitial_event_building_created"), 0u);
    const auto &calls = sdk::Vexolt::Offline().Calls();
    EXPECT_EQ(std::count_if(calls.begin(), calls.end(),
                            [](const sdk::VexoltCall &call) { return call.name == "showRateUsPopup"; }),
              1);
    bool logged = false;
    for (const engine::LogLine &line : log.Lines())
        logged = logged || line.text == "[BuildTriggerZoneAddedReactiveSystem] Show rate us from Vexolt";
    EXPECT_TRUE(logged);
}

TEST_F(BuildZones, ABatchEndingAfterTheLeaderMovedOnPaysOnlyTheZoneHeStandsIn) {
    // Flights of 0.6 seconds outlast the 0.4 seconds at the left zone, so wood is still in the air
    // when the leader moves on.
    lootData.lootDropOnSpendData.durationFlyToTarget = 0.6f;
    Site &left = WoodSite("Left", {0, 0, 0}, 10);
    Site &right = WoodSite("Right", {6, 0, 0}, 10);
    Start();
    Give(*wood, 4);
    StandIn(left);
    Run(0.4f);
    ASSERT_EQ(launches.size(), 4u);
    Give(*wood, 14);
    StandIn(right);
    Run(3.0f);
    // The four pieces count for the left zone, where they were launched, although the leader
    // stands in the right one when they land. Of the next 14 wood the right zone takes its 10; the
    // left still lacks 6 but takes none of the rest, because nobody stands there.
    EXPECT_EQ(Saved(left, "Wood", true), 4);
    EXPECT_EQ(right.view->Level(), 1);
}

// Inject leaves room to set the saved amount before Execute creates the counters. Taken as it
// stands, -3 would leave 6 + 3 = 9 to pay; it counts as 0 instead, so the zone shows 6, and the
// error names the building by its guid.
TEST_F(BuildZones, ANegativeSavedAmountIsRestoredAsNothingPaid) {
    Site &farm = WoodSite("Farm", {0, 0, 0}, 6);
    Inject();
    engine::LogCapture log;
    buildSystem->SetAccumulatedProgressAmount(*farm.Entity(), -3, "Wood");
    buildSystem->Execute();
    ASSERT_EQ(log.Count(engine::LogLevel::Error), 1u);
    EXPECT_NE(log.Lines().front().text.find("guid-Farm"), std::string::npos);
    EXPECT_EQ(farm.Shown("Wood"), "6");
}

} // namespace
} // namespace payment_test
