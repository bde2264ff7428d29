// The mission base: ends reported once, the marker by arrow type, the camera
// fly to the marker, the offer's least-held price and restored counts.

#include "MissionsFixture.h"

#include "engine/kernel/Log.h"

#include <gmock/gmock.h>

#include <cmath>
#include <limits>
#include <ostream>

namespace missions_test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// A kind that puts its marker under a goal object at Init and lets the test end it.
class GoalMission final : public game::Mission {
public:
    GoalMission(game::ITargetIndicatorsController &markers, game::ICameraHighlightController &camera,
                game::ICurrencyController &currencies, engine::Transform &goal)
        : Mission(markers, camera, currencies, nullptr), _goal(goal) {}
    void Init() override { CreateIndicator(_goal); }
    using Mission::Complete;
    using Mission::CompleteWithError;

private:
    engine::Transform &_goal;
};

// The mission base is driven through GoalMission, so each test needs a started mission, its goal
// object and a way to let tween time pass. Journal lines come from the wiring done at start and
// from the camera double, and Take() empties what has gathered so far.
class MissionTest : public MissionsFixture {
protected:
    // Each call makes a new object named Goal, so two missions in one test have separate goals
    // that read alike in LiveMarkers(); `goal` points to the latest one. The fixture owns the
    // mission, so the returned reference holds until the fixture is torn down, even after the
    // mission has ended.
    GoalMission &StartGoal(const std::string &arrowType = "Common") {
        goal = &scenes->CreateObject("Goal");
        auto mission = std::make_unique<GoalMission>(*markers, cameraVisits, currencies, goal->GetTransform());
        return Start(std::move(mission), Row(1, "Test", "", "", "", arrowType));
    }
    // Turns seconds into whole frames. Adding 0.5 before the cast rounds to the nearest count,
    // because a quotient just below a whole number would otherwise lose a frame. With a frame of
    // 0.1 s, for example, 1.1 s would give 11 updates.
    void Fly(double seconds) {
        for (int i = 0; i < static_cast<int>(seconds / kFrame + 0.5); ++i)
            engine::TweenRunner::Main().Update(static_cast<float>(kFrame), static_cast<float>(kFrame));
    }
    engine::SceneObject *goal = nullptr;
};

// The first call decides how a mission ends, and later calls of either kind add nothing to the
// journal. The two ends differ in cleanup: an error leaves the mission undisposed with its marker
// standing, while completion disposes it and removes the marker.
TEST_F(MissionTest, EachEndIsReportedOnceAndAFailedMissionStaysUndisposed) {
    GoalMission &failed = StartGoal();
    // Drops whatever the start wrote, so that the next Take() holds the end reports alone.
    Take();
    failed.CompleteWithError("bad row");
    failed.Complete();
    failed.CompleteWithError("again");
    EXPECT_THAT(Take(), ElementsAre("error bad row"));
    EXPECT_TRUE(failed.HasError());
    EXPECT_FALSE(failed.IsDispose());
    EXPECT_THAT(LiveMarkers(), ElementsAre("common under Goal"));

    GoalMission &done = StartGoal();
    Take();
    done.Complete();
    done.Complete();
    done.CompleteWithError("late");
    EXPECT_THAT(Take(), ElementsAre("complete"));
    EXPECT_TRUE(done.IsDispose());
    EXPECT_FALSE(done.HasError());
    EXPECT_THAT(LiveMarkers(), ElementsAre("common under Goal")); // only the failed one's
}

// Start() has already set the template to "{0}" before this subscription exists, so the count
// covers the two calls below and comes to 2.
TEST_F(MissionTest, CaptionTemplateChangesAreAnnounced) {
    GoalMission &mission = StartGoal();
    int captions = 0;
    mission.OnUpdateCaption().Subscribe([&] { ++captions; }).AddTo(taps);
    mission.SetCaptionTemplate("Build {0}");
    mission.SetCaptionTemplate("Bauen {0}");
    EXPECT_EQ(captions, 2);
    EXPECT_EQ(mission.CaptionTemplate(), "Bauen {0}");
}

struct ArrowRow {
    const char *name;
    const char *arrowType;
    const char *marker; // nullptr: none
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// ArrowRow. Without it a failing case would show the raw bytes of the row.
void PrintTo(const ArrowRow &row, std::ostream *out) {
    *out << row.name;
}

class MissionArrowTest : public MissionTest, public ::testing::WithParamInterface<ArrowRow> {};

TEST_P(MissionArrowTest, ArrowTypeChoosesTheMarkerStyle) {
    const ArrowRow &row = GetParam();
    GoalMission &mission = StartGoal(row.arrowType);
    if (row.marker == nullptr) {
        EXPECT_THAT(LiveMarkers(), IsEmpty());
        EXPECT_EQ(mission.Indicator(), nullptr);
    } else {
        EXPECT_THAT(LiveMarkers(), ElementsAre(std::string(row.marker) + " under Goal"));
    }
    // Unreadable arrow texts fall back to the common marker without an error in the log, which
    // sets them apart from a mission that has no row at all.
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);
}

// The text counts as an exact, case-sensitive name or as a whole number from 0 to 2: 0 is
// Tutorial, 1 is Common and 2 is None. The rest gives Common, so "tutorial", "3", "-1", "1x" and
// the empty text all end there. The case names are used as test names, so they must be unique and
// free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Rows, MissionArrowTest,
    ::testing::Values(ArrowRow{"TutorialName", "Tutorial", "tutorial"}, ArrowRow{"CommonName", "Common", "common"},
                      ArrowRow{"NoneName", "None", nullptr}, ArrowRow{"LowerCaseNameIsNoName", "tutorial", "common"},
                      ArrowRow{"NumberZero", "0", "tutorial"}, ArrowRow{"NumberOne", "1", "common"},
                      ArrowRow{"NumberTwo", "2", nullptr}, ArrowRow{"NumberOutOfRange", "3", "common"},
                      ArrowRow{"Negative", "-1", "common"}, ArrowRow{"Empty", "", "common"},
                      ArrowRow{"TrailingText", "1x", "common"}),
    [](const auto &info) { return std::string(info.param.name); });

// Built by hand instead of through StartGoal(), because Start() would set a row. Neither Wire()
// nor Initialize() runs here.
TEST_F(MissionTest, ArrowTypeWithoutARowIsCommonAndLogged) {
    GoalMission mission(*markers, cameraVisits, currencies, scenes->CreateObject("Goal").GetTransform());
    EXPECT_EQ(mission.GetArrowType(), game::MissionArrowType::Common);
    EXPECT_TRUE(log.Contains("[Mission] GetArrowType error : MissionData is NULL"));
}

// The value 3 is one past None, the last arrow type. The controller answers with null, and the log
// has to hold both the parameter's name and the refused value.
TEST_F(MissionTest, AMarkerFactoryRefusesAnArrowTypeOutOfRange) {
    engine::SceneObject &root = scenes->CreateObject("Goal");
    EXPECT_EQ(markers->CreateIndicatorByArrowType(static_cast<game::MissionArrowType>(3), root.GetTransform()),
              nullptr);
    EXPECT_TRUE(log.Contains("arrowType"));
    EXPECT_TRUE(log.Contains("3"));
    EXPECT_THAT(LiveMarkers(), IsEmpty());
}

// The callback runs inside FlyToTarget() itself and the returned tween is inactive. The empty
// journal shows that the camera was not asked to move and input was not blocked.
TEST_F(MissionTest, WithoutAMarkerTheFlyCallsBackAtOnce) {
    GoalMission &mission = StartGoal("None");
    Take();
    int called = 0;
    engine::Tween fly = mission.FlyToTarget([&] { ++called; });
    EXPECT_EQ(called, 1);
    EXPECT_FALSE(fly.IsActive());
    EXPECT_THAT(Take(), IsEmpty());
}

// A fly asked for while another is under way does not replace or queue behind it: its callback
// runs at once, and the first keeps its own until arrival.
TEST_F(MissionTest, ASecondFlyCallsBackAtOnceAndTheFirstOnArrival) {
    GoalMission &mission = StartGoal();
    Take();
    std::vector<std::string> calls;
    engine::Tween first = mission.FlyToTarget([&] { calls.push_back("first"); });
    EXPECT_TRUE(first.IsActive());
    engine::Tween second = mission.FlyToTarget([&] { calls.push_back("second"); });
    EXPECT_FALSE(second.IsActive());
    EXPECT_THAT(calls, ElementsAre("second"));
    // The camera double's flight lasts 1.0 s, so 1.1 s carries it past arrival.
    Fly(1.1);
    EXPECT_THAT(calls, ElementsAre("second", "first"));
    // One flight is recorded for two requests, which shows that the second did not reach the
    // camera.
    EXPECT_THAT(Take(), ElementsAre("fly to CommonMarker(Clone)", "input blocked", "input freed"));
    // Back home, a new fly may start.
    EXPECT_TRUE(mission.FlyToTarget({}).IsActive());
}

// Killing the tween also drops the camera double's delayed step that would have freed the input.
// The "input freed" line therefore has to come from Dispose(), or the player would stay blocked.
TEST_F(MissionTest, DisposingDuringAFlyKillsItAndFreesTheLeader) {
    GoalMission &mission = StartGoal();
    int called = 0;
    engine::Tween fly = mission.FlyToTarget([&] { ++called; });
    Take();
    mission.Dispose();
    EXPECT_FALSE(fly.IsActive());
    EXPECT_THAT(Take(), ElementsAre("input freed"));
    EXPECT_THAT(LiveMarkers(), IsEmpty());
    // Runs well past the one-second flight, so a callback that was merely late would show up here.
    Fly(2.0);
    EXPECT_EQ(called, 0);
}

// All three prices ask for 5 units, so the balances decide. Wood is held at 50, Stone and Gold at
// 10 each, and the tie goes to Stone because it comes first in the list. An empty list gives null.
TEST_F(MissionTest, OfferProposesTheLeastHeldPriceAndTheEarlierOfEqualOnes) {
    GoalMission &mission = StartGoal();
    currencies.balances = {{"Wood", 50}, {"Stone", 10}, {"Gold", 10}};
    const std::vector<game::CurrencyAmountPtr> prices = {currencies.Amount("Wood", 5), currencies.Amount("Stone", 5),
                                                         currencies.Amount("Gold", 5)};
    EXPECT_EQ(mission.GetOptimalGetRewardForUiOffer(prices), prices[1]);
    EXPECT_EQ(mission.GetOptimalGetRewardForUiOffer({}), nullptr);
}

struct RestoreRow {
    int32_t required;
    float progress;
    int32_t count;
};

// The product is rounded to a float before it is rounded to a whole number. 5 x 0.7f is slightly
// under 3.5 in exact terms, becomes 3.5 as a float and so gives 4, where double precision would
// give 3. Halves go to the even side: 2.5 gives 2 and -2.5 gives -2. NaN and infinity give 0, and
// a product above the 32-bit range stops at 2147483647.
TEST(MissionRestore, CountsRoundInSinglePrecisionWithHalvesToEven) {
    for (const RestoreRow &row :
         {RestoreRow{5, 0.5f, 2}, RestoreRow{5, 0.3f, 2}, RestoreRow{5, 0.7f, 4}, RestoreRow{10, 0.5f, 5},
          RestoreRow{10, 1.0f, 10}, RestoreRow{-5, 0.5f, -2}, RestoreRow{0, 0.5f, 0},
          RestoreRow{5, std::numeric_limits<float>::quiet_NaN(), 0},
          RestoreRow{5, std::numeric_limits<float>::infinity(), 0}, RestoreRow{2147483647, 2.0f, 2147483647}}) {
        EXPECT_EQ(game::Mission::RestoreCount(row.required, row.progress), row.count)
            << row.required << " x " << row.progress;
    }
}

TEST(MissionParse, IntegersAreDecimal32BitSignedWithNothingAfter) {
    struct Row {
        const char *text;
        bool ok;
        int32_t value;
    };
    for (const Row &row :
         {Row{"10", true, 10}, Row{"-3", true, -3}, Row{"+7", true, 7}, Row{"0", true, 0},
          Row{"2147483647", true, 2147483647}, Row{"2147483648", false, 0}, Row{"", false, 0}, Row{"10a", false, 0},
          Row{"1.5", false, 0}, Row{"0x10", false, 0}, Row{"+-1", false, 0}, Row{"+", false, 0}}) {
        int32_t value = 0;
        EXPECT_EQ(game::Mission::TryParseInt(row.text, value), row.ok) << '"' << row.text << '"';
        // On a refusal only the return value is checked, so a caller should not count on what is
        // left in the output.
        if (row.ok) {
            EXPECT_EQ(value, row.value) << row.text;
        }
    }
}

} // namespace
} // namespace missions_test
