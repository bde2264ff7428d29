// Loot pieces: arcs, flights, the ground pick-up, arrivals, the top-bar
// flight, ends and render layers.

#include "LootFixture.h"

#include <glm/gtc/quaternion.hpp>

#include <gtest/gtest.h>

namespace loot_test {
namespace {

// Adds two currencies to the level, a plain one and an experience one. Both are defined before
// Make(), so they are in the config's currency folder when the pools and the controller are built
// over it.
class LootAnimationTest : public LootFixture, public ::testing::Test {
protected:
    void SetUp() override {
        wood = &Define("Wood");
        xp = &Define("Xp", R"({"isXp": true})");
        Make();
    }

    // Seconds until the piece's next arrival, or -1 when none within `limit`.
    float TimeToArrival(game::LootAnimation &piece, float limit = 3.0f) {
        // Arrivals before this call do not count, since the subscription starts here. Time is
        // counted in whole frames, so the result can exceed the true duration by up to a frame.
        bool arrived = false;
        auto subscription = piece.OnFlyComplete().Subscribe([&](game::LootAnimation *) { arrived = true; });
        float elapsed = 0.0f;
        while (!arrived && elapsed < limit) {
            Frame();
            elapsed += kFrame;
        }
        // The handler writes to a local of this method, so it has to be gone before the method
        // returns.
        subscription.Dispose();
        return arrived ? elapsed : -1.0f;
    }

    // Frames until the piece is picked or `limit` passes; the seconds it took, or -1.
    float TimeToPick(game::LootAnimation &piece, float limit) {
        // The piece may be destroyed while frames run, so it is watched through a reference that
        // turns false instead of through the piece itself. A stackable piece is recognised by its
        // owner, another one by its picked flag. A piece already taken gives 0, which is why
        // callers test for zero or more.
        engine::ObjectRef<game::LootAnimation> ref(piece);
        float elapsed = 0.0f;
        while (ref && !ref->IsPicked() && ref->OwnerCharacterView() == nullptr && elapsed < limit) {
            Frame();
            elapsed += kFrame;
        }
        return ref && (ref->IsPicked() || ref->OwnerCharacterView() != nullptr) ? elapsed : -1.0f;
    }

    // Frames until the ground piece has settled (its animator is switched on).
    float Settle(game::LootAnimation &piece) {
        // Needs a piece whose model has an animator. After 2 seconds the wait is given up, so a
        // piece that does not settle cannot hang the test.
        float elapsed = 0.0f;
        while (!piece.Animator()->Enabled() && elapsed < 2.0f) {
            Frame();
            elapsed += kFrame;
        }
        return elapsed;
    }

    game::CurrencyData *wood = nullptr;
    game::CurrencyData *xp = nullptr;
};

// ---- arcs ----

TEST_F(LootAnimationTest, DefaultArcLastsFourToSixTenthsThenFliesForOneFifth) {
    engine::SceneObject &target = scenes->CreateObject("Target");
    target.GetTransform().SetPosition({4.0f, 0.0f, 4.0f});
    // A piece that does not arrive yields -1, which pulls `shortest` below its bound and fails the
    // test.
    float shortest = 10.0f, longest = 0.0f;
    for (int i = 0; i < 40; ++i) {
        game::LootAnimation &piece = Piece(*wood);
        piece.SetTarget(&target.GetTransform());
        piece.Drop(false);
        const float total = TimeToArrival(piece);
        shortest = std::min(shortest, total);
        longest = std::max(longest, total);
    }
    // An arc of 0.4 to 0.6 seconds plus a flight of 0.2 gives 0.6 to 0.8. The slack for whole
    // frames widens that to 0.59 and 0.82.
    EXPECT_GE(shortest, 0.6f - kFrame);
    EXPECT_LE(longest, 0.8f + 2 * kFrame);
    EXPECT_GT(longest - shortest, 0.1f) << "the arc's length is drawn anew for each drop";
}

TEST_F(LootAnimationTest, ModelSpinsAtThreeHundredSixtyToSevenHundredTwentyDegreesPerSecond) {
    for (int i = 0; i < 10; ++i) {
        game::LootAnimation &piece = Piece(*wood);
        piece.Drop(false);
        // Two frames pass before measuring, so the turn is taken from a spin already under way.
        Frame();
        Frame();
        const glm::quat before = piece.View()->LocalRotation();
        Frame();
        // Undoing the earlier rotation leaves the turn of this one frame, as a single angle over
        // all three axes.
        const glm::quat turn = glm::inverse(before) * piece.View()->LocalRotation();
        const float degrees = glm::degrees(glm::angle(turn));
        // One frame of three axes each turning 3.6 to 7.2 degrees.
        EXPECT_GE(degrees, 3.6f * std::sqrt(3.0f) * 0.98f);
        // Three equal turns about perpendicular axes add up to about the square root of three
        // times one of them: 3.6 gives 6.24 degrees and 7.2 gives 12.47. The 2 percent margin
        // covers the difference between composed rotations and a plain vector sum.
        EXPECT_LE(degrees, 7.2f * std::sqrt(3.0f) * 1.02f);
    }
}

TEST_F(LootAnimationTest, WithoutTargetOrPointArcsForwardThenFliesToTheMeshBelow) {
    // Without the random width the landing point is fixed and can be compared with exact
    // coordinates.
    lootData.lootDropData.randomWidthMultiplier = 0.0f;
    game::LootAnimation &piece = Piece(*wood, {2.0f, 3.0f, -1.0f});
    glm::vec3 landed(0.0f);
    // The position is recorded inside the callback, because a piece that is not kept in place ends
    // on arrival and must not be read later.
    piece.OnFlyComplete().Subscribe([&](game::LootAnimation *item) { landed = item->GetTransform().Position(); });
    piece.Drop(false);
    ASSERT_GT(TimeToArrival(piece), 0.0f);
    // Forward is +Z and the reach is the unnormalised direction: one unit.
    EXPECT_NEAR(landed.x, 2.0f, 0.05f);
    EXPECT_NEAR(landed.z, 0.0f, 0.05f);
    EXPECT_NEAR(landed.y, 0.1f, 0.25f) << "on the floor's mesh, well below the start";
}

TEST_F(LootAnimationTest, TargetFollowedWhileItMovesAndDestroyedTargetArrivesAtOnce) {
    engine::SceneObject &target = scenes->CreateObject("Target");
    game::LootAnimation &piece = Piece(*wood);
    piece.SetTarget(&target.GetTransform());
    // Keeps the piece after its arrival, so that its final position can be read below.
    piece.SetBlockDestroy(true);
    piece.Drop(false);
    // The target moves no later than the end of the shortest arc, well before the earliest arrival
    // at 0.6 seconds.
    Seconds(0.4f);
    target.GetTransform().SetPosition({3.0f, 0.0f, 3.0f});
    ASSERT_GT(TimeToArrival(piece), 0.0f);
    // The flight ends one unit above the target: a target at (3, 0, 3) gives (3, 1, 3).
    EXPECT_NEAR(glm::distance(piece.GetTransform().Position(), glm::vec3(3.0f, 1.0f, 3.0f)), 0.0f, 1e-3f);

    engine::SceneObject &doomed = scenes->CreateObject("Doomed");
    doomed.GetTransform().SetPosition({-3.0f, 0.0f, 0.0f});
    game::LootAnimation &second = Piece(*wood);
    second.SetTarget(&doomed.GetTransform());
    second.SetBlockDestroy(true);
    second.Drop(false);
    Seconds(0.65f); // in the flight after the longest arc
    int arrivals = 0;
    second.OnFlyComplete().Subscribe([&] { ++arrivals; });
    engine::Destroy(doomed);
    Frame();
    Frame();
    EXPECT_EQ(arrivals, 1);
}

// ---- ground ----

struct PickCase {
    // `speed` is the leader's normalised speed and `distance` the gap along X, in units, between
    // the leader and the settled piece.
    const char *name;
    float speed;
    float distance;
    bool picked;
};

TEST_F(LootAnimationTest, LeaderTakesAGroundPieceOnlyWhenMovingPastWithinThreeUnits) {
    // The first two cases straddle the speed limit, where 0.3 is still too slow and 0.31 is
    // enough; the last two straddle the reach of three units.
    const PickCase cases[] = {
        {"standing beside it", 0.3f, 1.0f, false},
        {"moving past within reach", 0.31f, 2.9f, true},
        {"moving past out of reach", 1.0f, 3.1f, false},
    };
    for (const PickCase &c : cases) {
        game::LootAnimation &piece = Piece(*wood, {0.0f, 1.0f, 0.0f});
        piece.DropOnTheGround(Amount(*wood, 1));
        Settle(piece);
        // Read after settling, since the drop moves the piece and the distance must be measured
        // from where it rests.
        const glm::vec3 at = piece.GetTransform().Position();
        PlaceLeader(at + glm::vec3(c.distance, 0.0f, 0.0f));
        leader.SetSpeed(c.speed);
        // Two seconds outlast the start delay of 1.0 to 1.1 seconds, so a piece still lying there
        // was refused and not merely waiting.
        EXPECT_EQ(TimeToPick(piece, 2.0f) >= 0.0f, c.picked) << c.name;
        // The picked piece is still on its way to the leader here. Removing it and running a frame
        // keeps it out of the next case.
        engine::Destroy(piece.GameObject());
        Frame();
    }
}

TEST_F(LootAnimationTest, GroundPieceIsNotTakenBeforeItsStartDelay) {
    // The leader is near and moving before the drop, so nothing but the delay can hold the piece
    // back.
    PlaceLeader({0.5f, 1.0f, 0.0f});
    leader.SetSpeed(1.0f);
    game::LootAnimation &piece = Piece(*wood, {0.0f, 1.0f, 0.0f});
    piece.DropOnTheGround(Amount(*wood, 1));
    Settle(piece);
    const float wait = TimeToPick(piece, 3.0f);
    // The wait is counted from the moment the piece has settled: 1.0 to 1.1 seconds, or 0.99 to
    // 1.12 with the slack for frames.
    EXPECT_GE(wait, 1.0f - kFrame);
    EXPECT_LE(wait, 1.1f + 2 * kFrame);
}

TEST_F(LootAnimationTest, PickedGroundPieceCreditsThroughTheServiceAndShowsTheIndicator) {
    PlaceLeader({1.0f, 1.0f, 0.0f});
    leader.SetSpeed(1.0f);
    game::LootAnimation *piece = controller->DropOnTheGround(Amount(*wood, 3), {0.0f, 1.0f, 0.0f});
    ASSERT_NE(piece, nullptr);
    // Long enough for the fall, the start delay of about one second and the flight to the leader.
    Seconds(3.0f);
    EXPECT_EQ(Balance("Wood"), 3);
    // (7, 8, 9) is the fake leader's indicator point, so this proves both the place and that a
    // single indicator was shown.
    EXPECT_EQ(indicators, (std::vector<glm::vec3>{{7.0f, 8.0f, 9.0f}}));
}

TEST_F(LootAnimationTest, AfterATravelWinThePieceIsTakenExactlyAfterItsDelayAnywhere) {
    battle.won = true;
    // Standing still some 70 units away, the leader fails both the speed and the reach condition,
    // so a pick can come from the won battle alone.
    PlaceLeader({50.0f, 1.0f, 50.0f});
    leader.SetSpeed(0.0f);
    // A wide random part makes an added one easy to notice: the wait must still be 1.0 seconds,
    // give or take 0.02.
    lootData.lootDropOnGroundData.lootStartDelayRandom = 0.5f;
    game::LootAnimation &piece = Piece(*wood, {0.0f, 1.0f, 0.0f});
    piece.DropOnTheGround(Amount(*wood, 1));
    Settle(piece);
    const float wait = TimeToPick(piece, 3.0f);
    EXPECT_NEAR(wait, 1.0f, 2 * kFrame) << "no random part is added";

    leader.HasDropTriggerZoneActive = false;
    game::LootAnimation &zoned = Piece(*wood, {0.0f, 1.0f, 0.0f});
    zoned.SetNeedCheckPlayerMainDropTriggerZoneActive(true);
    zoned.DropOnTheGround(Amount(*wood, 1));
    Settle(zoned);
    EXPECT_LT(TimeToPick(zoned, 2.0f), 0.0f) << "still held back outside a loot drop zone";
    leader.HasDropTriggerZoneActive = true;
    // The start delay ran out during the failed wait, so the piece must go within a tenth of a
    // second once the zone is active.
    EXPECT_GE(TimeToPick(zoned, 0.1f), 0.0f);
}

TEST_F(LootAnimationTest, FullStackLeavesAStackablePieceUntilAPlaceFrees) {
    PlaceLeader({0.5f, 1.0f, 0.0f});
    leader.SetSpeed(1.0f);
    leader.maxStack = 0;
    game::LootAnimation &piece = Piece(*wood, {0.0f, 1.0f, 0.0f});
    piece.SetShouldStack(true);
    piece.DropOnTheGround(Amount(*wood, 1));
    // With no places at all the leader's CanStack() is false, although speed, reach and delay
    // would allow the pick.
    EXPECT_LT(TimeToPick(piece, 3.0f), 0.0f);
    leader.maxStack = 1;
    Frame();
    EXPECT_EQ(piece.OwnerCharacterView(), &leader);
    // A place is reserved while the piece flies. On arrival the reservation turns into a stacked
    // entry, as the checks after the next half second show.
    ASSERT_EQ(leader.reserved.size(), 1u);
    Seconds(0.5f);
    EXPECT_TRUE(leader.reserved.empty());
    ASSERT_EQ(leader.stacked.size(), 1u);
    EXPECT_EQ(leader.stacked[0].Get(), &piece);
    EXPECT_TRUE(piece.ShouldStack()) << "a stacked piece keeps stacking";
}

TEST_F(LootAnimationTest, StackablePieceWhoseOwnerIsGoneStaysWhereItArrived) {
    auto owner = std::make_unique<FakeLeader>();
    engine::SceneObject &root = scenes->CreateObject("OtherStack");
    root.GetTransform().SetPosition({2.0f, 1.0f, 0.0f});
    // Must be set before the drop, because the fake leader computes its stack position from this
    // transform.
    owner->stackRoot = &root.GetTransform();
    game::LootAnimation &piece = Piece(*wood);
    piece.DropInCharacterStack(Amount(*wood, 1), *owner);
    Frame();
    // The owner goes away one frame into the flight while its stack root stays in the scene, so
    // the piece still has a place to arrive at.
    owner.reset();
    Seconds(0.5f);
    EXPECT_TRUE(engine::ObjectRef<game::LootAnimation>(piece)) << "neither destroyed nor stacked";
}

// ---- arrivals ----

TEST_F(LootAnimationTest, ArrivalFlagsDecideBetweenKeepingEndingAndIndicating) {
    // Without a leader no indicator appears, and the last case could not be told from the second.
    PlaceLeader({5.0f, 1.0f, 5.0f});
    engine::SceneObject &target = scenes->CreateObject("Target");
    struct Case {
        const char *name;
        bool blockDestroy;
        bool blockIndicator;
        bool kept;
        size_t indicators;
    };
    // In the first case the indicator is not blocked, yet none is expected: a piece kept in place
    // does not show one.
    const Case cases[] = {{"kept in place", true, false, true, 0},
                          {"ended without indicator", false, true, false, 0},
                          {"ended with indicator", false, false, false, 1}};
    for (const Case &c : cases) {
        indicators.clear();
        game::LootAnimation &piece = Piece(*wood);
        piece.SetCurrencyAmount(Amount(*wood, 2));
        piece.SetTarget(&target.GetTransform());
        piece.SetBlockDestroy(c.blockDestroy);
        piece.SetBlockShowResourceIndicator(c.blockIndicator);
        engine::ObjectRef<game::LootAnimation> ref(piece);
        piece.Drop(true);
        Seconds(1.0f);
        EXPECT_EQ(static_cast<bool>(ref), c.kept) << c.name;
        EXPECT_EQ(indicators.size(), c.indicators) << c.name;
    }
}

// ---- top bar ----

TEST_F(LootAnimationTest, ExperiencePiecePunchesTheCastleView) {
    // Starts away from 1, so that ending on 1 proves the punch resets the scale first and does not
    // return to the scale it found.
    castlePunch->GetTransform().SetLocalScale(glm::vec3(2.0f));
    game::LootAnimation &piece = Piece(*xp);
    piece.SetCurrencyAmount(Amount(*xp, 1));
    int completes = 0;
    piece.FlyToResourcesPanel(nullptr, [&](game::LootAnimation &) { ++completes; });
    // One frame more than the half second that the flight to the panel takes.
    Seconds(0.51f);
    ASSERT_EQ(completes, 1);
    // The castle point at (300, 400) goes through the fake effects camera, which puts it at depth
    // 100.
    EXPECT_NEAR(glm::distance(piece.GetTransform().Position(), glm::vec3(300.0f, 400.0f, 100.0f)), 0.0f, 1e-2f);
    EXPECT_EQ(castleHelper.restarts, 1);
    Frame();
    EXPECT_NE(castlePunch->GetTransform().LocalScale(), glm::vec3(1.0f)) << "the punch runs";
    Seconds(0.6f);
    EXPECT_NEAR(castlePunch->GetTransform().LocalScale().x, 1.0f, 1e-4f) << "from scale 1, ending on it";
}

TEST_F(LootAnimationTest, ExperienceWithoutCastleViewFliesToTheResourcesWithoutPunch) {
    // Has to be set before the piece is made, since the factory passes the castle view on while
    // constructing it.
    withCastleView = false;
    game::LootAnimation &piece = Piece(*xp);
    piece.SetCurrencyAmount(Amount(*xp, 1));
    int completes = 0;
    piece.FlyToResourcesPanel(nullptr, [&](game::LootAnimation &) { ++completes; });
    Seconds(0.51f);
    ASSERT_EQ(completes, 1);
    EXPECT_NEAR(glm::distance(piece.GetTransform().Position(), glm::vec3(100.0f, 200.0f, 100.0f)), 0.0f, 1e-2f);
    EXPECT_EQ(castleHelper.restarts, 0);
}

// ---- ends and layers ----

class PooledLoot : public LootAnimationTest {
protected:
    // Replaces the base set-up without calling it, so `xp` stays null in these tests. The pool
    // holds two pieces, both created at the start.
    void SetUp() override {
        wood = &Define("Wood", R"({"poolCount": 2, "poolCreateAtStartCount": 2})");
        Make();
    }
};

TEST_F(PooledLoot, SecondDestroyFromFlyToPanelIsIgnored) {
    game::LootAnimation *piece = pool->SpawnLootAnimation(*wood);
    ASSERT_NE(piece, nullptr);
    piece->DestroyFromFlyToPanel();
    piece->DestroyFromFlyToPanel();
    // Ends the piece a third time by the other route. Had it gone back to the pool more than once,
    // the two spawns below could return the same object.
    piece->DestroyProcess();
    game::LootAnimation *first = pool->SpawnLootAnimation(*wood);
    game::LootAnimation *second = pool->SpawnLootAnimation(*wood);
    EXPECT_NE(first, second) << "the piece went back to its pool once";
}

TEST_F(PooledLoot, ReusedPieceComesBackCleanAndEarlierSubscribersHearNothing) {
    engine::SceneObject &target = scenes->CreateObject("Target");
    game::LootAnimation *piece = pool->SpawnLootAnimation(*wood);
    ASSERT_NE(piece, nullptr);
    int earlier = 0;
    // This subscription is deliberately left open: returning the piece to its pool has to cut it
    // off.
    piece->OnFlyComplete().Subscribe([&] { ++earlier; });
    piece->SetBlockShowResourceIndicator(true);
    piece->SetLayer(game::LootAnimation::kLayerFx);
    piece->SetTarget(&target.GetTransform());
    piece->Drop(false);
    Seconds(1.0f);
    ASSERT_EQ(earlier, 1);
    // The piece is inactive but not destroyed, so the pointer stays usable while it waits in the
    // pool.
    EXPECT_FALSE(piece->GameObject().ActiveSelf());

    game::LootAnimation *again = pool->SpawnLootAnimation(*wood);
    ASSERT_EQ(again, piece) << "the pool hands out the piece returned last";
    EXPECT_TRUE(again->GameObject().ActiveSelf());
    EXPECT_EQ(again->View()->GetChild(0).GameObject().Layer(), engine::Layers::kDefault);
    int later = 0;
    again->OnFlyComplete().Subscribe([&] { ++later; });
    again->SetTarget(&target.GetTransform());
    again->Drop(false);
    Seconds(1.0f);
    EXPECT_EQ(earlier, 1);
    EXPECT_EQ(later, 1);
    EXPECT_EQ(indicators.size(), 1u - 1u) << "no leader: no indicator either way";
}

TEST_F(LootAnimationTest, SecondSetLayerKeepsTheLayersOfTheFirst) {
    // Layers are shared by the whole process, so another test may have defined this one already.
    // Its existing number is then used instead of 21.
    int other = engine::Layers::NameToLayer("CharacterRender");
    if (other < 0)
        engine::Layers::Define(other = 21, "CharacterRender");
    game::LootAnimation &piece = Piece(*wood);
    engine::SceneObject &model = piece.View()->GetChild(0).GameObject();
    engine::SceneObject &part = model.ChildAt(0);
    // Gives the part a layer different from its parent's, so the restore has to be kept per object
    // and cannot reset all to the default.
    part.SetLayer(5);
    piece.SetLayer(game::LootAnimation::kLayerFx);
    EXPECT_EQ(model.Layer(), engine::Layers::NameToLayer("3dFx"));
    EXPECT_EQ(piece.View()->GameObject().Layer(), engine::Layers::kDefault) << "only the mesh and below";
    piece.SetLayer("CharacterRender");
    EXPECT_EQ(part.Layer(), other);
    // If the second SetLayer() had recorded the current layers as the originals, this call would
    // bring back the effects layer instead of the default and 5.
    piece.ClearLayer();
    EXPECT_EQ(model.Layer(), engine::Layers::kDefault);
    EXPECT_EQ(part.Layer(), 5);
}

} // namespace
} // namespace loot_test
