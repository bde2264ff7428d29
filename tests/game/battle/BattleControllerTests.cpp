// The battle flow over doubles on a hand-ticked clock: the level start and
// its transitions, the camera introduction, the level timer, the end of a
// battle, the defeat countdown and the mission analytics.

#include "BattleFlowDoubles.h"

#include "game/config/currencies/RecordingCurrencyController.h"
#include "game/guidance/missions/NullMissionDeps.h"

#include "game/buildings/components/BuildingView.h"
#include "game/buildings/upgrades/ICameraHighlightController.h"
#include "game/characters/CharacterView.h"
#include "game/config/tables/BuildingData.h"
#include "game/config/tables/ConfigScheme.h"
#include "game/core/ecs/GameContext.h"
#include "game/core/ecs/GameEntity.h"
#include "game/guidance/missions/ITargetIndicatorsController.h"
#include "game/guidance/missions/Mission.h"
#include "game/screens/common/UiLoadingClouds.h"
#include "game/screens/common/UiLoadingView.h"
#include "sdk/vexolt/Vexolt.h"

#include "engine/files/MemoryContentFiles.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/TypeRegistry.h"

#include <gtest/gtest.h>

#include <ostream>

namespace battle_flow_test {
namespace {

// Runs the battle flow against the doubles inherited from BattleFlow and checks it mainly through
// the journal, the ordered list of lines those doubles write. A test first sets the state it
// needs, such as a travel scene, buildings, save data or a spawn point, then calls Make. It then
// drives the flow with Start, with signals fired on the bus and with Advance, which moves the
// clock by hand. Expected journals are compared whole where the order of effects matters, and by
// prefix through Lines or Count where one kind of line matters. The real scene manager is here
// only because the views are components and need scene objects.
class BattleControllerTest : public ::testing::Test, public BattleFlow {
protected:
    // The SDK keeps its recorded calls in static state that outlives a fixture. Resetting it
    // before and after each test keeps calls counted in one test from showing up in another.
    void SetUp() override { sdk::Vexolt::Reset({}); }
    void TearDown() override { sdk::Vexolt::Reset({}); }

    // A building of that definition id at `position`, found by the level's lookups.
    game::BuildingView &Building(const std::string &id, const glm::vec3 &position) {
        // The id serves both as the object's name and as the lookup key, so a second call with the
        // same id would make the lookup answer with the newer view. The lookup holds a plain
        // pointer to a component that belongs to the scene object.
        engine::SceneObject &object = scenes.CreateObject(id);
        object.GetTransform().SetPosition(position);
        auto &view = object.AddComponent<game::BuildingView>();
        buildings.byId[id] = &view;
        return view;
    }
    // The flag in the signal tells the two endings apart: true is a won battle, false the leader's
    // death. Both mark the battle complete.
    void WinBattle() { bus.Fire(game::SignalBattleComplete{true}); }
    void LoseLeader() { bus.Fire(game::SignalBattleComplete{false}); }
    void SoldiersOver() { bus.Fire(game::SignalPlayersSoldiersOver{}); }
    // The level index counts from zero while analytics count from one, so index 2 is reported as
    // level_num=3. Stars are stored under the raw index 2.
    void Travel() {
        scene.isTravel = true;
        scene.levelIndex = 2;
        scene.scene = "island_2";
    }
    // The cast keeps comparisons with plain int literals free of signed and unsigned mixing.
    int Count(const std::string &prefix) const { return static_cast<int>(Lines(prefix).size()); }

    engine::TypeRegistry registry;
    engine::MemoryContentFiles files;
    // Members are built in declaration order, so the registry and the files must stand above the
    // resources, and the resources above the scene manager that takes them.
    engine::Resources resources{files, registry};
    engine::SceneManager scenes{resources};
};

// --- Level start ---

enum class Shown { LoadingView, CloudsMain, CloudsTravel, Nothing };

// One row names the view that is active when the level starts and what the flow must then do,
// split into the effects of the start itself and those of the following second.
struct TransitionCase {
    const char *name;
    Shown shown;
    Journal atStart;     // the journal right after SignalLevelStart
    Journal afterSecond; // what one second of unscaled time adds
    // Expected scene.showSdkOverlay after that second; it is 1 only in the row that starts from
    // the loading view.
    int sdkOverlay;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the row's name in failure
// messages instead of its raw bytes.
void PrintTo(const TransitionCase &row, std::ostream *out) {
    *out << row.name;
}

class Transitions : public BattleControllerTest, public ::testing::WithParamInterface<TransitionCase> {};

TEST_P(Transitions, EachLoadingViewEndsAndTheIntroductionRunsWhenItShould) {
    const TransitionCase &row = GetParam();
    // Both views exist in every row, and only their active flags differ. The flow therefore has to
    // choose by what is shown, not by which pointer is set.
    engine::SceneObject &loading = scenes.CreateObject("loading");
    loading.SetActive(row.shown == Shown::LoadingView);
    loadingView = &loading.AddComponent<game::UiLoadingView>();
    engine::SceneObject &clouds = scenes.CreateObject("clouds");
    clouds.SetActive(row.shown == Shown::CloudsMain || row.shown == Shown::CloudsTravel);
    loadingClouds = &clouds.AddComponent<game::UiLoadingClouds>();
    if (row.shown == Shown::CloudsTravel)
        Travel();
    Make();

    Start();
    // Event and save lines are dropped from a copy because a travel start adds both, as a later
    // test checks. Without the filter the travel row could not share kIntroduction with the main
    // level rows.
    Journal startLines = journal;
    startLines.erase(
        std::remove_if(startLines.begin(), startLines.end(),
                       [](const std::string &line) { return line.rfind("event", 0) == 0 || line == "save"; }),
        startLines.end());
    EXPECT_EQ(startLines, row.atStart);
    // Checked before the clock moves: the loading view must already be gone when the start signal
    // returns.
    EXPECT_FALSE(loading.ActiveSelf());
    // Clearing here leaves only what the next second adds, so a row with an empty afterSecond
    // proves that the introduction does not run twice.
    journal.clear();
    Advance(1.0);
    EXPECT_EQ(journal, row.afterSecond);
    EXPECT_FALSE(clouds.ActiveSelf()) << "the clouds' clip has no length here, so they go at the first frame";
    EXPECT_EQ(scene.showSdkOverlay, row.sdkOverlay);
    EXPECT_TRUE(flow->IsLevelPrepareComplete());
}

// No building is placed in these rows, so there is no point to show. The joystick is hidden and
// shown again with no camera line in between, and the level is prepared at once.
const Journal kIntroduction{"joystick hidden", "joystick shown", "level prepared, flag unset"};

// Only the clouds on the main level delay the introduction: the start just sets the camera wide,
// and the rest follows within the second. On a travel level the same clouds do not hold it back.
INSTANTIATE_TEST_SUITE_P(
    BattleController, Transitions,
    ::testing::Values(TransitionCase{"LoadingView", Shown::LoadingView, kIntroduction, {}, 1},
                      TransitionCase{"CloudsOnTheMainLevel",
                                     Shown::CloudsMain,
                                     {"camera wide"},
                                     {"camera in", "joystick hidden", "joystick shown", "level prepared, flag unset"},
                                     0},
                      TransitionCase{"CloudsOnATravelLevel", Shown::CloudsTravel, kIntroduction, {}, 0},
                      TransitionCase{"NoLoadingView", Shown::Nothing, kIntroduction, {}, 0}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(BattleControllerTest, WithTheCastlePointTheLevelIsReadyAfterTheHoldAndTheMove) {
    Building("Castle", {0.0f, 0.0f, 40.0f});
    characters.spawnPoint = {0.0f, 0.0f, 0.0f};
    Make();
    Start();
    // The camera is blocked before it is placed on the castle, and the joystick stays hidden. The
    // prepared line is absent because the hold has only begun.
    EXPECT_EQ(journal, (Journal{"joystick hidden", "camera blocked", "camera set"}));
    EXPECT_EQ(camera.position, glm::vec3(0.0f, 0.0f, 40.0f));

    // 1 s of hold, then 40 units at 20 units a second, in unscaled time.
    Advance(2.875, 0.0f);
    // The full wait is 1 + 40 / 20 = 3 s. The first check falls at 2.875 s and the second at 3.125
    // s, which leaves an eighth of a second on each side for frame steps.
    EXPECT_FALSE(flow->IsLevelPrepareComplete());
    Advance(0.25, 0.0f);
    EXPECT_TRUE(flow->IsLevelPrepareComplete());
    EXPECT_EQ(Lines("camera"),
              (Journal{"camera blocked", "camera set", "camera move", "camera arrived", "camera follows"}));
    EXPECT_EQ(journal.back(), "level prepared, flag unset");
    // The block taken at the start has to be released by the end of the introduction, or the
    // camera would stay blocked into play.
    EXPECT_FALSE(camera.isBlocked);
}

TEST_F(BattleControllerTest, AnIntroductionPointAtTheOriginCountsAsNone) {
    // The height is a millionth of a unit rather than zero, so an exact comparison with the origin
    // would fail this test; the flow has to compare with a tolerance.
    Building("Castle", {0.0f, 0.000001f, 0.0f});
    Make();
    Start();
    EXPECT_TRUE(flow->IsLevelPrepareComplete());
    EXPECT_EQ(Count("camera"), 0);
}

TEST_F(BattleControllerTest, ATravelStartCountsTheIslandBattleAndSavesBeforeThePreparedSignal) {
    Travel();
    saves.gameData->LevelPlayerVirtual = 4;
    Make();
    Start();
    EXPECT_EQ(saves.gameData->LevelPlayerVirtual, 5);
    // The whole journal is compared, unfiltered, because the order is the point: the raised count
    // of 5 must be saved before anyone hears that the level is prepared.
    EXPECT_EQ(journal, (Journal{"event LevelStarted level_num=3,level_name=island_2", "save", "joystick hidden",
                                "joystick shown", "level prepared, flag unset"}));
}

TEST_F(BattleControllerTest, TheFirstStartOfARunIsReportedOnceAndClearedOnTheNextFrame) {
    scene.isFirstGameInit = true;
    saves.gameData->LevelPlayerVirtual = 7;
    Make();
    Start();
    EXPECT_EQ(Lines("event"), (Journal{"event level_start_advance level_player_virtual=7"}));
    // Whatever else reads the flag during this start still sees a first run; one frame later it
    // reads false.
    EXPECT_TRUE(scene.isFirstGameInit) << "cleared on the next frame, not at once";
    Advance(kFrame);
    EXPECT_FALSE(scene.isFirstGameInit);
    // The SDK call leaves no journal line, so it is counted by name among the calls the offline
    // SDK recorded.
    int loaded = 0;
    for (const sdk::VexoltCall &call : sdk::Vexolt::Offline().Calls())
        loaded += call.name == "trackApplicationLoaded" ? 1 : 0;
    EXPECT_EQ(loaded, 1);

    // The flag is now false, so a second start in the same run adds no further event and the count
    // stays at one.
    Start();
    EXPECT_EQ(Count("event level_start_advance"), 1);
}

TEST_F(BattleControllerTest, TheLevelTimerCountsUnscaledSecondsAndStopsWhileTheApplicationIsPaused) {
    Make();
    Start();
    // The second argument is the time scale. At zero the scaled clock stands still, so the ten
    // seconds can only come from unscaled time.
    Advance(10.0, 0.0f);
    EXPECT_EQ(flow->AccumulatedLevelTimeSeconds(), 10);

    application.pause.OnNext(true);
    Advance(5.0);
    // The five seconds spent paused are left out, and counting resumes from 10, not from zero: 10
    // + 2 = 12 below.
    EXPECT_EQ(flow->AccumulatedLevelTimeSeconds(), 10);
    application.pause.OnNext(false);
    Advance(2.0);
    EXPECT_EQ(flow->AccumulatedLevelTimeSeconds(), 12);

    bus.Fire(game::SignalLevelComplete{});
    Advance(3.0);
    // The three seconds after completion neither change the reported 12 nor bring a second event.
    EXPECT_EQ(Lines("event level_complete"), (Journal{"event level_complete level_num=1,time_spent=12"}));
}

TEST_F(BattleControllerTest, ANewLevelStartRestartsTheTimerFromZero) {
    Make();
    Start();
    Advance(4.0);
    Start();
    Advance(2.0);
    // Without the restart the total would be 4 + 2 = 6.
    EXPECT_EQ(flow->AccumulatedLevelTimeSeconds(), 2);
}

TEST_F(BattleControllerTest, ACompletedIslandHidesNothingOnTheMainLevelAndReportsItselfOnATravelLevel) {
    Make();
    // No level was started, so the timer has never run and the time spent is reported as 0.
    bus.Fire(game::SignalLevelComplete{});
    EXPECT_EQ(Lines("event"), (Journal{"event level_complete level_num=1,time_spent=0"}));

    journal.clear();
    // The scene changes after Make on purpose: the flow must read travel state when the signal
    // arrives, not keep what it saw when it was built.
    Travel();
    saves.gameData->LevelPlayerVirtual = 3;
    bus.Fire(game::SignalLevelComplete{});
    EXPECT_EQ(Lines("event"), (Journal{"event level_complete level_num=3,time_spent=0",
                                       "event LevelComplete level_num=3,level_name=island_2",
                                       "event level_complete_advance tag=IslandComplete,level_player_virtual=3,"
                                       "extra=Level complete:island_2"}));
}

TEST_F(BattleControllerTest, TheAdvanceTagIsTheEnumerationValueIslandComplete) {
    Travel();
    Make();
    // The journal shows a tag only as text, so this test taps the signal itself to check the
    // enumeration's name and number. The data is copied out because the signal is only at hand
    // inside the callback.
    game::EventData sent;
    bus.GetStream<game::SignalAnalyticsCustomSend>()
        .Subscribe([&](const game::SignalAnalyticsCustomSend &signal) {
            if (signal.EventName == "level_complete_advance")
                sent = signal.EventData;
        })
        .AddTo(taps);
    bus.Fire(game::SignalLevelComplete{});
    const game::EventValue *tag = sent.Find("tag");
    // These are ASSERTs because the lines after them dereference the pointers.
    ASSERT_NE(tag, nullptr);
    ASSERT_NE(tag->AsEnum(), nullptr);
    EXPECT_EQ(*tag->AsEnum(), (game::EventEnum{"IslandComplete", 2}));
}

TEST_F(BattleControllerTest, PauseStopsTheSystemsAndTheScaledClock) {
    Make();
    bus.Fire(game::SignalGamePause{true});
    EXPECT_FLOAT_EQ(time.TimeScale(), 0.0f);
    bus.Fire(game::SignalGamePause{false});
    EXPECT_FLOAT_EQ(time.TimeScale(), 1.0f);
    // Firing the signal again with false has to undo both effects: the systems run again and the
    // time scale returns to 1.
    EXPECT_EQ(journal, (Journal{"systems paused", "systems run"}));
}

// --- Win and death ---

struct WinCase {
    // A null mission type leaves MissionProgress unset, which covers a win with no mission in
    // progress.
    const char *name;
    const char *missionType; // none when null
    int winCount;
};

void PrintTo(const WinCase &row, std::ostream *out) {
    *out << row.name;
}

class WinCounts : public BattleControllerTest, public ::testing::WithParamInterface<WinCase> {};

TEST_P(WinCounts, AnIslandWinCountsForTheWinMissionOnly) {
    const WinCase &row = GetParam();
    Travel();
    saves.gameData->MissionAnalyticsData = std::make_shared<game::MissionAnalyticsDto>(1);
    if (row.missionType != nullptr)
        saves.gameData->MissionProgress = std::make_shared<game::MissionProgressDto>(row.missionType, 0.0f);
    Make();
    WinBattle();
    EXPECT_EQ(saves.gameData->MissionBattleWinCount, row.winCount);
    // The castle count rises in all rows, whatever the mission; only MissionBattleWinCount depends
    // on the mission type.
    EXPECT_EQ(saves.gameData->MissionAnalyticsData->CastleCount, 1);
    EXPECT_TRUE(flow->IsBattleWinInTravel());
    EXPECT_TRUE(flow->IsBattleComplete());
    // Both counters go out in a single save.
    EXPECT_EQ(Count("save"), 1);
}

INSTANTIATE_TEST_SUITE_P(BattleController, WinCounts,
                         ::testing::Values(WinCase{"WinMission", "WinBattle_X_Times", 1},
                                           WinCase{"OtherMission", "GetLevel_X", 0}, WinCase{"NoMission", nullptr, 0}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(BattleControllerTest, AMainLevelWinIsNoTravelWin) {
    Make();
    WinBattle();
    EXPECT_FALSE(flow->IsBattleWinInTravel());
    EXPECT_TRUE(flow->IsBattleComplete());
    EXPECT_EQ(Count("victory loop"), 0);
}

TEST_F(BattleControllerTest, TheVictoryLoopStartsAtOnceOrWhenTheLastEnemyBuildingFalls) {
    Travel();
    Make();
    bus.Fire(game::SignalBuildingDestroyAllEnemies{});
    EXPECT_EQ(Count("victory loop"), 0) << "no loop before the win";

    // With two enemy buildings left, the win alone must not start the loop; it waits for the
    // signal that the last one fell. That same signal had no effect before the win.
    buildings.leftEnemies = 2;
    WinBattle();
    EXPECT_EQ(Count("victory loop"), 0);
    bus.Fire(game::SignalBuildingDestroyAllEnemies{});
    EXPECT_EQ(Count("victory loop"), 1);

    // A separate flow is needed because the first one has already won and played its loop. Here no
    // enemy buildings are set up, so the win starts the loop by itself.
    BattleFlow other;
    other.scene.isTravel = true;
    other.Make();
    other.bus.Fire(game::SignalBattleComplete{true});
    EXPECT_EQ(other.Lines("victory loop").size(), 1u);
}

TEST_F(BattleControllerTest, TheLeadersDeathRespawnsHimAfterTheDelayAndTheCameraMoveThenAsksForTheInterstitial) {
    saves.gameData->MissionAnalyticsData = std::make_shared<game::MissionAnalyticsDto>(1);
    characters.spawnPoint = {0.0f, 0.0f, 10.0f};
    Make();
    Start(); // remembers the spawn point
    // Drops the lines of the start, so the journal below shows only what the death causes.
    journal.clear();
    LoseLeader();
    EXPECT_TRUE(flow->IsBattleComplete());
    EXPECT_EQ(saves.gameData->MissionAnalyticsData->HeroDeathCount, 1);
    // The death is counted and saved at once, before the wait, so nothing of the record depends on
    // the respawn being reached.
    EXPECT_EQ(journal, (Journal{"save"}));

    // 1 s of delay and 10 units at 20 a second, with the game paused by time scale.
    Advance(1.375, 0.0f);
    // The respawn is due after 1 + 10 / 20 = 1.5 s; the checks fall at 1.375 s and 1.625 s.
    EXPECT_EQ(Count("respawn"), 0);
    Advance(0.25, 0.0f);
    // Only the last three lines are compared, as their order is what matters: the camera arrives,
    // the leader respawns, and only then is the ad requested.
    EXPECT_EQ(Journal(journal.end() - 3, journal.end()),
              (Journal{"camera arrived", "respawn", "ad ad_interstitial_event_death"}));
}

TEST_F(BattleControllerTest, StarsAreStoredUnderTheLevelIndexAndAPoorerReplayOverwritesThem) {
    Travel();
    Make();
    progress.stars = 3;
    flow->SaveCompleteLevelStarsCount();
    EXPECT_EQ(*saves.gameData->CompleteLevelStarsCount->Find(2), 3);
    progress.stars = 1;
    flow->SaveCompleteLevelStarsCount();
    // The latest result wins, not the best: 1 replaces 3 under the same index, and each call
    // saves.
    EXPECT_EQ(*saves.gameData->CompleteLevelStarsCount->Find(2), 1);
    EXPECT_EQ(Count("save"), 2);
}

// --- Defeat countdown ---

enum class Step { SoldiersOver, SalvoRuns, SalvoEnds, Win, Wait };

// A row is a script of steps played in order, followed by the expected outcome. A Wait lasts three
// seconds of unscaled time.
struct CountdownCase {
    const char *name;
    std::vector<Step> steps;
    bool lost;
    double lostAfter; // seconds since the last step, when lost
};

void PrintTo(const CountdownCase &row, std::ostream *out) {
    *out << row.name;
}

class Countdown : public BattleControllerTest, public ::testing::WithParamInterface<CountdownCase> {};

TEST_P(Countdown, TheIslandIsLostOnlyWhenTheCountdownRunsOut) {
    const CountdownCase &row = GetParam();
    Travel();
    saves.gameData->MissionAnalyticsData = std::make_shared<game::MissionAnalyticsDto>(1);
    Configure({{"missionsEnabled", "false"}});
    Make();
    int losses = 0;
    flow->OnTravelLose().Subscribe([&] { ++losses; }).AddTo(taps);
    for (Step step : row.steps) {
        switch (step) {
        case Step::SoldiersOver:
            SoldiersOver();
            break;
        case Step::SalvoRuns:
            // A running salvo is only a flag that the flow reads when the soldiers run out;
            // nothing is announced here.
            ballista.isAttacking = true;
            break;
        case Step::SalvoEnds:
            // The flag is lowered before the end is announced, so a handler that looks at the
            // ballista already sees it idle.
            ballista.isAttacking = false;
            ballista.attackComplete.OnNext(engine::Unit{});
            break;
        case Step::Win:
            WinBattle();
            break;
        case Step::Wait:
            Advance(3.0, 0.0f);
            break;
        }
    }
    if (row.lost) {
        // The loss is bracketed by a quarter of a second on each side: for 5 s the checks fall at
        // 4.75 s and 5.25 s after the last step.
        Advance(row.lostAfter - 0.25, 0.0f);
        EXPECT_EQ(losses, 0) << "too early";
        Advance(0.5, 0.0f);
    } else {
        // Four times the five-second countdown, so a loss that was merely late would still be
        // caught.
        Advance(20.0, 0.0f);
    }
    EXPECT_EQ(losses, row.lost ? 1 : 0);
    EXPECT_EQ(Count("event LevelFailed"), row.lost ? 1 : 0);
    Advance(20.0, 0.0f);
    EXPECT_EQ(losses, row.lost ? 1 : 0) << "one loss at most";
}

using S = Step;
// The countdown takes five seconds. Three seconds waited during a salvo do not count, so the
// second row still needs the full 5 after the salvo ends. In the third row the first salvo end
// starts the countdown, the wait uses up 3 and the next salvo end must not restart it, which
// leaves 5 - 3 = 2. A win stops the loss whether it comes before the soldiers run out, during the
// salvo or during the countdown.
INSTANTIATE_TEST_SUITE_P(
    BattleController, Countdown,
    ::testing::Values(
        CountdownCase{"WithoutASalvo", {S::SoldiersOver}, true, 5.0},
        CountdownCase{"DuringASalvoFromItsEnd", {S::SalvoRuns, S::SoldiersOver, S::Wait, S::SalvoEnds}, true, 5.0},
        CountdownCase{"OnceThoughLaterSalvoesEnd",
                      {S::SalvoRuns, S::SoldiersOver, S::SoldiersOver, S::SalvoEnds, S::Wait, S::SalvoEnds},
                      true,
                      2.0},
        CountdownCase{"NotAfterAWinDuringTheSalvo", {S::SalvoRuns, S::SoldiersOver, S::Win, S::SalvoEnds}, false, 0},
        CountdownCase{"AWinDuringTheCountdown", {S::SoldiersOver, S::Wait, S::Win}, false, 0},
        CountdownCase{"SoldiersLostAfterAWin", {S::Win, S::SoldiersOver}, false, 0}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(BattleControllerTest, SoldiersOverOnTheMainLevelOnlyCount) {
    saves.gameData->MissionAnalyticsData = std::make_shared<game::MissionAnalyticsDto>(1);
    Make();
    SoldiersOver();
    // Twice the length of the countdown, to show that none was started on the main level.
    Advance(10.0);
    EXPECT_EQ(saves.gameData->MissionAnalyticsData->DeathCount, 1);
    EXPECT_EQ(Count("event"), 0);
}

struct FailCase {
    const char *name;
    bool missionsEnabled;
    // Zero-based position in the mission table, unlike the mission's own Number, which starts at 1
    // here.
    int missionIndex;
    Journal events;
};

void PrintTo(const FailCase &row, std::ostream *out) {
    *out << row.name;
}

class FailEvents : public BattleControllerTest, public ::testing::WithParamInterface<FailCase> {};

TEST_P(FailEvents, ALossSendsTheFailureEventsOfTheMissionState) {
    const FailCase &row = GetParam();
    Travel();
    saves.gameData->LevelPlayerVirtual = 6;
    saves.gameData->MissionIndex = row.missionIndex;
    Configure({{"missionsEnabled", row.missionsEnabled ? "true" : "false"}});
    // The table gets a single row, so index 0 finds a mission and index 1 lies past the end.
    game::MissionData first;
    first.Number = 1;
    first.MissionType = "GetLevel_X";
    first.ParamX = "5";
    tables.missions.MissionsDatas = {first};
    Make();
    SoldiersOver();
    // Just beyond the five-second countdown, so the loss has happened.
    Advance(5.25, 0.0f);
    EXPECT_EQ(Lines("event"), row.events);
}

// LevelFailed is sent in every row; fail_advanced varies. With missions off it carries the virtual
// level, with a mission found it carries that mission, and past the table it is not sent at all.
// The mission type text joins number, type and parameter, so 1, GetLevel_X and 5 give
// 1_GetLevel_X_5__.
INSTANTIATE_TEST_SUITE_P(
    BattleController, FailEvents,
    ::testing::Values(FailCase{"MissionsOff",
                               false,
                               0,
                               {"event fail_advanced level_player_virtual=6,extra=Failed island_2",
                                "event LevelFailed level_num=3,level_name=island_2,cause=ArmyDeathTimeout"}},
                      FailCase{"MissionsOnWithARow",
                               true,
                               0,
                               {"event fail_advanced mission_type=1_GetLevel_X_5__,mission_number=1,level_num=3",
                                "event LevelFailed level_num=3,level_name=island_2,cause=ArmyDeathTimeout"}},
                      FailCase{"MissionsOnPastTheTable",
                               true,
                               1,
                               {"event LevelFailed level_num=3,level_name=island_2,cause=ArmyDeathTimeout"}}),
    [](const auto &info) { return std::string(info.param.name); });

// --- Mission analytics ---

std::shared_ptr<game::UpgradeSequenceDto> Upgrade(game::EUpgradeSequenceType type, int32_t level) {
    auto upgrade = std::make_shared<game::UpgradeSequenceDto>();
    upgrade->Type = type;
    upgrade->Level = level;
    return upgrade;
}

// Sets up one mission, one standing castle of level 2 and a list of two buildings to report. Tests
// add the optional parts, the analytics record and the leader, before calling Make.
class MissionAnalytics : public BattleControllerTest {
protected:
    MissionAnalytics() {
        game::MissionData row;
        row.Number = 5;
        row.MissionType = "BuildBuilding_X";
        row.ParamX = "Farm";
        mission.SetMissionData(row);
        castle.SetIdentity("Game/Buildings/Castle", "Castle");
        barracks.SetIdentity("Game/Buildings/Barracks", "Barracks");
        // Both buildings are listed for the report, but only the castle gets an entity below. The
        // expected parameters therefore hold "Castle":2 and no key for the barracks.
        config.SetAnalyticsBuildingsForLevelComplete({&castle, &barracks});
        game::GameEntity *entity = context.CreateEntity();
        game::BuildingView &view = Building("Castle", {0.0f, 0.0f, 0.0f});
        view.level = 2;
        entity->AddBuildingView(&view);
        lookup.entities["Castle"] = entity;
        // Index 4 goes with mission number 5, as the index counts from zero.
        saves.gameData->MissionIndex = 4;
        scene.levelIndex = 0;
    }

    game::BuildingData castle;
    game::BuildingData barracks;
    game::GameContext context;
    missions_test::NoMarkers markers;
    missions_test::NoCameraVisits cameraVisits;
    currency_test::RecordingCurrencyController currencies;
    // Constructed from the three doubles above, so it has to be declared after them.
    game::Mission mission{markers, cameraVisits, currencies, nullptr};
};

TEST_F(MissionAnalytics, TheMissionEventsCarryTheMissionNumberAndTheLevel) {
    Make();
    missions.change.OnNext(&mission);
    EXPECT_EQ(Lines("event"),
              (Journal{"event mission_started mission_type=5_BuildBuilding_X_Farm__,mission_number=5,level_num=1"}));
}

TEST_F(MissionAnalytics, TheCompletionParametersAreOneCompactObjectInTheirOrder) {
    saves.gameData->MissionAnalyticsData = std::make_shared<game::MissionAnalyticsDto>(5);
    game::MissionAnalyticsDto &record = *saves.gameData->MissionAnalyticsData;
    record.DeathCount = 3;
    record.HeroDeathCount = 1;
    record.CastleCount = 2;
    record.BuildingsBuilds = std::make_shared<std::vector<std::string>>(std::vector<std::string>{"Castle", "Farm"});
    // An empty list, not a null one; it appears in the parameters as "upgrades":[].
    record.BuildingsUpgrade = std::make_shared<std::vector<std::string>>();
    engine::SceneObject &leaderObject = scenes.CreateObject("leader");
    auto &leader = leaderObject.AddComponent<game::CharacterView>();
    // Damage at 1 becomes player_attack_lvl and ObjectsDamage at 4 becomes player_axepower_lvl. No
    // health upgrade is given, so player_health_lvl is expected as 0 rather than left out.
    leader.SetUpgradeData(std::make_shared<std::vector<std::shared_ptr<game::UpgradeSequenceDto>>>(
        std::vector<std::shared_ptr<game::UpgradeSequenceDto>>{Upgrade(game::EUpgradeSequenceType::Damage, 1),
                                                               Upgrade(game::EUpgradeSequenceType::ObjectsDamage, 4)}));
    characters.leader = &leader;
    player.player.SetLevel(6);
    Make();

    missions.complete.OnNext(&mission);
    // The string is compared exactly, so the order of the keys and the lack of spaces are part of
    // what is checked. Reordering the parameters in the flow breaks this test.
    EXPECT_EQ(
        Lines("event"),
        (Journal{
            "event mission_Failed mission_type=5_BuildBuilding_X_Farm__,mission_number=5,level_num=1,mission_params="
            R"({"Castle":2,"player_attack_lvl":1,"player_health_lvl":0,"player_axepower_lvl":4,)"
            R"("general_lvl":6,"death_count":3,"hero_death_count":1,"castle_count":2,"castle_win":0,)"
            R"("buildings":["Castle","Farm"],"upgrades":[]})"}));
}

TEST_F(MissionAnalytics, WithoutTheRecordOrTheLeaderTheirKeysAreLeftOut) {
    // The general level comes from the player, not from the leader's view, so its key stays when
    // there is no leader.
    player.player.SetLevel(2);
    Make();
    missions.complete.OnNext(&mission);
    EXPECT_EQ(
        Lines("event"),
        (Journal{
            "event mission_Failed mission_type=5_BuildBuilding_X_Farm__,mission_number=5,level_num=1,mission_params="
            R"({"Castle":2,"general_lvl":2})"}));
    // Refilled, not added to, at the next completion.
    journal.clear();
    missions.complete.OnNext(&mission);
    EXPECT_EQ(Lines("event").size(), 1u);
    // The two entries are Castle and general_lvl; a second completion that appended to the old
    // parameters would give more.
    EXPECT_EQ(flow->MissionCompleteAnalyticsParams().Size(), 2u);
}

} // namespace
} // namespace battle_flow_test
