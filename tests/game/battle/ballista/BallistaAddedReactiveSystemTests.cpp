/*
 * Runs the ballista system from the player's stand in its zone to the end of a salvo, with the
 * clock, ads, tickets and hits in the tests' hands. A completed fill starts the salvo at once when
 * the ballista is off cooldown, and otherwise needs a ticket or a watched ad. Shots leave their
 * hits waiting in attack->pending until a test delivers them, and the hits then pay BallistaXp,
 * which can raise the ballista's level. Signals, screen calls and analytics share one ordered log,
 * events, so a test that compares or counts lines must know what was logged before. AddBallista
 * comes before any step that uses the zone or the entity.
 */
#include "game/battle/ballista/BallistaAddedReactiveSystem.h"

#include "game/battle/ballista/BallistaSalvoLevel.h"
#include "game/monetisation/AnalyticsCounters.h"

#include "engine/kernel/Log.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

namespace {

using ballista_test::BallistaSalvoLevel;
using Lines = std::vector<std::string>;

// Matches whole lines anywhere in the log and says nothing of their order; tests that care about
// order compare the full list.
bool Has(const Lines &lines, const std::string &line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// Tells a line logged once from one logged again, which Has cannot.
int Count(const Lines &lines, const std::string &line) {
    return static_cast<int>(std::count(lines.begin(), lines.end(), line));
}

// --- Activation ---

class BallistaActivation : public ::testing::Test, public BallistaSalvoLevel {};

TEST_F(BallistaActivation, AFillLeftEarlyResetsAndCancelsTheAnalyticsWithNothingPaid) {
    AddBallista();
    UseOnce();
    StandInZone();
    // Long enough to pass the half, but short of the 2.25 seconds in which the other tests see the
    // fill complete.
    Seconds(1.5);
    EXPECT_GT(Fill(), 0.5f);
    LeaveZone();
    Frame();
    EXPECT_EQ(Fill(), 0.0f);
    // Cleared after the player has left, so the checks below see just what the next three seconds
    // bring. That is longer than a whole fill, so a timer left running would show.
    events.clear();
    Seconds(3.0);
    EXPECT_FALSE(Has(events, "rewarded_offer")) << "the half-fill delay was cancelled";
    EXPECT_FALSE(Has(events, "custom_ctr claim"));
    EXPECT_TRUE(ads.shown.empty());
    EXPECT_FALSE(system->IsInAttackProcess());
}

TEST_F(BallistaActivation, ACoolingFillAsksForTheRewardedOfferAtHalfTime) {
    AddBallista();
    UseOnce();
    StandInZone();
    Seconds(1.0);
    // The whole log is compared, so this also shows that no claim is logged before the fill
    // completes.
    EXPECT_EQ(events, (Lines{"rewarded_offer", "custom_ctr click"}));
}

// Without UseOnce the ballista is off cooldown, so neither a ticket nor an ad stands between the
// full fill and the salvo.
TEST_F(BallistaActivation, AFreeBallistaStartsItsSalvoWhenTheFillCompletes) {
    AddBallista();
    StandInZone();
    Seconds(2.25);
    EXPECT_TRUE(system->IsInAttackProcess());
    EXPECT_TRUE(ads.shown.empty());
    EXPECT_TRUE(Has(events, "move blocked"));
}

TEST_F(BallistaActivation, ATicketPaysWithoutAnAd) {
    AddBallista();
    UseOnce();
    GiveTicket();
    StandInZone();
    Seconds(2.25);
    // The ticket is spent by the completed fill, and the missing claim line shows that the ad path
    // was not entered at all.
    EXPECT_EQ(Tickets(), 0);
    EXPECT_TRUE(ads.shown.empty());
    EXPECT_TRUE(system->IsInAttackProcess());
    EXPECT_FALSE(Has(events, "custom_ctr claim"));
}

// One outcome of the ad: isSuccess is what its callback reports, activates is whether the salvo
// must then start and the income be logged.
struct AdRow {
    const char *name;
    bool isSuccess;
    bool activates;

    // gtest finds this by argument lookup and prints the row's name in place of its raw bytes.
    friend void PrintTo(const AdRow &row, std::ostream *out) { *out << row.name; }
};

class BallistaAdPayment : public ::testing::TestWithParam<AdRow>, public BallistaSalvoLevel {};

TEST_P(BallistaAdPayment, OnlyAWatchedAdActivates) {
    AddBallista();
    UseOnce();
    StandInZone();
    Seconds(2.25);
    // Fatal, because front() on an empty list below would be undefined.
    ASSERT_EQ(ads.shown.size(), 1u);
    EXPECT_TRUE(Has(events, "custom_ctr claim"));
    EXPECT_FALSE(system->IsInAttackProcess()) << "nothing before the ad closes";
    // The stored entry is the ad's own callback, so calling it plays the part of the ad closing,
    // watched or failed.
    ads.shown.front()(GetParam().isSuccess);
    EXPECT_EQ(system->IsInAttackProcess(), GetParam().activates);
    EXPECT_EQ(Has(events, "custom_ctr income"), GetParam().activates);
}

// The row names become part of the test names, so they must be unique and made of letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(Table, BallistaAdPayment,
                         ::testing::Values(AdRow{"Watched", true, true}, AdRow{"Failed", false, false}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(BallistaActivation, TheUseTimeIsSavedUnderTheGuidAndTheCooldownRunsOnAfterAReload) {
    AddBallista();
    // Read before the activation, since the saved time must equal the moment of use to the tick.
    const game::DateTime used = clock.now;
    system->ActivateAnyBallista();
    const game::DateTime *saved = gameData->LevelVo->BallistasLastUsedTime->Find(kGuid);
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(saved->Ticks(), used.Ticks());

    // A reload copies the record back into the ballista.
    game::OcBallista reloaded;
    // The fresh component gets nothing but the cooldown length and the saved time, so the
    // remaining wait can come from the record alone.
    reloaded.CooldownSeconds = ballista->CooldownSeconds;
    reloaded.SetLastUsedTime(*saved);
    game::GameEntity *again = context.CreateEntity();
    again->AddBallista(&reloaded);
    int64_t left = 0;
    // 59 seconds in, one second is left, so the cooldown is 60 seconds. The next 1.5 seconds bring
    // the total to 60.5 and end it.
    clock.Advance(59.0);
    EXPECT_FALSE(system->CheckCooldown(*again, left));
    EXPECT_EQ(left, game::DateTime::kTicksPerSecond);
    clock.Advance(1.5);
    EXPECT_TRUE(system->CheckCooldown(*again, left));
}

TEST_F(BallistaActivation, AfterTheSoldiersAreOverNoBallistaActivates) {
    AddBallista();
    bus.Fire(game::SignalPlayersSoldiersOver{});
    EXPECT_FALSE(zone->GameObject().ActiveSelf());
    zone->GameObject().SetActive(true); // even a zone switched on again stays dead
    StandInZone();
    // Longer than a full fill, so a zone that still worked would have started the salvo by now.
    Seconds(3.0);
    EXPECT_FALSE(system->IsInAttackProcess());
}

TEST_F(BallistaActivation, TheOfferViewIsCountedOnlyOnATravelLevelWhileCoolingWithoutTickets) {
    AddBallista();
    // The same call is made three times: off cooldown, cooling without a ticket, and cooling with
    // one. Just the middle call may log the offer and raise the stored count.
    system->CheckShowSendCustomCtr(*entity);
    EXPECT_TRUE(events.empty()) << "off cooldown";
    UseOnce();
    system->CheckShowSendCustomCtr(*entity);
    EXPECT_EQ(events, (Lines{"custom_ctr show"}));
    EXPECT_EQ(game::AnalyticsCounters::GetAdShowCount(prefs, game::BallistaAddedReactiveSystem::AdPlacement), 1);
    GiveTicket();
    system->CheckShowSendCustomCtr(*entity);
    EXPECT_EQ(events.size(), 1u) << "a held ticket shows no offer";
}

class BallistaOnTheMainLevel : public ::testing::Test, public BallistaSalvoLevel {
public:
    // False makes this the main level; the other fixtures take the default, a travel level.
    BallistaOnTheMainLevel() : BallistaSalvoLevel(false) {}
};

TEST_F(BallistaOnTheMainLevel, TheZoneIsNeverOnAndTheSkinFollowsTheBallistaLevel) {
    AddBallista(0);
    EXPECT_FALSE(zone->GameObject().ActiveSelf());
    // 100 experience is what level 2 requires. Skins count from zero, so level 2 is look level 1.
    controller->SetCurrency(Amount("BallistaXp", 100)); // ballista level 2
    // Raising the building sets the ballista up again, which must pick the new skin and still
    // leave the zone off.
    building->SetLevel(1);
    EXPECT_FALSE(zone->GameObject().ActiveSelf());
    EXPECT_EQ(look->Level(), 1) << "ballista level 2 shows Skin2";
    StandInZone();
    Seconds(3.0);
    EXPECT_FALSE(system->IsInAttackProcess());
}

// --- Salvo ---

class BallistaSalvo : public ::testing::Test, public BallistaSalvoLevel {};

TEST_F(BallistaSalvo, ThreeHitsGiveExperienceAndTheReleaseInOrder) {
    AddBallista();
    FireWholeSalvo();
    // The shots are fired but their hits are still waiting, so nothing is paid until HitAll
    // delivers them.
    ASSERT_EQ(attack->pending.size(), 3u);
    attack->HitAll();
    EXPECT_TRUE(panel->GameObject().ActiveSelf());
    EXPECT_TRUE(panel->progressBarXpRoot->ActiveSelf());
    EXPECT_EQ(panel->textProgressXp->GetText(), "+30 text of currency_caption_BallistaXp");
    EXPECT_EQ(Balance("BallistaXp"), 30);
    EXPECT_TRUE(system->IsInAttackProcess()) << "the release waits 1.5 s";
    // 1.25 seconds is short of the release delay, and the further 0.5 makes 1.75, which is past
    // it.
    Seconds(1.25);
    EXPECT_TRUE(system->IsInAttackProcess());
    Seconds(0.5);
    EXPECT_FALSE(system->IsInAttackProcess());
    // The full list fixes the order: the shots count down from 3 to 1, the button goes before the
    // settings return, and movement is free again before the attack is reported complete.
    EXPECT_EQ(events, (Lines{"settings hide", "hud show", "move blocked", "hud spend 3", "hud spend 2", "hud spend 1",
                             "hud hide", "settings show", "hud bombs 3", "move free", "attack complete"}));
    EXPECT_FALSE(input.IsMoveBlocked());
    EXPECT_FALSE(marker->GameObject().ActiveSelf());
}

TEST_F(BallistaSalvo, WithOneShotTheFirstPressHidesTheButtonForGood) {
    // Changed before the ballista is added, so that set-up and salvo both work with a single shot.
    table.BallistaTableData[0].BallistaShotsNum = 1;
    AddBallista();
    StartSalvo();
    EXPECT_TRUE(hud.isShown);
    Fire();
    EXPECT_FALSE(hud.isShown);
    EXPECT_FALSE(hud.isActive);
    Seconds(3.0); // the re-activation delay finds no shot left
    EXPECT_FALSE(hud.isActive);
    EXPECT_FALSE(hud.isShown);
}

TEST_F(BallistaSalvo, HoldingTheJoystickHidesTheButtonAndReleasingShowsIt) {
    AddBallista();
    StartSalvo();
    // Any push will do, as the button reacts to whether the stick is held. One frame is enough for
    // either change.
    input.vector = {1.0f, 0.0f, 0.0f};
    Frame();
    EXPECT_FALSE(hud.isShown);
    input.vector = glm::vec3(0.0f);
    Frame();
    EXPECT_TRUE(hud.isShown);
}

TEST_F(BallistaSalvo, TheArcAtTenUnitsHasPointsAFifthApartAndItsTopAtTenTimesTheCurve) {
    game::RangeAttackSettings settings;
    // The curve peaks at 0.3 halfway, so over 10 units the top is 3 high at z = 5. Steps of 0.2
    // land on that spot, so the top is sampled exactly.
    settings.animationCurve = engine::KeyedCurve({{0.0f, 0.0f}, {0.5f, 0.3f}, {1.0f, 0.0f}});
    std::vector<glm::vec3> points;
    game::BallistaAddedReactiveSystem::BuildArc({0, 0, 0}, {0, 0, 10}, settings, points);
    // Points from 0 to 9.8 make 50, and rounding decides whether the end point at 10 becomes the
    // 51st.
    ASSERT_GE(points.size(), 50u);
    ASSERT_LE(points.size(), 51u);
    float top = 0.0f;
    for (size_t i = 1; i < points.size(); ++i) {
        EXPECT_NEAR(points[i].z - points[i - 1].z, 0.2f, 1e-4f) << "step " << i;
        top = std::max(top, points[i].y);
    }
    EXPECT_NEAR(top, 10.0f * 0.3f, 1e-4f);
    // The list still holds the first arc, so an empty result shows that BuildArc clears it even
    // when there is no direction to follow.
    game::BallistaAddedReactiveSystem::BuildArc({1, 2, 3}, {1, 2, 3}, settings, points);
    EXPECT_TRUE(points.empty()) << "no arc at distance 0";
}

// One aim point and the place where the marker must end up.
struct ClampRow {
    const char *name;
    glm::vec3 target;
    glm::vec3 expected;

    friend void PrintTo(const ClampRow &row, std::ostream *out) { *out << row.name; }
};

class BallistaMarkerClamp : public ::testing::TestWithParam<ClampRow> {};

TEST_P(BallistaMarkerClamp, StopsOnTheNearestBoxPointAndTheFirstBoxWinsTies) {
    game::OcBallista ballista;
    // Two 2×2×2 boxes at x = -5 and x = 5.
    ballista.targetBounds = {{{-5.0f, 0.0f, 0.0f}, {2.0f, 2.0f, 2.0f}}, {{5.0f, 0.0f, 0.0f}, {2.0f, 2.0f, 2.0f}}};
    // The second vector is the full size, so the boxes span -6 to -4 and 4 to 6 along x. A target
    // at x = 3 is 1 from the right box and 7 from the left, giving 4. At x = 0 both are 4 away,
    // and the first in the list gives -4.
    const glm::vec3 got = game::BallistaAddedReactiveSystem::ClampToBounds(ballista, GetParam().target);
    EXPECT_NEAR(got.x, GetParam().expected.x, 1e-5f);
    EXPECT_NEAR(got.y, GetParam().expected.y, 1e-5f);
    EXPECT_NEAR(got.z, GetParam().expected.z, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(Table, BallistaMarkerClamp,
                         ::testing::Values(ClampRow{"InsideStays", {5.5f, 0.5f, -0.5f}, {5.5f, 0.5f, -0.5f}},
                                           ClampRow{"NearerSecondBox", {3.0f, 0.0f, 0.0f}, {4.0f, 0.0f, 0.0f}},
                                           ClampRow{"OutsideToTheSurface", {-5.0f, 0.0f, 7.0f}, {-5.0f, 0.0f, 1.0f}},
                                           ClampRow{"TieGoesToTheFirst", {0.0f, 0.0f, 0.0f}, {-4.0f, 0.0f, 0.0f}}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(BallistaSalvo, TheMarkerFollowsTheJoystickInsideItsBox) {
    AddBallista();
    StartSalvo();
    input.vector = {1.0f, 0.0f, 0.0f};
    Seconds(1.0); // 20 units a second, the box reaches 5 units out
    // The stick is held for the whole second, so without the clamp the marker would have gone far
    // past the edge. It must rest on the edge instead, with the arc still drawn to it.
    EXPECT_NEAR(marker->GetTransform().Position().x, 5.0f, 1e-4f);
    EXPECT_FALSE(arc->points.empty());
}

TEST_F(BallistaSalvo, AtTheMaximumLevelNoExperienceIsAdded) {
    // Set before the salvo, so the panel has to choose its maximum-level part. Three hits would
    // otherwise have made the balance 280.
    controller->SetCurrency(Amount("BallistaXp", 250)); // levels 1 to 3
    ASSERT_EQ(service->BallistaLevel(), 3);
    AddBallista();
    FireWholeSalvo();
    attack->HitAll();
    EXPECT_TRUE(panel->progressBarMaxLevel->ActiveSelf());
    EXPECT_FALSE(panel->progressBarXpRoot->ActiveSelf());
    EXPECT_EQ(panel->textMaxLevelXp->GetText(), "3");
    EXPECT_EQ(Balance("BallistaXp"), 250);
}

TEST_F(BallistaSalvo, AGainThatReachesTheNextRequirementShowsTheNextLevelPart) {
    // The sum meets the requirement exactly, which shows that reaching it is enough and that it
    // need not be exceeded.
    controller->SetCurrency(Amount("BallistaXp", 70)); // 70 + 30 = 100, level 2's requirement
    AddBallista();
    FireWholeSalvo();
    attack->HitAll();
    EXPECT_TRUE(panel->progressBarXpNextLevelRoot->ActiveSelf());
    EXPECT_FALSE(panel->progressBarXpRoot->ActiveSelf());
    EXPECT_EQ(panel->textNextLevelXp->GetText(), "1");
    EXPECT_EQ(service->BallistaLevel(), 2);
}

// --- Mends ---

TEST_F(BallistaSalvo, ADroppedHitEndsTheSalvoAfterTheBoundWithAWarning) {
    AddBallista();
    FireWholeSalvo();
    ASSERT_EQ(attack->pending.size(), 3u);
    // The last hit is kept aside and taken off the list, so HitAll delivers two of the three and
    // the salvo is left waiting.
    auto late = attack->pending.back();
    attack->pending.pop_back();
    // In place before time runs on, or the warning would be logged with nothing to catch it.
    engine::LogCapture log;
    attack->HitAll();
    EXPECT_TRUE(system->IsInAttackProcess());
    // The bound is attackSpeed plus 5 seconds. The 2.0 taken off stands for time already run since
    // the last shot, and the 0.25 carries the test just past the bound.
    Seconds(ballista->attackSpeed + 5.0 - 2.0 + 0.25); // counted from the last shot
    EXPECT_TRUE(log.Contains("[BallistaAddedReactiveSystem] the salvo ends without all its hits: 2 of 3 came"))
        << "the warning counts the hits";
    // Covers the release delay of 1.5 seconds, which still follows when the salvo ends by the
    // bound.
    Seconds(2.0);
    EXPECT_FALSE(system->IsInAttackProcess());
    EXPECT_EQ(Count(events, "attack complete"), 1);
    const int32_t balance = Balance("BallistaXp");
    // The kept callback is called after the salvo is over. It must neither pay experience nor
    // complete the attack a second time.
    late(game::HitData{});
    Seconds(2.0);
    EXPECT_EQ(Balance("BallistaXp"), balance) << "a late hit no longer counts";
    EXPECT_EQ(Count(events, "attack complete"), 1);
}

// Whether the entity has an upgrade trigger, whether the system must then signal, and the building
// level expected afterwards.
struct LevelUpRow {
    const char *name;
    bool hasUpgradeTrigger;
    bool signals;
    int32_t levelAfter;

    friend void PrintTo(const LevelUpRow &row, std::ostream *out) { *out << row.name; }
};

class BallistaLevelUp : public ::testing::TestWithParam<LevelUpRow>, public BallistaSalvoLevel {};

// The level-up takes one of two paths, so the building is not raised twice. With a trigger the
// system just signals and leaves the raise to the receiver; none acts here, so the level stays 1.
// Without one it raises the building from 1 to 2 itself and sends no signal.
TEST_P(BallistaLevelUp, RaisesTheBuildingOnceToTheNewLevel) {
    AddBallista(1);
    game::OcUpgradeTrigger trigger;
    if (GetParam().hasUpgradeTrigger)
        entity->AddUpgradeTrigger(&trigger);
    // Drops what the set-up logged, so the count below belongs to the level-up alone.
    events.clear();
    controller->SetCurrency(Amount("BallistaXp", 100)); // ballista level 2
    EXPECT_EQ(Count(events, "start upgrade"), GetParam().signals ? 1 : 0);
    EXPECT_EQ(building->Level(), GetParam().levelAfter);
    // Holds on both paths, as the skin follows the ballista's level and not the building's.
    EXPECT_EQ(look->Level(), 1) << "the ballista is set up again with Skin2";
}

INSTANTIATE_TEST_SUITE_P(Table, BallistaLevelUp,
                         ::testing::Values(LevelUpRow{"WithUpgradeTriggerTheReceiverRaisesIt", true, true, 1},
                                           LevelUpRow{"WithoutItTheSystemRaisesIt", false, false, 2}),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
