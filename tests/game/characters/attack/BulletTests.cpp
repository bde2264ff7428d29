// Bullets in flight, frame by frame: the arrow's homing and hit distance, the
// bolt's arc, its straight run past a curve's end and its minimum speed.

#include "../CharacterViewFixture.h"

#include "game/characters/attack/BulletArrow.h"
#include "game/characters/attack/BulletBallista.h"
#include "game/characters/attack/ITargetDamage.h"

#include <glm/geometric.hpp>

#include <algorithm>

namespace character_test {
namespace {

// A target whose aim point is its own position, with no height added, so expected distances can be
// worked out directly. It ignores damage; the tests count hits through the bullet's OnHit.
class TestTarget final : public engine::Component, public game::ITargetDamage {
public:
    // The arrow hits when it is within this distance plus 1 of the target point.
    float offset = 0.5f;
    engine::SceneObject &TargetGo() const override { return GameObject(); }
    bool IsTowerCharacter() const override { return false; }
    glm::vec3 GetTargetPoint() const override { return GetTransform().Position(); }
    float AttackDistanceOffset() const override { return offset; }
    void ApplyDamage(const game::DamageData &) override {}
};

// Launches one bullet at a target and counts its hits. The tolerances in these tests take one Step
// as 0.125 s, so a speed of 4 covers 0.5 units per frame and a speed of 8 covers 1.
class BulletFixture : public CharacterViewFixture {
protected:
    TestTarget &Target(const glm::vec3 &position) {
        engine::SceneObject &object = scenes->CreateObject("Target");
        object.GetTransform().SetPosition(position);
        return object.AddComponent<TestTarget>();
    }
    template <class Bullet> Bullet &Launch(const glm::vec3 &from, const game::RangeAttackSettingsDto &data) {
        engine::SceneObject &object = scenes->CreateObject("Bullet");
        object.GetTransform().SetPosition(from);
        auto &bullet = object.AddComponent<Bullet>();
        // Subscribed before Init, so no hit can be missed from the moment the flight starts.
        bullet.OnHit().Subscribe([this](const game::RangeAttackSettingsDto &) { ++hits; }).AddTo(taps);
        bullet.Init(data);
        return bullet;
    }
    static game::RangeAttackSettingsDto Flight(game::ITargetDamage &target, float speed, bool alwaysHit) {
        game::RangeAttackSettingsDto data;
        data.TargetDamage = &target;
        data.Speed = speed;
        data.AlwaysHit = alwaysHit;
        // A speed curve held at 1 keeps the pace constant, which makes the distance covered per
        // frame simple to predict.
        data.SpeedAnimationCurve = engine::KeyedCurve::Constant(1.0f);
        return data;
    }
    int hits = 0;
};

// ---- the arrow ----

struct ArrowCase {
    const char *name;
    bool alwaysHit;
    bool expectHit;
};
void PrintTo(const ArrowCase &c, std::ostream *os) {
    *os << c.name;
}

class ArrowFlight : public BulletFixture, public ::testing::WithParamInterface<ArrowCase> {};

// The arrow covers 1 unit per frame and the target 0.5, so a homing arrow catches up. Flying
// straight, it comes no closer than about 4.5 units, far outside the hit distance of 1.5, and is
// past 30 units when the 40 frames run out.
TEST_P(ArrowFlight, HomesOnAMovingTargetOnlyWhenItAlwaysHits) {
    const ArrowCase &c = GetParam();
    TestTarget &target = Target({0.0f, 0.0f, 10.0f});
    auto &arrow = Launch<game::BulletArrow>({0.0f, 0.0f, 0.0f}, Flight(target, 8.0f, c.alwaysHit));
    for (int frame = 0; frame < 40 && hits == 0; ++frame) {
        // The target walks sideways, out of the straight path.
        target.GetTransform().SetPosition(target.GetTransform().Position() + glm::vec3(0.5f, 0.0f, 0.0f));
        Step();
    }
    EXPECT_EQ(hits, c.expectHit ? 1 : 0);
    if (c.expectHit) {
        EXPECT_LE(glm::distance(arrow.GetTransform().Position(), target.GetTargetPoint()), 0.5f + 1.0f + 1e-4f);
        EXPECT_TRUE(arrow.HasDestroy());
        // Copied by value, since the next frame is compared with where the arrow stood at the hit.
        const glm::vec3 stopped = arrow.GetTransform().Position();
        Step();
        EXPECT_EQ(arrow.GetTransform().Position(), stopped) << "after a hit it ignores further frames";
    } else {
        EXPECT_GT(arrow.GetTransform().Position().z, 30.0f) << "a miss flies on";
    }
}

INSTANTIATE_TEST_SUITE_P(Table, ArrowFlight,
                         ::testing::Values(ArrowCase{"AlwaysHitTurns", true, true},
                                           ArrowCase{"StraightMisses", false, false}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(BulletFixture, AnArrowOnTheLineHitsWithinTheOffsetPlusOne) {
    TestTarget &target = Target({0.0f, 0.0f, 10.0f});
    target.offset = 2.0f;
    auto &arrow = Launch<game::BulletArrow>({0.0f, 0.0f, 0.0f}, Flight(target, 4.0f, false));
    // The limit on z ends the loop when an arrow flies past the target at 10, so a miss fails the
    // test instead of hanging it.
    while (hits == 0 && arrow.GetTransform().Position().z < 20.0f)
        Step();
    EXPECT_EQ(hits, 1);
    // The hit distance is 2 + 1 = 3, so the arrow stops around 10 - 3 = 7, give or take the 0.5 it
    // moves per frame.
    EXPECT_NEAR(arrow.GetTransform().Position().z, 7.0f, 0.5f + 1e-4f) << "3 units short, within one step";
}

TEST_F(BulletFixture, AGoneTargetDestroysTheArrowWithNoHit) {
    TestTarget &target = Target({0.0f, 0.0f, 10.0f});
    auto &arrow = Launch<game::BulletArrow>({0.0f, 0.0f, 0.0f}, Flight(target, 4.0f, true));
    // The reference to the arrow cannot be used once its object is destroyed; this handle can
    // still be asked whether the object exists.
    engine::ObjectRef<engine::SceneObject> arrowObject(&arrow.GameObject());
    engine::Destroy(target.GameObject());
    // Three frames leave room for the target to go, the arrow to notice and its own object to be
    // removed. It covers at most 1.5 units in that time, so it cannot have reached the target's
    // place.
    Step();
    Step();
    Step();
    EXPECT_EQ(hits, 0);
    EXPECT_FALSE(arrowObject) << "the arrow's object is gone";
}

// ---- the bolt ----

engine::KeyedCurve Curve(std::vector<std::pair<float, float>> points) {
    // Setting the tangents on both sides of a segment to its slope makes the curve a straight line
    // there. For (0, 0), (0.5, 0.25), (1, 0) the slopes are 0.5 and then -0.5. Times must rise
    // strictly, because each slope divides by the time between two keys.
    engine::KeyedCurve curve;
    for (size_t i = 0; i < points.size(); ++i) {
        engine::CurveKey key;
        key.time = points[i].first;
        key.value = points[i].second;
        // Straight segments between the keys.
        if (i + 1 < points.size())
            key.outTangent = (points[i + 1].second - points[i].second) / (points[i + 1].first - points[i].first);
        if (i > 0)
            key.inTangent = (points[i].second - points[i - 1].second) / (points[i].first - points[i - 1].first);
        curve.AddKey(key);
    }
    return curve;
}

struct BoltCase {
    const char *name;
    engine::KeyedCurve curve;
    // The curve gives height as a share of the range: 0.25 at the middle of a 20 unit flight is 5
    // units.
    float midHeight;    // height when the bolt passes 10 units along
    bool straightAtEnd; // the last stretch runs level along the last heading
};
void PrintTo(const BoltCase &c, std::ostream *os) {
    *os << c.name;
}

class BoltFlight : public BulletFixture, public ::testing::WithParamInterface<BoltCase> {};

TEST_P(BoltFlight, FollowsItsCurveAndHitsAfterTravellingTheRange) {
    const BoltCase &c = GetParam();
    TestTarget &target = Target({0.0f, 0.0f, 20.0f});
    game::RangeAttackSettingsDto data = Flight(target, 4.0f, false);
    data.AnimationCurve = c.curve;
    auto &bolt = Launch<game::BulletBallista>({0.0f, 0.0f, 0.0f}, data);
    // A negative value means the middle has not been passed yet, which works because no row
    // expects a height below zero.
    float heightAtMiddle = -1.0f;
    int frames = 0;
    // At 0.5 units per frame the flight takes about 40 frames; the cap of 200 turns a bolt that
    // does not land into a failure.
    while (hits == 0 && frames++ < 200) {
        Step();
        const glm::vec3 at = bolt.GetTransform().Position();
        // The small slack accepts a distance that rounding left just under 10. Sampling one frame
        // later would read the peak curve at 10.5 / 20 = 0.525 and give 4.75 instead of 5.
        if (heightAtMiddle < 0.0f && bolt.CurrentDistance() >= 10.0f - 1e-4f)
            heightAtMiddle = at.y;
    }
    ASSERT_EQ(hits, 1);
    EXPECT_GE(bolt.CurrentDistance(), 20.0f);
    EXPECT_LT(bolt.CurrentDistance(), 20.0f + 0.5f + 1e-4f) << "it stops within one step of the range";
    EXPECT_NEAR(heightAtMiddle, c.midHeight, 1e-3f);
    if (!c.straightAtEnd) {
        EXPECT_NEAR(glm::distance(bolt.GetTransform().Position(), target.GetTargetPoint()), 0.0f, 0.5f + 1e-4f);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, BoltFlight,
                         ::testing::Values(BoltCase{"Flat", Curve({{0.0f, 0.0f}, {1.0f, 0.0f}}), 0.0f, false},
                                           BoltCase{"PeakAtTheMiddle",
                                                    Curve({{0.0f, 0.0f}, {0.5f, 0.25f}, {1.0f, 0.0f}}), 5.0f, false},
                                           BoltCase{"EmptyCurveFliesStraight", engine::KeyedCurve(), 0.0f, false}),
                         [](const auto &info) { return std::string(info.param.name); });

// The last key at 0.8 is reached after 16 of the 20 units, at a height of 20 x 0.2 = 4. The
// segment before it is level, so the rest of the flight keeps that height. The bolt ends about 4
// units above the target and still hits, because the distance travelled decides it and not
// closeness.
TEST_F(BulletFixture, ABoltWhoseCurveEndsEarlyGoesOnStraightAlongItsLastHeading) {
    TestTarget &target = Target({0.0f, 0.0f, 20.0f});
    game::RangeAttackSettingsDto data = Flight(target, 4.0f, false);
    data.AnimationCurve = Curve({{0.0f, 0.0f}, {0.4f, 0.2f}, {0.8f, 0.2f}});
    auto &bolt = Launch<game::BulletBallista>({0.0f, 0.0f, 0.0f}, data);
    while (bolt.CurrentDistance() < 16.0f)
        Step();
    const float heightAtEnd = bolt.GetTransform().Position().y;
    EXPECT_NEAR(heightAtEnd, 4.0f, 1e-3f) << "R x 0.2 at the curve's end";
    while (hits == 0)
        Step();
    EXPECT_NEAR(bolt.GetTransform().Position().y, 4.0f, 1e-3f) << "the level last heading holds its height";
    EXPECT_GT(bolt.GetTransform().Position().z, 19.0f);
}

// With a speed of 0 the bolt falls back on its minimum pace: 2 s at 0.01 gives 0.02 units.
TEST_F(BulletFixture, ABoltWithNoSpeedStillCreeps) {
    TestTarget &target = Target({0.0f, 0.0f, 20.0f});
    game::RangeAttackSettingsDto data = Flight(target, 0.0f, false);
    data.AnimationCurve = Curve({{0.0f, 0.0f}, {1.0f, 0.0f}});
    auto &bolt = Launch<game::BulletBallista>({0.0f, 0.0f, 0.0f}, data);
    StepSeconds(2.0);
    EXPECT_NEAR(bolt.CurrentDistance(), 0.02f, 1e-5f) << "0.01 units per second";
    EXPECT_EQ(hits, 0);
}

TEST_F(BulletFixture, ABoltWhoseTargetIsGoneLandsAtItsLastPoint) {
    TestTarget &target = Target({0.0f, 0.0f, 8.0f});
    game::RangeAttackSettingsDto data = Flight(target, 8.0f, true);
    data.AnimationCurve = Curve({{0.0f, 0.0f}, {1.0f, 0.0f}});
    auto &bolt = Launch<game::BulletBallista>({0.0f, 0.0f, 0.0f}, data);
    Step();
    // The move and the Destroy fall between the same two frames, so the bolt has to land near z =
    // 4, the last place the target stood, and not at the 8 it was launched towards.
    target.GetTransform().SetPosition({0.0f, 0.0f, 4.0f});
    engine::Destroy(target.GameObject());
    while (hits == 0)
        Step();
    EXPECT_NEAR(bolt.GetTransform().Position().z, 4.0f, 1.0f + 1e-4f);
    const std::vector<glm::vec3> arc = bolt.DebugArcPoints();
    // 51 points make 50 segments, and they can still be read after the hit with the target gone.
    EXPECT_EQ(arc.size(), 51u);
}

// Spin takes just a transform and a time, so no bolt or target is needed: 0.5 s x 50 degrees is
// 25.
TEST_F(BulletFixture, SpinTurnsFiftyDegreesPerSecondAboutLocalZ) {
    engine::SceneObject &wheel = scenes->CreateObject("Wheel");
    game::BulletBallista::Spin(wheel.GetTransform(), 0.5f);
    EXPECT_NEAR(wheel.GetTransform().LocalEulerAngles().z, 25.0f, 1e-3f);
}

} // namespace
} // namespace character_test
