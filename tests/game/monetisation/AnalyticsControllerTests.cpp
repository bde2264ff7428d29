/*
 * Sends named events with typed parameters over the signal bus and compares what
 * AnalyticsController makes of them: the calls recorded by the offline SDK and the lines written
 * to the log. The fixture starts the SDK and the controller; a test then sets the two switches
 * with Configure, fires events with Send and reads Calls and RouterLines straight afterwards, with
 * no frame in between. One table of routes is run twice, with the SDK switched on and off, and a
 * second table holds events whose parameters are missing or of the wrong type.
 */
#include "game/monetisation/AnalyticsController.h"

#include "game/config/tables/ConfigScheme.h"
#include "game/config/tables/GameConfig.h"
#include "game/core/scenes/StillSceneController.h"
#include "game/core/signals/AppSignals.h"

#include "sdk/vexolt/Vexolt.h"

#include "engine/kernel/Log.h"
#include "engine/signals/SignalBus.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

using game::EventData;
using game::EventValue;
using sdk::VexoltCall;

class AnalyticsFixture : public ::testing::Test {
protected:
    void SetUp() override {
        scene.currentLevelIndex = 2; // the third island: analytics see level 3
        // The signal is declared before the controller is initialized and before a test can fire
        // it.
        bus.Declare<game::SignalAnalyticsCustomSend>();
        sdk::OfflineSettings settings;
        settings.initFrames = 0;
        sdk::Vexolt::Reset(settings);
        analytics.Initialize();
    }
    void TearDown() override {
        // The controller is disposed while the SDK still has this test's settings; the reset then
        // puts back the defaults for whatever test comes next.
        analytics.Dispose();
        sdk::Vexolt::Reset({});
    }

    // Sets the switches as text through the config's own scheme, then checks that both were taken,
    // since a misspelt key would otherwise make the "nothing is tracked" tests pass for the wrong
    // reason. A failed ASSERT here leaves this helper only, not the calling test. It may be called
    // again within a test to flip a switch.
    void Configure(bool useVexolt, bool missionsEnabled) {
        game::GameConfig::ConfigSchemeApplyData(
            config, std::vector<game::ConfigScheme>{{"useVexolt", useVexolt ? "true" : "false"},
                                                    {"missionsEnabled", missionsEnabled ? "true" : "false"}});
        ASSERT_EQ(config.UseVexolt(), useVexolt);
        ASSERT_EQ(config.MissionsEnabled(), missionsEnabled);
    }
    void Send(std::string name, EventData data) {
        bus.Fire(game::SignalAnalyticsCustomSend{std::move(name), std::move(data)});
    }

    const std::vector<VexoltCall> &Calls() const { return sdk::Vexolt::Offline().Calls(); }
    std::vector<std::string> RouterLines() const {
        std::vector<std::string> lines;
        for (const engine::LogLine &line : log.Lines()) {
            // Searching backwards from position 0 can match only at the start, so this is a
            // "begins with" test.
            if (line.text.rfind("[AnalyticsController]", 0) == 0)
                lines.push_back(line.text);
        }
        return lines;
    }

    engine::LogCapture log;
    engine::SignalBus bus;
    game::GameConfig config;
    scene_test::StillSceneController scene;
    // Built from references to the bus, config and scene, so it stays declared after them: it is
    // then constructed last and destroyed first.
    game::AnalyticsController analytics{bus, config, scene};
};

enum class Missions { On, Off };

// An event, the missions switch it is sent under, and the exact SDK calls and log lines it must
// cause, both in order. Empty lines mean that the route tracks without logging.
struct RouteRow {
    const char *name;
    Missions missions;
    const char *eventName;
    EventData data;
    std::vector<VexoltCall> calls;
    std::vector<std::string> lines;

    friend void PrintTo(const RouteRow &row, std::ostream *out) { *out << row.name; }
};

// These strings and kMission are built at start-up in the order they are written. kRoutes copies
// them, so they must stay above it.
const std::string kStarted = "[AnalyticsController] <color=cyan>trackLevelStarted ";
const std::string kCompleted = "[AnalyticsController] <color=cyan>trackLevelCompleted ";
const std::string kFailed = "[AnalyticsController] <color=cyan>trackLevelFailed ";
const std::string kEvent = "[AnalyticsController] <color=yellow>trackEvent ";
const EventData kMission = {{"mission_type", "Build"}, {"mission_number", 5}, {"level_num", 2}};
// Texts are quoted, integers are not, and the keys stand in the order the sender gave them, not
// sorted. An empty text is still written out.
const char *kMovementJson = R"({"movement":"income","resource":"Wood","amount":5,"amount_total":15,"source":""})";

// On islands level_player_virtual is the level about to start, so the finished one is one less:
// with 7, fail_advanced reports level 6 as failed and as completed, then level 7 as started. The
// score 3 there is the scene's index 2 plus one, while mission rows take theirs from level_num.
// mission_Failed goes out as trackLevelCompleted with mission_params as its extra. level_complete
// and tutorial_step each make two calls with the same arguments. LevelStarted has no cause, so its
// last argument is empty.
const std::vector<RouteRow> kRoutes = {
    {"MissionStarted",
     Missions::On,
     "mission_started",
     kMission,
     {{"trackLevelStarted", {"Build", "5", "2", ""}}},
     {kStarted + "tag = Build; level = 5; score = 2; extra =  </color>"}},
    {"MissionFailed",
     Missions::On,
     "mission_Failed",
     {{"mission_type", "Build"}, {"mission_number", 5}, {"level_num", 2}, {"mission_params", "wood 3/10"}},
     {{"trackLevelCompleted", {"Build", "5", "2", "wood 3/10"}}},
     {kCompleted + "tag = Build; level = 5; score = 2; extra = wood 3/10 </color>"}},
    {"FailAdvancedWithMissions",
     Missions::On,
     "fail_advanced",
     kMission,
     {{"trackLevelFailed", {"Build", "5", "2"}}},
     {kFailed + "tag = Build; level = 5; score = 2</color>"}},
    {"FailAdvancedOnIslands",
     Missions::Off,
     "fail_advanced",
     {{"level_player_virtual", 7}, {"extra", "army lost"}},
     {{"trackLevelFailed", {"IslandFailed", "6", "3", "army lost"}},
      {"trackLevelCompleted", {"IslandFailed", "6", "3", "army lost"}},
      {"trackLevelStarted", {"", "7", "3", "step started"}}},
     {kFailed + "tag = IslandFailed; level = 6; score = 3; extra = army lost </color>",
      kCompleted + "tag = IslandFailed; level = 6; score = 3; extra = army lost </color>",
      kStarted + "tag = ; level = 7; score = 3; extra = step started </color>"}},
    {"LevelCompleteAdvanceTagsByTheEnumerationName",
     Missions::Off,
     "level_complete_advance",
     {{"tag", EventValue::Enum("IslandComplete", 3)}, {"level_player_virtual", 7}, {"extra", "Island 3"}},
     {{"trackLevelCompleted", {"IslandComplete", "6", "3", "Island 3"}},
      {"trackLevelStarted", {"", "7", "3", "step started"}}},
     {kCompleted + "tag = IslandComplete; level = 6; score = 3; extra = Island 3 </color>",
      kStarted + "tag = ; level = 7; score = 3; extra = step started </color>"}},
    {"LevelStartAdvance",
     Missions::Off,
     "level_start_advance",
     {{"level_player_virtual", 4}},
     {{"trackLevelStarted", {"", "4", "3", "step started"}}},
     {kStarted + "tag = ; level = 4; score = 3; extra = step started </color>"}},
    {"LevelComplete",
     Missions::Off,
     "level_complete",
     {{"level_num", 4}},
     {{"trackTutorialStep", {"DefaultTutorial", "Level4_Finished"}},
      {"trackEvent", {"DefaultTutorial", "Level4_Finished"}}},
     {}},
    {"TutorialStep",
     Missions::On,
     "tutorial_step",
     {{"step_name", "build_sawmill"}},
     {{"trackTutorialStep", {"DefaultTutorial", "build_sawmill"}},
      {"trackEvent", {"DefaultTutorial", "build_sawmill"}}},
     {}},
    {"LevelStarted",
     Missions::On,
     "LevelStarted",
     {{"level_num", 3}, {"level_name", "Island_3"}},
     {{"trackEvent", {"LevelStarted", "3", "Island_3", ""}}},
     {kEvent + "LevelStarted; levelNum = 3; levelName = Island_3</color>"}},
    {"LevelCompleteKeepsItsSemicolon",
     Missions::On,
     "LevelComplete",
     {{"level_num", 3}, {"level_name", "Island_3"}},
     {{"trackEvent", {"LevelComplete", "3", "Island_3", ""}}},
     {kEvent + "LevelComplete; levelNum = 3; levelName = Island_3;</color>"}},
    {"LevelFailed",
     Missions::On,
     "LevelFailed",
     {{"level_num", 3}, {"level_name", "Island_3"}, {"cause", "timer"}},
     {{"trackEvent", {"LevelFailed", "3", "Island_3", "timer"}}},
     {kEvent + "LevelFailed; levelNum = 3; levelName = Island_3; cause = timer</color>"}},
    {"CustomCtr",
     Missions::On,
     "custom_ctr",
     {{"count", 2}, {"place", "ad_rewarded_reward_screen"}, {"action_type", "show"}},
     {{"trackEvent", {"custom_ctr", "2", "ad_rewarded_reward_screen", "show"}}},
     {kEvent + "custom_ctr count = 2; place = ad_rewarded_reward_screen; actionType = show</color>"}},
    {"RewardedOffer",
     Missions::On,
     "rewarded_offer",
     {{"place", "ad_rewarded_ballista_refresh"}},
     {{"trackRewardedOffer", {"ad_rewarded_ballista_refresh", ""}}},
     {}},
    {"ResourceMovementKeepsTheSendersKeyOrder",
     Missions::On,
     "resource_movement",
     {{"movement", "income"}, {"resource", "Wood"}, {"amount", 5}, {"amount_total", 15}, {"source", ""}},
     {{"trackEvent", {"resource_movement", kMovementJson}}},
     {kEvent + "resource_movement param = " + kMovementJson + "</color>"}},
    {"SquadDefeated",
     Missions::On,
     "squad_defeated",
     {{"squad_name", "Squad_Goblins"}},
     {{"trackEvent", {"squad_defeated", "Squad_Goblins"}}},
     {}},
    {"CastleImproved",
     Missions::Off,
     "castle_improved",
     {{"building_name", "Sawmill_upgrade_1"}},
     {{"trackEvent", {"castle_improved", "Sawmill_upgrade_1"}}},
     {}},
    {"AppLoaded", Missions::On, "app_loaded", {}, {{"trackEvent", {"app_loaded"}}}, {}},
};

// The fixture is already a testing::Test, so only the parameter interface is added; TestWithParam
// would bring in a second Test base.
class Route : public AnalyticsFixture, public ::testing::WithParamInterface<RouteRow> {};

TEST_P(Route, MakesTheRowsSdkCallsInOrderWithTheirLogLines) {
    Configure(true, GetParam().missions == Missions::On);
    Send(GetParam().eventName, GetParam().data);
    // Whole lists are compared, so an extra, missing or swapped call fails as surely as a wrong
    // argument.
    EXPECT_EQ(Calls(), GetParam().calls);
    EXPECT_EQ(RouterLines(), GetParam().lines);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);
}

// The missions switch keeps the value the row needs, which leaves the SDK switch as the only
// reason for the silence.
TEST_P(Route, NothingIsTrackedWhileTheSdkIsOff) {
    Configure(false, GetParam().missions == Missions::On);
    Send(GetParam().eventName, GetParam().data);
    EXPECT_TRUE(Calls().empty());
    EXPECT_TRUE(RouterLines().empty());
}

INSTANTIATE_TEST_SUITE_P(Rows, Route, ::testing::ValuesIn(kRoutes),
                         [](const auto &info) { return std::string(info.param.name); });

// Checks both directions: mission events with missions off, then island events with missions on.
// Nothing clears the records in between, so the checks at the end cover all four events.
// fail_advanced is not among them because it has a route under either setting.
TEST_F(AnalyticsFixture, AMissionsConditionThatFailsDropsTheEvent) {
    Configure(true, false);
    Send("mission_started", kMission);
    Send("mission_Failed",
         {{"mission_type", "Build"}, {"mission_number", 5}, {"level_num", 2}, {"mission_params", ""}});
    Configure(true, true);
    Send("level_start_advance", {{"level_player_virtual", 4}});
    Send("level_complete_advance", {{"tag", "Build"}, {"level_player_virtual", 4}, {"extra", ""}});
    EXPECT_TRUE(Calls().empty());
    EXPECT_TRUE(RouterLines().empty());
}

TEST_F(AnalyticsFixture, UnknownNamesAreDroppedWithoutAWord) {
    Configure(true, true);
    // Names must match exactly: the first has no route, the second differs from a real one by a
    // capital letter and the third by a trailing space. The whole log is checked below, not just
    // the controller's lines, so even a warning would fail.
    Send("game_start", {{"count", 1}});
    Send("Mission_started", kMission);
    Send("resource_movement ", {{"movement", "income"}});
    EXPECT_TRUE(Calls().empty());
    EXPECT_TRUE(log.Lines().empty());
}

struct BadRow {
    const char *name;
    const char *eventName;
    EventData data;
    // The one parameter the error must name.
    const char *key;

    friend void PrintTo(const BadRow &row, std::ostream *out) { *out << row.name; }
};

class BadParameter : public AnalyticsFixture, public ::testing::WithParamInterface<BadRow> {};

TEST_P(BadParameter, IsOneErrorNamingEventAndKeyAndTheSenderRunsOn) {
    // Missions are off because the fail_advanced and level_complete_advance rows need their island
    // routes to reach the bad parameter.
    Configure(true, false);
    bool hasSenderRunOn = false;
    Send(GetParam().eventName, GetParam().data);
    // Reached only if Send returns; an exception thrown by the handler would end the test before
    // this.
    hasSenderRunOn = true;
    EXPECT_TRUE(hasSenderRunOn);
    EXPECT_TRUE(Calls().empty()) << "no part of the row is tracked";
    // Must be an ASSERT: the next line takes the last log line, which does not exist if nothing
    // was logged.
    ASSERT_EQ(log.Count(engine::LogLevel::Error), 1u);
    const std::string error = log.Lines().back().text;
    // The space after the name keeps a longer name from matching, so "level_num" would not be
    // satisfied by "level_number".
    EXPECT_NE(error.find(std::string("event ") + GetParam().eventName + " "), std::string::npos) << error;
    EXPECT_NE(error.find(std::string("parameter ") + GetParam().key + " "), std::string::npos) << error;
}

// Values are not converted: the text "2" is no integer and the integer 4 is no text. An
// enumeration value is refused for extra, though the routes above accept one for tag. In
// MissingTextAfterAGoodOne the level is valid and still nothing may be tracked, so the parameters
// have to be read before the first SDK call. LevelFailed lacks both level_name and cause, but only
// the first is reported, as reading stops there.
INSTANTIATE_TEST_SUITE_P(
    Senders, BadParameter,
    ::testing::Values(
        BadRow{"MissingInteger", "LevelStarted", {{"level_name", "Island_3"}}, "level_num"},
        BadRow{"MissingTextAfterAGoodOne", "fail_advanced", {{"level_player_virtual", 7}}, "extra"},
        BadRow{"IntegerSentAsText", "custom_ctr", {{"count", "2"}, {"place", "p"}, {"action_type", "show"}}, "count"},
        BadRow{"TextSentAsInteger", "squad_defeated", {{"squad_name", 4}}, "squad_name"},
        BadRow{"EnumerationForAText",
               "level_complete_advance",
               {{"tag", "Build"}, {"level_player_virtual", 2}, {"extra", EventValue::Enum("Build", 0)}},
               "extra"},
        BadRow{"OnlyTheFirstOfTwoIsReported", "LevelFailed", {{"level_num", 1}}, "level_name"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(AnalyticsFixture, ResourceMovementEscapesTextsAndNeverThrowsOnBrokenText) {
    Configure(true, true);
    // The bytes ff fe are not valid UTF-8, which a strict JSON writer may answer with an
    // exception. What replaces them is left open: the checks cover the text before and after them,
    // including the escaped quotes and line break and the unquoted -3.
    Send("resource_movement", {{"source", "say \"hi\"\n"}, {"broken", std::string("\xff\xfe")}, {"count", -3}});
    ASSERT_EQ(Calls().size(), 1u);
    EXPECT_EQ(Calls()[0].args.at(1).rfind(R"({"source":"say \"hi\"\n","broken":")", 0), 0u) << Calls()[0].args.at(1);
    EXPECT_NE(Calls()[0].args.at(1).find(R"(","count":-3})"), std::string::npos) << Calls()[0].args.at(1);
}

} // namespace
