/*
 * Checks when a trigger zone tells its listeners that a walker has stopped in it, and when it
 * takes that back. Entering the box starts tracking, each frame compares the distance moved with
 * the frame time, and standing still activates the zone; moving on or leaving deactivates it. Most
 * tests move a walker, run frames and compare the journal, which Take empties so that each check
 * covers only the newest lines. Where the order within a frame matters, physics and the frame are
 * stepped apart. The last tests cover scene content and the capacity of a stock zone.
 */
#include "game/buildings/zones/ZoneFixture.h"

#include "game/battle/formations/StockFormation.h"
#include "game/buildings/zones/StockZone.h"

#include "engine/kernel/Log.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/SceneManager.h"

#include <cmath>
#include <limits>

namespace zones_test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

TEST_F(ZoneFixture, WalkingThroughWithoutStoppingNeverActivates) {
    auto &zone = MakeZone();
    Start(zone);
    auto &leader = MakeWalker("Leader", {-3.0f, 0.0f, 0.0f});
    // Half a unit in each 0.125 s frame is a speed of 4, far above the tolerance of 0.1, so no
    // frame inside the box counts as standing.
    for (float x = -3.0f; x <= 3.0f; x += 0.5f) {
        Move(leader, {x, 0.0f, 0.0f});
        Step();
    }
    EXPECT_THAT(journal, IsEmpty());
    EXPECT_FALSE(zone.IsActive);
    EXPECT_FALSE(zone.IsTracking()) << "the walker left the box";
}

TEST_F(ZoneFixture, StopStepAndStopAgainActivatesDeactivatesAndActivates) {
    auto &zone = MakeZone();
    Start(zone);
    auto &leader = MakeWalker("Leader", kOutside);
    Step();
    Move(leader, kInside);
    Steps(3); // the first frame measures from the origin, then he stands
    EXPECT_THAT(Take(), ElementsAre("Zone on Leader"));
    EXPECT_TRUE(zone.IsActive);
    Move(leader, {1.0f, 0.0f, 0.5f}); // a step inside the box
    Step();
    EXPECT_THAT(Take(), ElementsAre("Zone off Leader"));
    EXPECT_FALSE(zone.IsActive);
    // The zone has kept tracking him after the step, so standing still is enough to activate it
    // again; no new entry is needed.
    Steps(2);
    EXPECT_THAT(Take(), ElementsAre("Zone on Leader"));
    Move(leader, kOutside);
    Step();
    EXPECT_THAT(Take(), ElementsAre("Zone off Leader"));
    EXPECT_FALSE(zone.IsTracking());
}

TEST_F(ZoneFixture, AFrameTimeOfZeroCountsAsMovingUntilTheFirstFrameAfterThePause) {
    auto &zone = MakeZone();
    Start(zone);
    MakeWalker("Leader", {0.0f, 0.0f, 0.0f}); // standing on the origin: active on the first frame
    Step();
    EXPECT_THAT(Take(), ElementsAre("Zone on Leader"));
    time.SetTimeScale(0.0f);
    // The speed is distance over frame time. With both at zero it is not a number, and comparing
    // that with the tolerance is false, so the zone takes it for moving and deactivates.
    Step(); // 0 / 0: not a number
    EXPECT_THAT(Take(), ElementsAre("Zone off Leader"));
    Steps(3);
    EXPECT_THAT(Take(), IsEmpty()) << "still paused";
    time.SetTimeScale(1.0f);
    // The first frame with a real length measures 0 / 0.125 = 0 and activates at once, as he was
    // tracked through the pause.
    Step();
    EXPECT_THAT(Take(), ElementsAre("Zone on Leader"));
}

TEST_F(ZoneFixture, ASecondTaggedColliderIsTrackedOnlyAfterItLeavesAndEntersAgain) {
    auto &zone = MakeZone();
    Start(zone);
    auto &first = MakeWalker("First", kOutside);
    auto &second = MakeWalker("Second", kOutside);
    Step();
    Move(first, kInside);
    Step();
    // The zone follows one collider at a time. An entry is reported once, so this one is lost
    // while the first is tracked, and it is not made up for when the first leaves.
    Move(second, {-0.5f, 0.0f, -0.5f});
    Steps(2);
    EXPECT_THAT(Take(), ElementsAre("Zone on First"));
    Move(first, kOutside);
    Steps(3);
    EXPECT_THAT(Take(), ElementsAre("Zone off First")) << "the second one entered while the first was tracked";
    EXPECT_FALSE(zone.IsTracking());
    Move(second, kOutside);
    Step();
    Move(second, {-0.5f, 0.0f, -0.5f});
    Steps(3);
    EXPECT_THAT(Take(), ElementsAre("Zone on Second"));
}

TEST_F(ZoneFixture, WithoutTheTagCheckOnlyTheTagTracksButAnyExitDeactivates) {
    auto &zone = MakeZone();
    zone.needCheckTag = false;
    Start(zone);
    auto &cart = MakeWalker("Cart", kOutside, "Untagged");
    auto &leader = MakeWalker("Leader", kOutside);
    Step();
    Move(cart, kInside);
    Steps(3);
    EXPECT_THAT(Take(), IsEmpty()) << "an untagged collider never starts tracking";
    Move(leader, {-0.5f, 0.0f, -0.5f});
    Steps(3);
    EXPECT_THAT(Take(), ElementsAre("Zone on Leader"));
    Move(cart, kOutside);
    // Only physics runs here. A full step would go on to the frame, where the standing leader
    // activates the zone again, and the state between the two could not be seen.
    physics.FixedStep();
    EXPECT_THAT(Take(), ElementsAre("Zone off Cart"));
    EXPECT_TRUE(zone.IsTracking()) << "the leader is still tracked";
    // The frame measures the leader, who has not moved, and activates the zone again without a new
    // entry.
    Frame();
    EXPECT_THAT(Take(), ElementsAre("Zone on Leader")) << "he still stands";
}

TEST_F(ZoneFixture, WithoutStandStillAnEntryActivatesAtOnce) {
    auto &zone = MakeZone();
    zone.stopToActivate = false;
    Start(zone);
    auto &cart = MakeWalker("Cart", kOutside, "Untagged");
    auto &leader = MakeWalker("Leader", kOutside);
    Step();
    Move(cart, kInside);
    Move(leader, {-1.0f, 0.0f, -1.0f});
    Step();
    EXPECT_THAT(Take(), ElementsAre("Zone on Leader"));
    // With nothing to measure there is no need to track, so the zone is active while IsTracking is
    // false. Code that looks for a present leader can't rely on tracking in this mode.
    EXPECT_FALSE(zone.IsTracking());
    Move(leader, {-1.5f, 0.0f, 1.0f}); // moving inside changes nothing
    Step();
    Move(leader, kOutside);
    Step();
    EXPECT_THAT(Take(), ElementsAre("Zone off Leader"));
}

TEST_F(ZoneFixture, HidingTheZoneUnderTheLeaderResetsItSilently) {
    auto &zone = MakeZone();
    Start(zone);
    auto &leader = MakeWalker("Leader", kOutside);
    Step();
    Move(leader, kInside);
    Steps(2);
    EXPECT_THAT(Take(), ElementsAre("Zone on Leader"));
    // Hiding clears the state without a word to the listeners. They see two activations in a row
    // with no deactivation between, so they must not count on the two coming in pairs.
    zone.GameObject().SetActive(false);
    Steps(2);
    EXPECT_THAT(Take(), IsEmpty()) << "no deactivation for a hidden zone";
    EXPECT_FALSE(zone.IsActive);
    EXPECT_FALSE(zone.IsTracking());
    zone.GameObject().SetActive(true);
    // Shown again, the box reports a new contact; only that entry counts him again.
    Steps(3);
    EXPECT_THAT(Take(), ElementsAre("Zone on Leader"));
}

TEST_F(ZoneFixture, ResetStatePublishesNothingAndWaitsForANewEntry) {
    auto &zone = MakeZone();
    Start(zone);
    auto &leader = MakeWalker("Leader", kOutside);
    Step();
    Move(leader, kInside);
    Steps(2);
    Take();
    // The leader stays in the box, and contact that goes on is not an entry. He has to leave and
    // come back before the zone takes notice of him again.
    zone.ResetState();
    Steps(3);
    EXPECT_THAT(Take(), IsEmpty()) << "no deactivation, and the leader is no longer tracked";
    Move(leader, kOutside);
    Step();
    Move(leader, kInside);
    Steps(3);
    EXPECT_THAT(Take(), ElementsAre("Zone on Leader"));
}

TEST_F(ZoneFixture, ShowFalseHidesTheChildrenAndKeepsTheZoneWorking) {
    auto &zone = MakeZone();
    Start(zone);
    // Child 0 is the floor marking. Show acts on the children, so the object with the box and the
    // zone stays active and goes on detecting.
    engine::SceneObject &marking = zone.GetTransform().GetChild(0).GameObject();
    auto &leader = MakeWalker("Leader", kOutside);
    zone.Show(false);
    EXPECT_FALSE(marking.ActiveSelf());
    EXPECT_TRUE(zone.GameObject().ActiveSelf());
    Step();
    Move(leader, kInside);
    Steps(3);
    EXPECT_THAT(Take(), ElementsAre("Zone hidden", "Zone on Leader"));
    zone.Show(true);
    EXPECT_TRUE(marking.ActiveSelf());
    EXPECT_THAT(Take(), ElementsAre("Zone shown"));
}

TEST_F(ZoneFixture, ADestroyedTrackedColliderStopsTheMeasurement) {
    auto &zone = MakeZone();
    Start(zone);
    auto &leader = MakeWalker("Leader", kOutside);
    Step();
    Move(leader, kInside);
    Steps(2);
    EXPECT_THAT(Take(), ElementsAre("Zone on Leader"));
    // Destroying the tracked collider ends the tracking but gives no deactivation, and the zone
    // stays active with nobody in it. This is why the next walker's stop brings no "Zone on Next":
    // the first line about him is the "off" when he moves.
    scenes->Destroy(leader);
    Steps(3);
    EXPECT_FALSE(zone.IsTracking());
    EXPECT_THAT(Take(), IsEmpty());
    auto &next = MakeWalker("Next", kOutside);
    Step();
    Move(next, kInside);
    Steps(3);
    EXPECT_TRUE(zone.IsTracking()) << "a new collider is tracked";
    Move(next, {-1.0f, 0.0f, -1.0f});
    Step();
    EXPECT_THAT(Take(), ElementsAre("Zone off Next")) << "the zone was still active for the destroyed leader";
}

// The first measurement of a visit compares with the previous visit's last position.
struct ReturnCase {
    const char *name;
    glm::vec3 firstStand;
    glm::vec3 secondStand;
    // Counted from the step in which he enters, starting at 1.
    int framesToActivate;
};
// GoogleTest finds this by argument lookup and prints the row's name in messages instead of its
// raw bytes.
void PrintTo(const ReturnCase &row, std::ostream *out) {
    *out << row.name;
}

class ZoneReturn : public ZoneFixture, public ::testing::WithParamInterface<ReturnCase> {};

TEST_P(ZoneReturn, TheFirstFrameOfAVisitMeasuresFromTheLastVisit) {
    const ReturnCase &row = GetParam();
    auto &zone = MakeZone();
    Start(zone);
    auto &leader = MakeWalker("Leader", kOutside);
    Step();
    Move(leader, row.firstStand);
    // Two frames on the spot make `firstStand` the last position the zone measured. It is kept
    // after he leaves and becomes the start of the next visit's first measurement.
    Steps(2);
    Move(leader, kOutside);
    Step();
    Take();
    Move(leader, row.secondStand);
    // Three frames are one more than the slowest row needs. Running out of them reaches the
    // failure below, so a zone that never activates can't pass unnoticed.
    for (int frame = 1; frame <= 3; ++frame) {
        Step();
        if (zone.IsActive) {
            EXPECT_EQ(frame, row.framesToActivate);
            return;
        }
    }
    ADD_FAILURE() << "never activated";
}

// On the same spot the first distance is 0 and the zone activates in frame 1. On the other spot
// frame 1 measures the gap between the two stands, and only frame 2 measures 0.
INSTANTIATE_TEST_SUITE_P(Visits, ZoneReturn,
                         ::testing::Values(ReturnCase{"SameSpot", ZoneFixture::kInside, ZoneFixture::kInside, 1},
                                           ReturnCase{"OtherSpot", ZoneFixture::kInside, {-1.0f, 0.0f, -1.0f}, 2}),
                         [](const auto &info) { return std::string(info.param.name); });

// Speeds at the tolerance: a frame of 0.125 s measured from the origin.
struct SpeedCase {
    const char *name;
    // Also the distance of the first measurement, as a fresh zone measures from the origin and the
    // walker is placed this far along x.
    float distance;
    bool isStanding;
};
void PrintTo(const SpeedCase &row, std::ostream *out) {
    *out << row.name;
}

class ZoneSpeed : public ZoneFixture, public ::testing::WithParamInterface<SpeedCase> {};

TEST_P(ZoneSpeed, ASpeedAtTheToleranceCountsAsStanding) {
    const SpeedCase &row = GetParam();
    auto &zone = MakeZone();
    Start(zone);
    MakeWalker("Leader", {row.distance, 0.0f, 0.0f});
    // A single step, because a second one would measure 0 and activate the zone for any distance.
    Step();
    EXPECT_EQ(zone.IsActive, row.isStanding);
}

// 0.1 x 0.125 = 0.0125 units in one frame. Dividing by the frame time gives back exactly the same
// float as the tolerance, so the row tests equality and not a rounding error.
constexpr float kAtTolerance = 0.1f * level_test::LevelFixture::kFrame; // exact: a power-of-two scale
// `nextafter` gives the smallest float above the bound, so the last two rows sit directly on
// either side of the limit.
INSTANTIATE_TEST_SUITE_P(Bound, ZoneSpeed,
                         ::testing::Values(SpeedCase{"Still", 0.0f, true}, SpeedCase{"AtTolerance", kAtTolerance, true},
                                           SpeedCase{"JustAbove", std::nextafter(kAtTolerance, 1.0f), false}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(ZoneFixture, AnEntryInTheFrameOfSetFirstActivateIsIgnored) {
    auto &zone = MakeZone();
    Start(zone);
    auto &leader = MakeWalker("Leader", kOutside);
    Step();
    zone.SetFirstActivate();
    Move(leader, kInside);
    physics.FixedStep(); // the same frame
    EXPECT_FALSE(zone.IsTracking());
    // The ignored entry is not made up for: later frames find the leader inside but untracked, so
    // nothing is published.
    Steps(3);
    EXPECT_THAT(Take(), IsEmpty());
}

TEST_F(ZoneFixture, AnEntryInTheFrameAfterSetFirstActivateIsAccepted) {
    auto &zone = MakeZone();
    Start(zone);
    auto &leader = MakeWalker("Leader", kOutside);
    Step();
    zone.SetFirstActivate();
    EXPECT_FALSE(zone.IsArmed());
    // Runs a frame without physics. Moving on to the next frame is enough to arm the zone; no
    // collider has to enter or leave.
    Frame();
    EXPECT_TRUE(zone.IsArmed());
    Move(leader, kInside);
    Steps(2);
    EXPECT_THAT(Take(), ElementsAre("Zone on Leader"));
}

TEST_F(ZoneFixture, AnExitReArmsTheZone) {
    auto &zone = MakeZone();
    Start(zone);
    // The cart has no tag and the tag check is on, so it can't be tracked. Its exit still arms the
    // zone, which shows that arming does not look at the tag.
    auto &cart = MakeWalker("Cart", kInside, "Untagged");
    auto &leader = MakeWalker("Leader", kOutside);
    Step();
    zone.SetFirstActivate();
    Move(cart, kOutside);
    Move(leader, {-1.0f, 0.0f, -1.0f});
    physics.FixedStep(); // the cart's exit re-arms before the leader's entry is looked at
    EXPECT_TRUE(zone.IsArmed());
    EXPECT_TRUE(zone.IsTracking());
}

TEST_F(ZoneFixture, HideOnStartSwitchesTheFloorMarkingOff) {
    auto &zone = MakeZone();
    auto &renderer = zone.GetTransform().GetChild(0).GameObject().AddComponent<engine::MeshRenderer>();
    zone.meshRenderer = &renderer;
    // Set before Start, since the flag is acted on there. It turns off the renderer alone, not the
    // object as Show(false) does.
    zone.hideOnStart = true;
    Start(zone);
    EXPECT_FALSE(renderer.Enabled());
}

TEST_F(ZoneFixture, AZoneWithoutABoxLogsOnceAndStaysInert) {
    engine::LogCapture log;
    auto &zone = MakeZone("Broken", false);
    Start(zone);
    auto &leader = MakeWalker("Leader", kInside);
    Steps(3);
    Move(leader, kOutside);
    Steps(2);
    // Exactly one error over five steps: the missing box is reported once and not in each frame.
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1u);
    EXPECT_TRUE(log.Contains("\"Broken\""));
    EXPECT_THAT(journal, IsEmpty());
}

TEST_F(ZoneFixture, TheContentReportNamesAZoneWithoutItsBox) {
    files.Add("scenes/broken.json", R"({"objects": [{"name": "Gate", "components": [
        {"type": "TriggerZone", "fields": {"stopToActivate": false}}]}]})");
    // Loading still gives a scene when a needed field is missing. The problem is found only in the
    // report, which names the file and the component's path within it.
    ASSERT_NE(resourcesCache.LoadSceneFile("scenes/broken.json"), nullptr);
    const std::string report = resourcesCache.Report().ToString();
    EXPECT_NE(report.find("scenes/broken.json /objects/0/components/0"), std::string::npos) << report;
    EXPECT_NE(report.find("TriggerZone needs a value for \"boxCollider\""), std::string::npos) << report;
}

TEST_F(ZoneFixture, ContentSetsTheZoneAndKeepsTheDefaultsItDoesNotName) {
    files.Add("scenes/zone.json", R"({"objects": [{"name": "Gate", "components": [
        {"type": "BoxCollider", "fields": {"isTrigger": true}},
        {"type": "TriggerZone", "fields": {"boxCollider": "Gate", "needCheckTag": false}}]}]})");
    // The box is given by the name of the object that carries it, here the zone's own. An empty
    // report shows that this reference was accepted and that fields left out, such as
    // stopToActivate, are not asked for.
    ASSERT_NE(resourcesCache.LoadSceneFile("scenes/zone.json"), nullptr);
    EXPECT_TRUE(resourcesCache.Report().ToString().empty()) << resourcesCache.Report().ToString();
}

TEST_F(ZoneFixture, AStockZoneHoldsAsManyAsItsFormationHasSlots) {
    game::StockZone zone;
    EXPECT_EQ(zone.GetMaxFormationCapacity(), 0) << "no formation";
    engine::SceneObject &pile = scenes->CreateObject("Pile");
    auto &formation = pile.AddComponent<game::StockFormation>();
    // The slots are the children of the formation's object. They are added after the component, so
    // the capacity has to be counted later than its creation to reach 3.
    for (int i = 0; i < 3; ++i)
        scenes->CreateObject("Slot").GetTransform().SetParent(&pile.GetTransform(), false);
    zone.stockFormation = &formation;
    EXPECT_EQ(zone.GetMaxFormationCapacity(), 3);
}

} // namespace
} // namespace zones_test
