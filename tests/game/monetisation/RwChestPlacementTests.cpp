// Reward chest spots over real trigger zones, a real building view and the
// shared tween runner, with a clock the test turns (real and game time apart).

#include "game/buildings/zones/ZoneFixture.h"
#include "game/config/currencies/RecordingCurrencyController.h"

#include "game/buildings/components/BuildingView.h"
#include "game/characters/registry/ICharactersController.h"
#include "game/config/collectables/InteractiveObject.h"
#include "game/config/currencies/CurrencyAmount.h"
#include "game/config/currencies/ICurrencyController.h"
#include "game/config/tables/AdConfig.h"
#include "game/config/tables/GameConfig.h"
#include "game/config/tables/RwChestsData.h"
#include "game/core/save/SavedRecords.h"
#include "game/core/scenes/IDataLoadController.h"
#include "game/core/scenes/SceneLoadedDto.h"
#include "game/core/services/ITimeProvider.h"
#include "game/monetisation/RwChestPlacement.h"
#include "game/monetisation/RwChestPlacementItemData.h"
#include "game/screens/IUiChestRewardPresenter.h"

#include "engine/kernel/Log.h"
#include "engine/reactive/Subject.h"
#include "engine/tween/TweenRunner.h"

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace rw_chest_test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Real seconds, fed into the ad config below. One full round is 10 + 5 = 15 s, and the probe times
// in the tests are worked out from these two numbers, so changing either one moves them.
constexpr int kCooldown = 10;
constexpr int kDisappear = 5;

// The popup as the spot sees it: it notes its calls and, like the real one,
// hands the spot its time back on closing.
class RecordingPopup final : public game::IUiChestRewardPresenter {
public:
    explicit RecordingPopup(level_test::Journal &journal) : _journal(journal) {}
    // The spot is kept so that Close can answer it later. Opening again simply replaces it.
    void Open(game::RwChestPlacement *spot) override {
        _journal.push_back("popup open");
        _spot = spot;
    }
    void Close() override {
        _journal.push_back("popup closed");
        // The spot is told once per opening. It is cleared afterwards, so a further Close is still
        // journalled but no longer reaches the spot, which lets a test close the popup by hand
        // before the leader walks out of the zone.
        if (_spot != nullptr)
            _spot->CloseUi();
        _spot = nullptr;
    }
    // The offer mode is no chest spot's business.
    void OpenUiOffer(const game::UiOfferDataChest &) override {}
    engine::Observable<bool> OnCloseUiOffer() const override { return _closed.AsObservable(); }
    engine::Observable<engine::Unit> OnClaimUiOffer() const override { return _unit.AsObservable(); }
    engine::Observable<engine::Unit> OnIncomeUiOffer() const override { return _unit.AsObservable(); }

private:
    level_test::Journal &_journal;
    game::RwChestPlacement *_spot = nullptr;
    engine::Subject<bool> _closed;
    engine::Subject<engine::Unit> _unit;
};

// Real time in whole frames of the fixture, apart from the game's scaled time.
class FrameClock final : public game::ITimeProvider {
public:
    // Keeps a reference to the fixture's running time, so the clock moves with each step and needs
    // no update of its own. The time scale has no part in it.
    explicit FrameClock(const double &now) : _now(now) {}
    float DeltaTime() const override { return 0.0f; }
    float FixedDeltaTime() const override { return 0.02f; }
    game::DateTime GetUtcTime() const override {
        const int64_t base = game::DateTime::FromParts(2026, 1, 1, 0, 0, 0, game::DateTimeKind::Utc).Ticks();
        // Seconds become ticks on top of a fixed start date: at now = 2.5 the result is the base
        // plus 2.5 times kTicksPerSecond. Rounding to the nearest tick stops a sum of frame times
        // that falls a hair short from losing one.
        return {base + static_cast<int64_t>(std::llround(_now * game::DateTime::kTicksPerSecond)),
                game::DateTimeKind::Utc};
    }

private:
    const double &_now;
};

// Hands out the fixture's scene data and treats loading as finished: CompleteSceneLoad calls back
// before it returns, and the load stream stays silent because nothing here pushes into it.
class SceneData final : public game::IDataLoadController {
public:
    explicit SceneData(game::SceneLoadedDto &data) : _data(data) {}
    engine::Observable<game::SceneLoadedDto *> OnSceneLoad() const override { return _load.AsObservable(); }
    game::SceneLoadedDto &SceneLoadedData() override { return _data; }
    void CompleteSceneLoad(std::function<void()> complete) override { complete(); }

private:
    game::SceneLoadedDto &_data;
    engine::Subject<game::SceneLoadedDto *> _load;
};

// Flights are held until the test lands them; ground drops are noted.
class LootCurrencies final : public currency_test::RecordingCurrencyController {
public:
    struct Flight {
        game::CurrencyAmountPtr amount;
        engine::Transform *target;
        std::function<void()> arrive;
    };
    std::vector<Flight> flights;
    struct Drop {
        game::CurrencyAmountPtr amount;
        glm::vec3 position;
        bool shouldStack;
        int32_t maxInDrop;
    };
    std::vector<Drop> drops;

    // Stores the completion callback and does not run it, so a reward stays in the air until a
    // test calls arrive. The empty sequence means there is no animation to wait for, and the start
    // position and the last callback are ignored.
    engine::Sequence PlayerMainAddCurrency(const game::CurrencyAmountPtr &amount, const glm::vec3 &,
                                           engine::Transform *target, std::function<void()> complete,
                                           std::function<void(int32_t)>) override {
        flights.push_back({amount, target, std::move(complete)});
        return {};
    }
    void DropLootInGround(const game::CurrencyAmountPtr &amount, const glm::vec3 &position, bool shouldStack,
                          int32_t maxInDrop) override {
        drops.push_back({amount, position, shouldStack, maxInDrop});
    }
};

class RwChestPlacementTest : public zones_test::ZoneFixture {
protected:
    RwChestPlacementTest() {
        // The component types are registered before MakeSpot or the lines below add any components
        // to scene objects.
        game::InteractiveObject::RegisterType(registry);
        game::RwChestPlacement::RegisterTypes(registry);
        resources.assets[game::GameConfig::PathAdsData] = &ads;
        // The values go in as JSON strings built from the two constants, giving "10" and "5", so
        // the config and the expected times in the tests cannot drift apart.
        config.ApplyAdConfigData(R"([{"Key": "rw_chest_cooldown_time", "Value": ")" + std::to_string(kCooldown) +
                                 R"("}, {"Key": "rw_chest_disappear_time", "Value": ")" + std::to_string(kDisappear) +
                                 R"("}])");
        // One amount object of 30 shared by all the chests that MakeSpot creates. The reward tests
        // can therefore compare pointers to see that the same amount was passed on.
        wood = std::make_shared<game::CurrencyAmount>(&Currency("Wood", 0, 0), 30);
        scope.Bind<game::GameConfig>().FromInstance(&config);
        scope.Bind<game::IUiChestRewardPresenter>().FromInstance(&popup);
        scope.Bind<game::ITimeProvider>().FromInstance(&clock);
        scope.Bind<game::IDataLoadController>().FromInstance(&loadData);
        scope.Bind<game::ICurrencyController>().FromInstance(&currencies);
        scope.Bind<game::ICharactersController>().FromInstance(&characters);
        scope.Bind<engine::Scope>().FromInstance(&scope);
        scope.Build();
        leader = &MakeWalker("Leader", kOutside);
        building = &scenes->CreateObject("Sawmill").AddComponent<game::BuildingView>();
    }
    // The base fixture's members outlive this class's own. Scope and scenes are taken down here
    // while popup, clock, currencies and config data, which the spots were given, still exist.
    ~RwChestPlacementTest() override {
        taps.Dispose();
        scope.Dispose();
        scenes.reset();
    }

    // A spot of `count` chests under it (each its own object), a zone that
    // reports at once, and the building; injected as the level start does.
    game::RwChestPlacement &MakeSpot(int count = 3, bool withBuilding = true, bool withZone = true) {
        engine::SceneObject &object = scenes->CreateObject("ChestSpot");
        // The object is switched off while it is put together, so the spot becomes active only
        // once its chests, zone and building are in place. Injection follows the switch-on.
        object.SetActive(false);
        auto &spot = object.AddComponent<game::RwChestPlacement>();
        for (int i = 0; i < count; ++i) {
            engine::SceneObject &chestObject = scenes->CreateObject("Chest" + std::to_string(i));
            chestObject.GetTransform().SetParent(&object.GetTransform(), false);
            auto &chest = chestObject.AddComponent<game::RwChestPlacementItemData>();
            chest.SetCollectedCurrency(wood);
            // Only the second chest drops its reward on the ground; the others send theirs flying.
            // A reward test needs at least two chests to see both ways.
            chest.dropOnTheGround = i == 1;
            EXPECT_TRUE(scope.Inject(chest));
            spot.placementData.emplace_back(&chest);
        }
        // The zone is made and started even when withZone is false. In that case it is just not
        // linked, so the missing-part test covers an unset reference and not an absent object.
        game::TriggerZone &zone = MakeZone("ChestZone");
        zone.stopToActivate = false;
        zone.GameObject().GetTransform().SetParent(&object.GetTransform(), false);
        Start(zone);
        if (withZone)
            spot.activateTriggerZone = &zone;
        if (withBuilding)
            spot.requiredBuildingToActivate = building;
        object.SetActive(true);
        EXPECT_TRUE(scope.Inject(spot));
        return spot;
    }

    // Frames of real time; the game time goes at `timeScale`.
    void Run(double seconds) {
        // Adding 0.5 rounds to the nearest whole frame, so a quotient such as 614.9999 gives 615
        // and not 614. A negative time gives no frames.
        const int frames = static_cast<int>(seconds / kFrame + 0.5);
        for (int i = 0; i < frames; ++i) {
            Step();
            // The tween runner is shared by the whole process and is not moved by Step, so it is
            // updated by hand after each one. It receives both the scaled and the real frame time,
            // and with the time scale at 0 only the latter advances.
            engine::TweenRunner::Main().Update(time.DeltaTime(), time.UnscaledDeltaTime());
        }
    }
    // Real time since the test began.
    void RunTo(double at) { Run(at - now); }

    // The index of the one chest showing, -1 for none; a showing chest has its zone on.
    static int Showing(const game::RwChestPlacement &spot) {
        int shown = -1;
        int count = 0;
        for (size_t i = 0; i < spot.placementData.size(); ++i) {
            if (spot.placementData[i]->GameObject().ActiveSelf()) {
                shown = static_cast<int>(i);
                ++count;
            }
        }
        const bool zoneOn =
            spot.ActivateTriggerZone() != nullptr && spot.ActivateTriggerZone()->GameObject().ActiveSelf();
        EXPECT_LE(count, 1) << "more than one chest shows";
        EXPECT_EQ(zoneOn, shown >= 0) << "the zone is on exactly while a chest shows";
        return shown;
    }
    // The extra frame lets the zone notice the move, so the popup has reacted by the time this
    // returns.
    void WalkTo(glm::vec3 to) {
        Move(*leader, to);
        Run(kFrame);
    }
    // Take also empties the journal, so each call returns the popup lines since the last one and
    // throws the rest away. The rfind call with position 0 is a starts-with test.
    std::vector<std::string> PopupCalls() {
        std::vector<std::string> calls;
        for (const std::string &line : Take())
            if (line.rfind("popup", 0) == 0)
                calls.push_back(line);
        return calls;
    }

    game::AdConfig ads;
    // This and the next two members keep references to base fixture members, which are constructed
    // earlier and destroyed later.
    RecordingPopup popup{journal};
    FrameClock clock{now};
    SceneData loadData{sceneData};
    LootCurrencies currencies;
    game::CurrencyAmountPtr wood;
    engine::SceneObject *leader = nullptr;
    game::BuildingView *building = nullptr;
    engine::LogCapture log;
};

// ---- the cycle ----

class ChestCycle : public RwChestPlacementTest, public ::testing::WithParamInterface<float> {};

TEST_P(ChestCycle, ShowsEachChestInTurnAndRepeatsTheLastOnRealTime) {
    // Set before the spot exists, so the whole cycle runs at this scale. With 0 the game is
    // paused, and the same probe times must still hold because the spot counts real time.
    time.SetTimeScale(GetParam());
    game::RwChestPlacement &spot = MakeSpot(3);
    EXPECT_EQ(Showing(spot), -1) << "hidden before the building levels up";
    Run(30.0);
    EXPECT_EQ(Showing(spot), -1) << "nothing runs before the first level-up";

    building->LevelUp(0);
    const double start = now;
    // Chest k shows from cooldown + k * (disappear + cooldown) for the disappear time.
    struct Probe {
        double at;
        int chest;
    };
    // The probes sit a quarter second either side of each change. Chest 0 shows from 10 to 15,
    // chest 1 from 25 to 30 and chest 2 from 40 to 45; then chest 2 comes back at 55 and at 70,
    // since the index has nowhere further to go.
    const std::vector<Probe> probes = {{9.75, -1}, {10.25, 0},  {14.75, 0}, {15.25, -1}, {24.75, -1}, {25.25, 1},
                                       {29.75, 1}, {30.25, -1}, {40.25, 2}, {45.25, -1}, {55.25, 2},  {70.25, 2}};
    for (const Probe &probe : probes) {
        RunTo(start + probe.at);
        EXPECT_EQ(Showing(spot), probe.chest) << "at " << probe.at << " s after the level-up";
        EXPECT_EQ(spot.IsActive, probe.chest >= 0) << "at " << probe.at << " s after the level-up";
    }
    EXPECT_EQ(spot.CurrentIndex(), 2) << "the index stops at the last chest";
}

INSTANTIATE_TEST_SUITE_P(TimeScale, ChestCycle, ::testing::Values(1.0f, 0.0f),
                         [](const auto &info) { return info.param == 0.0f ? "Paused" : "Normal"; });

TEST_F(RwChestPlacementTest, OnlyTheFirstLevelUpStartsTheCycle) {
    game::RwChestPlacement &spot = MakeSpot(3);
    building->LevelUp(0);
    const double start = now;
    RunTo(start + 8.0);
    // If this restarted the cooldown, the first chest would come at 18 s and the probe at 10.25 s
    // would find nothing.
    building->LevelUp(0);
    RunTo(start + 10.25);
    EXPECT_EQ(Showing(spot), 0) << "a second level-up does not restart the cooldown";
    RunTo(start + 12.0);
    // If this renewed the showing, the chest would last until 17 s and still be there at 15.25 s.
    building->LevelUp(0);
    RunTo(start + 15.25);
    EXPECT_EQ(Showing(spot), -1) << "nor does it keep the chest";
}

TEST_F(RwChestPlacementTest, ABuildingRestoredFromTheSaveStartsNothingUntilItLevelsUp) {
    game::BuildingVo saved;
    saved.Level = 2;
    // Restored before the spot is made, so the spot meets a building that already has a level.
    // Sixty seconds would hold several full rounds, so a cycle started by the restored level would
    // be caught.
    building->RestoreState(saved);
    game::RwChestPlacement &spot = MakeSpot(3);
    Run(60.0);
    EXPECT_EQ(Showing(spot), -1);
    building->LevelUp(0);
    const double start = now;
    RunTo(start + 10.25);
    EXPECT_EQ(Showing(spot), 0);
}

TEST_F(RwChestPlacementTest, WithOffersOffTheSpotIsOffAndStaysOff) {
    // Has to come before MakeSpot, because the spot is already off when MakeSpot returns. The
    // level-up and the active record then try the two ways a chest could otherwise be brought up.
    Settings(R"({"currencyOffersEnabled": false})");
    game::RwChestPlacement &spot = MakeSpot(3);
    EXPECT_FALSE(spot.GameObject().ActiveSelf());
    building->LevelUp(0);
    spot.SetData(game::RwChestVo{1, true, 0.0f});
    Run(30.0);
    EXPECT_FALSE(spot.GameObject().ActiveInHierarchy());
    EXPECT_FALSE(spot.IsActive);
}

// ---- the popup ----

TEST_F(RwChestPlacementTest, AnOpenPopupHoldsTheChestAndClosingLetsTheRestRun) {
    game::RwChestPlacement &spot = MakeSpot(3);
    building->LevelUp(0);
    const double start = now;
    RunTo(start + 11.0);
    ASSERT_EQ(Showing(spot), 0);
    // Discards what the journal gathered so far, so the next check sees only what the walk caused.
    Take();
    WalkTo(kInside);
    EXPECT_THAT(PopupCalls(), ElementsAre("popup open"));
    RunTo(start + 20.0);
    EXPECT_EQ(Showing(spot), 0) << "held past its disappear time while the popup is open";
    WalkTo(kOutside);
    EXPECT_THAT(PopupCalls(), ElementsAre("popup closed"));
    // About 4 s of its 5 were left when the popup opened.
    RunTo(start + 23.5);
    EXPECT_EQ(Showing(spot), 0);
    RunTo(start + 24.5);
    EXPECT_EQ(Showing(spot), -1);
    RunTo(start + 34.75);
    EXPECT_EQ(Showing(spot), 1) << "the next chest follows one cooldown later";
}

TEST_F(RwChestPlacementTest, CollectingHidesTheChestAtOnceButTheNextWaitsForTheDisappearEnd) {
    game::RwChestPlacement &spot = MakeSpot(3);
    building->LevelUp(0);
    const double start = now;
    RunTo(start + 11.0);
    WalkTo(kInside);
    spot.Collect();
    EXPECT_EQ(Showing(spot), -1) << "hidden at once";
    // No frame passes between the opening and this call, so the popup holds the timer for
    // practically no time and the disappear end stays at about 15 s.
    popup.Close(); // the popup closes itself after a grant
    spot.Collect();
    EXPECT_EQ(currencies.flights.size(), 1u) << "a second collect of the same showing gives nothing";
    WalkTo(kOutside);
    // A cooldown counted from the collect at 11 s would bring the next chest at about 21 s.
    // Counted from the disappear end it is 15 + 10 = 25 s, which the two probes enclose.
    RunTo(start + 24.75);
    EXPECT_EQ(Showing(spot), -1) << "the cooldown starts at the disappear end, not at the collect";
    RunTo(start + 25.25);
    EXPECT_EQ(Showing(spot), 1);
}

// ---- the reward ----

TEST_F(RwChestPlacementTest, AFlyingRewardIsCreditedOnArrivalAndAGroundOneIsDropped) {
    game::RwChestPlacement &spot = MakeSpot(2);
    building->LevelUp(0);
    const double start = now;
    RunTo(start + 10.25);
    ASSERT_EQ(spot.GetRwPlacementItemData(), spot.placementData[0].Get());
    spot.Collect();
    ASSERT_EQ(currencies.flights.size(), 1u);
    EXPECT_EQ(currencies.flights[0].amount, wood);
    EXPECT_THAT(currencies.added, IsEmpty()) << "nothing is credited while the reward flies";
    // Plays the part of the flight's end. Only now does the spot credit the currency, with sound
    // and with neither skip flag set.
    currencies.flights[0].arrive();
    ASSERT_EQ(currencies.added.size(), 1u);
    EXPECT_EQ(currencies.added[0].amount, wood);
    EXPECT_TRUE(currencies.added[0].playSound);
    EXPECT_FALSE(currencies.added[0].skipConverted);
    EXPECT_FALSE(currencies.added[0].skipSendAnalytics);

    RunTo(start + 25.25);
    ASSERT_EQ(Showing(spot), 1);
    spot.Collect();
    ASSERT_EQ(currencies.drops.size(), 1u) << "the second chest drops its reward on the ground";
    EXPECT_EQ(currencies.drops[0].maxInDrop, spot.placementData[1]->maxInDrop);
    const glm::vec3 base = spot.placementData[1]->GetTransform().Position() + glm::vec3(0.0f, 1.0f, 0.0f);
    // The drop point is the chest's position raised by 1, plus a sideways shift that is at least 0
    // and below 0.3 on x and z. The test checks the range because the exact shift is not fixed.
    const glm::vec3 offset = currencies.drops[0].position - base;
    EXPECT_TRUE(offset.x >= 0.0f && offset.x < 0.3f && offset.y == 0.0f && offset.z >= 0.0f && offset.z < 0.3f)
        << "dropped beside the chest, 1 up";
    // Both counts still stem from the first chest: a ground drop is neither credited by the spot
    // nor sent flying.
    EXPECT_EQ(currencies.added.size(), 1u);
    EXPECT_EQ(currencies.flights.size(), 1u);
}

// ---- saved state ----

TEST_F(RwChestPlacementTest, ARecordResumesTheChestWithTheTimeItHadLeft) {
    game::RwChestPlacement &spot = MakeSpot(3);
    building->LevelUp(0);
    const double start = now;
    RunTo(start + 12.5);
    const std::shared_ptr<game::RwChestVo> record = spot.GetData();
    EXPECT_EQ(record->CurrentIndex, 0);
    EXPECT_TRUE(record->IsActive);
    // The chest showed at 10 s, so 2.5 s have passed at 12.5 s and the record keeps 2. The half
    // second is dropped.
    EXPECT_EQ(record->TimePassedSeconds, 2.0f) << "whole seconds since the chest showed";

    // The same spot handed a later state: chest 2, showing for 3 s more.
    spot.SetData(game::RwChestVo{2, true, 2.0f});
    EXPECT_EQ(Showing(spot), 2);
    RunTo(start + 15.25);
    EXPECT_EQ(Showing(spot), 2) << "the old timer was replaced, not kept";
    RunTo(start + 15.75);
    EXPECT_EQ(Showing(spot), -1);

    // A damaged record names a chest the spot lacks, or more time than there was.
    spot.SetData(game::RwChestVo{9, false, 99.0f});
    EXPECT_EQ(spot.CurrentIndex(), 2);
    Run(0.25);
    EXPECT_EQ(Showing(spot), 2) << "a cooldown already over shows the chest at once";
}

TEST_F(RwChestPlacementTest, ARecordHandedOverBeforeTheBuildingIsBuiltWaitsForItsFirstLevelUp) {
    game::RwChestPlacement &spot = MakeSpot(3);
    // Chest 1, hidden, with 4 s of its cooldown used. The 20 s that follow must not count: after
    // the level-up the remaining 10 - 4 = 6 s still have to run, as the probes at 5.75 and 6.25 s
    // show.
    spot.SetData(game::RwChestVo{1, false, 4.0f});
    Run(20.0);
    EXPECT_EQ(Showing(spot), -1);
    building->LevelUp(0);
    const double start = now;
    RunTo(start + 5.75);
    EXPECT_EQ(Showing(spot), -1);
    RunTo(start + 6.25);
    EXPECT_EQ(Showing(spot), 1) << "the record's cooldown less its passed time";
}

TEST_F(RwChestPlacementTest, ASpotWithoutAMapGuidNamesItselfOnce) {
    game::RwChestPlacement &spot = MakeSpot(1);
    EXPECT_EQ(spot.Guid(), "");
    // Asked twice on purpose. The empty answer stays the same, but the error is logged only the
    // first time.
    EXPECT_EQ(spot.Guid(), "");
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1u);
    EXPECT_TRUE(log.Contains("not found guid for ChestSpot"));
}

// ---- set-up faults ----

struct MissingPart {
    // One spot with a single part left out. The name becomes the test's name, the next three
    // fields are passed to MakeSpot, and error is the end of the expected log line.
    const char *name;
    int chests;
    bool building;
    bool zone;
    const char *error;

    friend void PrintTo(const MissingPart &row, std::ostream *out) { *out << row.name; }
};

class SpotSetUp : public RwChestPlacementTest, public ::testing::WithParamInterface<MissingPart> {};

TEST_P(SpotSetUp, AMissingPartIsLoggedOnceAndTheSpotStaysDormant) {
    const MissingPart &row = GetParam();
    game::RwChestPlacement &spot = MakeSpot(row.chests, row.building, row.zone);
    // The fault is reported during set-up, before any level-up. The same count is checked again at
    // the end, so a message repeated each frame or by Collect would fail the test.
    ASSERT_EQ(log.Count(engine::LogLevel::Error), 1u);
    EXPECT_TRUE(log.Contains(std::string("[RwChestPlacement] error ChestSpot: ") + row.error))
        << log.Lines().front().text;
    building->LevelUp(0);
    Run(30.0);
    EXPECT_FALSE(spot.IsActive);
    spot.Collect(); // nothing to give, nothing breaks
    EXPECT_THAT(currencies.flights, IsEmpty());
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1u);
}

INSTANTIATE_TEST_SUITE_P(Parts, SpotSetUp,
                         ::testing::Values(MissingPart{"NoChests", 0, true, true, "no chests"},
                                           MissingPart{"NoBuilding", 2, false, true, "no requiredBuildingToActivate"},
                                           MissingPart{"NoZone", 2, true, false, "no activateTriggerZone"}),
                         [](const auto &info) { return std::string(info.param.name); });

// ---- authoring ----

TEST_F(RwChestPlacementTest, FillingFromTheTableSkipsUnknownRewardsAndReplacesTheTemplate) {
    game::RwChestPlacement &spot = MakeSpot(0, true, true);
    // A spot without chests logs an error when it is set up. That is expected here and is cleared
    // so the log holds only what filling from the table writes.
    log.Clear();
    engine::SceneObject &model = scenes->CreateObject("ChestGold");
    // The models a table row can ask for by name; the rows below name ChestGold.
    spot.chests.emplace_back(&model);
    engine::SceneObject &templateObject = scenes->CreateObject("ChestTemplate");
    engine::SceneObject &look = scenes->CreateObject("ChestPlain");
    look.GetTransform().SetParent(&templateObject.GetTransform(), false);
    auto &original = templateObject.AddComponent<game::RwChestPlacementItemData>();
    // Set to true while the table rows end in false, so the value found on the new chest shows
    // which of the two was used.
    original.dropOnTheGround = true;
    spot.itemTemplate = &original;
    sceneData.CollectedResources.emplace_back(&original);

    game::RwChestsData table;
    // Two rows are refused, one for a currency that does not exist and one for an amount of 0.
    // Each is logged and skipped, and the third row still becomes a chest.
    table.RwChestsTableData = {{"chest_bad", "Nothing", 5, "ChestGold", "", "c_bad", false},
                               {"chest_zero", "Wood", 0, "ChestGold", "", "c_zero", false},
                               {"chest_gold", "Wood", 40, "ChestGold", "", "c_gold", false}};
    spot.ReApplyPlacementData(table);
    EXPECT_TRUE(log.Contains("RwChestPlacement error DeserializeCurrencyAmount for RWChestID = chest_bad"));
    EXPECT_TRUE(log.Contains("RwChestPlacement error DeserializeCurrencyAmount for RWChestID = chest_zero"));
    ASSERT_EQ(spot.placementData.size(), 1u);
    game::RwChestPlacementItemData &chest = *spot.placementData[0];
    EXPECT_EQ(chest.Caption(), "c_gold");
    ASSERT_NE(chest.CollectedCurrency(), nullptr);
    EXPECT_EQ(chest.CollectedCurrency()->Amount(), 40);
    EXPECT_TRUE(chest.dropOnTheGround) << "the template's drop setting, not the table's";
    EXPECT_EQ(&chest.GetTransform().Parent()->GameObject(), &spot.GameObject());
    // Child 0 is the look that came with the template and child 1 is the model added for the row.
    // The model's name is compared only by its beginning, so a suffix on the copy is allowed.
    ASSERT_EQ(chest.GetTransform().ChildCount(), 2);
    EXPECT_FALSE(chest.GetTransform().GetChild(0).GameObject().ActiveSelf()) << "the template's look is hidden";
    EXPECT_EQ(chest.GetTransform().GetChild(1).GameObject().Name().rfind("ChestGold", 0), 0u);
    EXPECT_THAT(sceneData.CollectedResources, IsEmpty());
    // The template is gone only after a frame has run. From here on the reference original must
    // not be used; the check goes through the spot's own handle, which then reads as null.
    Run(kFrame);
    EXPECT_EQ(spot.itemTemplate.Get(), nullptr) << "the template is destroyed";
}

} // namespace
} // namespace rw_chest_test
