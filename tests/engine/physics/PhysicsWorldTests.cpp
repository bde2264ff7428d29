/*
 * Tests the collision world directly, through collider ids and descriptors, with no scene objects
 * around it. Colliders are created with a pose, shape, trigger flag and layer, and callbacks are
 * attached to them one by one. Trigger contacts are reported when the world is stepped, while rays
 * and overlap queries are answered without a step. Recorder turns events into text, so a test
 * compares what was reported and in which order, and that order follows the creation of the
 * colliders.
 */
#include "engine/physics/PhysicsWorld.h"

#include "engine/kernel/Log.h"
#include "engine/scene/Layers.h"

#include <gtest/gtest.h>

#include <array>
#include <limits>
#include <string>
#include <vector>

namespace engine {
namespace {

// Records every event as "self:Enter:other" so the order can be compared.
struct Recorder {
    std::vector<std::string> lines;
    // The callback keeps a pointer to this recorder, so the recorder must stay in place for as
    // long as the world may call it. One recorder can serve several colliders, since each line
    // starts with the receiving id.
    PhysicsWorld::ContactCallback For() {
        return [this](const ContactEvent &e) {
            lines.push_back(std::to_string(e.self.value) + (e.kind == ContactKind::Enter ? ":Enter:" : ":Exit:") +
                            std::to_string(e.other.value));
        };
    }
};

ColliderDesc At(ColliderShape shape, glm::vec3 position, bool trigger = false, int layer = Layers::kDefault) {
    ColliderDesc desc;
    desc.shape = shape;
    desc.pose.position = position;
    desc.isTrigger = trigger;
    desc.layer = layer;
    return desc;
}

// A trigger box of half width 1 at the origin and a solid sphere of radius 0.5, so they are in
// contact while the ball's x lies within 1.5 of zero. The zone is created first, which puts its
// event ahead of the ball's in each pair.
class TriggerFixture : public ::testing::Test {
protected:
    void SetUp() override {
        zone = world.Create(At(ColliderShape::Box({2, 2, 2}), {0, 0, 0}, true));
        ball = world.Create(At(ColliderShape::Sphere(0.5f), {-5, 0, 0}));
        world.SetContactCallback(zone, log.For());
        world.SetContactCallback(ball, log.For());
    }
    void MoveBall(float x) {
        Pose pose;
        pose.position = {x, 0, 0};
        world.SetPose(ball, pose);
        world.Step();
    }
    std::string Id(ColliderId id) const { return std::to_string(id.value); }

    PhysicsWorld world;
    Recorder log;
    ColliderId zone;
    ColliderId ball;
};

TEST_F(TriggerFixture, SphereThroughBoxGivesOneEnterAndOneExitToBothSides) {
    // The pair stays in contact over about a dozen steps of this sweep, and only the first of them
    // and the first one after may report.
    for (float x = -5.0f; x <= 5.0f; x += 0.25f) {
        MoveBall(x);
    }
    std::vector<std::string> expected = {Id(zone) + ":Enter:" + Id(ball), Id(ball) + ":Enter:" + Id(zone),
                                         Id(zone) + ":Exit:" + Id(ball), Id(ball) + ":Exit:" + Id(zone)};
    EXPECT_EQ(log.lines, expected);
}

TEST_F(TriggerFixture, DisablingInsideEndsSilentlyAndReenablingEntersAgain) {
    MoveBall(0.0f);
    ASSERT_EQ(log.lines.size(), 2u);
    log.lines.clear();

    world.SetEnabled(ball, false);
    // Asked before the next step: the touch ends with the call itself, not with the step that
    // follows.
    EXPECT_FALSE(world.AreTouching(zone, ball));
    MoveBall(0.1f);
    EXPECT_TRUE(log.lines.empty()) << "a disabled collider must not report an exit";

    world.SetEnabled(ball, true);
    MoveBall(0.2f);
    std::vector<std::string> expected = {Id(zone) + ":Enter:" + Id(ball), Id(ball) + ":Enter:" + Id(zone)};
    EXPECT_EQ(log.lines, expected);
}

TEST_F(TriggerFixture, DestroyedColliderEndsWithoutExit) {
    MoveBall(0.0f);
    log.lines.clear();
    world.Destroy(ball);
    world.Step();
    EXPECT_TRUE(log.lines.empty());
    EXPECT_FALSE(world.IsAlive(ball));
}

TEST_F(TriggerFixture, CallbackThatDestroysTheOtherSideDropsItsPendingEvent) {
    // This replaces only the zone's recorder. The ball keeps its own, so an event still delivered
    // to it would show up as a second line.
    world.SetContactCallback(zone, [this](const ContactEvent &e) {
        log.lines.push_back("zone saw " + std::to_string(e.other.value));
        world.Destroy(e.other);
    });
    MoveBall(0.0f);
    EXPECT_EQ(log.lines, std::vector<std::string>{"zone saw " + Id(ball)});
}

TEST(PhysicsWorld, SolidPairsWithoutTriggerReportNothing) {
    PhysicsWorld world;
    Recorder log;
    ColliderId a = world.Create(At(ColliderShape::Box({2, 2, 2}), {0, 0, 0}));
    ColliderId b = world.Create(At(ColliderShape::Sphere(1.0f), {0.5f, 0, 0}));
    world.SetContactCallback(a, log.For());
    world.SetContactCallback(b, log.For());
    world.Step();
    EXPECT_TRUE(log.lines.empty());
}

TEST(PhysicsWorld, EventsFollowCreationOrderWhateverTheMoveOrder) {
    PhysicsWorld world;
    Recorder log;
    std::vector<ColliderId> ids;
    for (int i = 0; i < 4; ++i) {
        ids.push_back(world.Create(At(ColliderShape::Sphere(0.5f), {10.0f * static_cast<float>(i), 50, 0}, true)));
        world.SetContactCallback(ids.back(), log.For());
    }
    // All four meet at the origin; moved youngest first.
    for (int i = 3; i >= 0; --i) {
        world.SetPose(ids[static_cast<size_t>(i)], Pose{});
    }
    world.Step();
    std::vector<std::string> expected;
    // Pairs are ordered by their older member, then by the younger, and within a pair the older
    // one hears first. Four colliders give 6 pairs and 12 lines.
    for (size_t i = 0; i < ids.size(); ++i) {
        for (size_t j = i + 1; j < ids.size(); ++j) {
            expected.push_back(std::to_string(ids[i].value) + ":Enter:" + std::to_string(ids[j].value));
            expected.push_back(std::to_string(ids[j].value) + ":Enter:" + std::to_string(ids[i].value));
        }
    }
    EXPECT_EQ(log.lines, expected);
}

TEST(PhysicsWorld, PairsBehindDestroyedCollidersKeepTheirIdsAndOrder) {
    PhysicsWorld world;
    Recorder log;
    // Destroying the early ones shifts where the rest sit in the world's list.
    std::vector<ColliderId> gone;
    for (int i = 0; i < 3; ++i) {
        gone.push_back(world.Create(At(ColliderShape::Sphere(0.5f), {0, 0, 0}, true)));
    }
    // The solid spans x from -0.3 to 0.7 and so overlaps the zone of radius 1; far is 40 away and
    // must stay out of all pairs.
    ColliderId solid = world.Create(At(ColliderShape::Box({1, 1, 1}), {0.2f, 0, 0}));
    ColliderId zone = world.Create(At(ColliderShape::Sphere(1.0f), {0, 0, 0}, true));
    ColliderId far = world.Create(At(ColliderShape::Sphere(1.0f), {40, 0, 0}, true));
    for (ColliderId id : gone) {
        world.Destroy(id);
    }
    // Created after the removals and overlapping both solid and zone, this one must still sort
    // behind the older colliders.
    ColliderId late = world.Create(At(ColliderShape::Sphere(0.5f), {0.5f, 0, 0}));
    for (ColliderId id : {solid, zone, far, late}) {
        world.SetContactCallback(id, log.For());
    }
    world.Step();
    const auto line = [](ColliderId self, ColliderId other) {
        return std::to_string(self.value) + ":Enter:" + std::to_string(other.value);
    };
    EXPECT_EQ(log.lines,
              (std::vector<std::string>{line(solid, zone), line(zone, solid), line(zone, late), line(late, zone)}));
    // The arguments are in the opposite order to creation, which must not matter.
    EXPECT_TRUE(world.AreTouching(late, zone));
    EXPECT_FALSE(world.AreTouching(solid, late)) << "two solids never pair";
}

TEST(PhysicsWorld, LargeColliderFindsPairsAcrossManyCells) {
    PhysicsWorld world(1.0f);
    // The ground reaches 50 each way and its top is at y = 0.5, so the small sphere sinks into it
    // although the centres are more than 56 apart. A search by distance between centres would miss
    // the pair.
    ColliderId ground = world.Create(At(ColliderShape::Box({100, 1, 100}), {0, 0, 0}, true));
    ColliderId far = world.Create(At(ColliderShape::Sphere(0.5f), {40, 0.5f, -40}));
    world.Step();
    EXPECT_TRUE(world.AreTouching(ground, far));
}

// A level with a wall on "Default", a player capsule and a trigger in the ray's way.
class RayFixture : public ::testing::Test {
protected:
    // Along the ray at y = 1 the capsule around x = 3 comes first, then the trigger's face at 4.5,
    // then the wall's at 7.5. The tests filter out or disable some of these to see which one is
    // left as the nearest.
    void SetUp() override {
        player = world.Create(At(ColliderShape::Capsule(0.5f, 2.0f), {3, 1, 0}, false, Layers::NameToLayer("Player")));
        zone = world.Create(At(ColliderShape::Box({1, 4, 4}), {5, 1, 0}, true));
        wall = world.Create(At(ColliderShape::Box({1, 4, 10}), {8, 1, 0}));
    }
    PhysicsWorld world;
    ColliderId player;
    ColliderId zone;
    ColliderId wall;
};

TEST_F(RayFixture, DefaultRayIgnoringTriggersIsBlockedByTheWallOnly) {
    auto hit = world.Raycast({0, 1, 0}, {1, 0, 0}, 20.0f, Layers::GetMask({"Default"}), QueryTriggers::Ignore);
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->collider, wall);
    EXPECT_NEAR(hit->distance, 7.5f, 1e-4f);
    EXPECT_NEAR(hit->point.x, 7.5f, 1e-4f);
    EXPECT_NEAR(hit->normal.x, -1.0f, 1e-4f);
}

TEST_F(RayFixture, MaskTriggersAndLengthDecideTheNearestHit) {
    struct Row {
        const char *name;
        LayerMask mask;
        QueryTriggers triggers;
        float length;
        ColliderId expected;
    };
    LayerMask all = Layers::GetMask({"Default", "Player"});
    const Row rows[] = {
        {"player layer hits the capsule", Layers::GetMask({"Player"}), QueryTriggers::Ignore, 20.0f, player},
        {"triggers included hit the zone", Layers::GetMask({"Default"}), QueryTriggers::Collide, 20.0f, zone},
        {"every layer hits the nearest", all, QueryTriggers::Collide, 20.0f, player},
        {"too short reaches nothing", Layers::GetMask({"Default"}), QueryTriggers::Ignore, 7.0f, ColliderId{}},
        {"empty mask hits nothing", LayerMask{}, QueryTriggers::Collide, 20.0f, ColliderId{}},
    };
    for (const Row &row : rows) {
        // The direction has length 2, yet the ray length counts in world units. If it were scaled
        // by the direction, the row with 7.0 would reach 14 and hit the wall at 7.5.
        auto hit = world.Raycast({0, 1, 0}, {2, 0, 0}, row.length, row.mask, row.triggers);
        EXPECT_EQ(hit ? hit->collider : ColliderId{}, row.expected) << row.name;
    }
}

TEST_F(RayFixture, RayStartingInsideAColliderIgnoresIt) {
    // The ray starts at the wall's centre and would leave through its face at 8.5, which must not
    // count as a hit. The other two colliders lie behind it.
    auto hit = world.Raycast({8, 1, 0}, {1, 0, 0}, 20.0f, LayerMask::Everything(), QueryTriggers::Ignore);
    EXPECT_FALSE(hit.has_value());
}

TEST_F(RayFixture, DisabledAndNonFiniteGiveNoHit) {
    world.SetEnabled(wall, false);
    EXPECT_FALSE(world.Raycast({0, 1, 0}, {1, 0, 0}, 20.0f, Layers::GetMask({"Default"}), QueryTriggers::Ignore));
    // Switched on again so that the misses below come from the bad input and not from a missing
    // wall.
    world.SetEnabled(wall, true);
    float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_FALSE(world.Raycast({nan, 1, 0}, {1, 0, 0}, 20.0f, LayerMask::Everything(), QueryTriggers::Collide));
    EXPECT_FALSE(world.Raycast({0, 1, 0}, {0, 0, 0}, 20.0f, LayerMask::Everything(), QueryTriggers::Collide));
}

TEST(PhysicsWorld, RotatedBoxBlocksAlongItsOwnAxes) {
    PhysicsWorld world;
    ColliderDesc desc = At(ColliderShape::Box({10, 2, 0.2f}), {0, 0, 0});
    desc.pose.rotation = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));
    ColliderId wall = world.Create(desc);
    // Turned a quarter, the thin wall now lies along z and crosses the x axis ray only near x = 0.
    auto hit = world.Raycast({-5, 0, 3}, {1, 0, 0}, 10.0f, LayerMask::Everything(), QueryTriggers::Ignore);
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->collider, wall);
    // Half the thickness of 0.2 lies before x = 0. Without the rotation the box would reach only
    // 0.1 along z, and a ray at z = 3 would pass it.
    EXPECT_NEAR(hit->point.x, -0.1f, 1e-4f);
    EXPECT_FALSE(world.Raycast({-5, 0, 6}, {1, 0, 0}, 10.0f, LayerMask::Everything(), QueryTriggers::Ignore));
}

TEST(PhysicsWorld, OverlapSphereFillsTheBufferInCreationOrder) {
    PhysicsWorld world;
    std::vector<ColliderId> ids;
    // Created far from the centre first so that distance order differs from creation order.
    for (int i = 0; i < 6; ++i) {
        // x runs 2.5, 2.0 and so on down to 0, so the nearest collider is the youngest. Even
        // indices are triggers, three of the six.
        float x = 2.5f - 0.5f * static_cast<float>(i);
        ids.push_back(world.Create(At(ColliderShape::Sphere(0.2f), {x, 0, 0}, i % 2 == 0)));
    }
    world.Create(At(ColliderShape::Sphere(0.2f), {30, 0, 0}));
    std::array<ColliderId, 8> buffer{};
    size_t count = world.OverlapSphere({0, 0, 0}, 3.0f, LayerMask::Everything(), QueryTriggers::Collide, buffer);
    ASSERT_EQ(count, ids.size());
    for (size_t i = 0; i < count; ++i) {
        EXPECT_EQ(buffer[i], ids[i]) << "slot " << i;
    }
    std::array<ColliderId, 8> again{};
    world.OverlapSphere({0, 0, 0}, 3.0f, LayerMask::Everything(), QueryTriggers::Collide, again);
    EXPECT_EQ(buffer, again);

    std::array<ColliderId, 2> small{};
    // The result is the number of slots written, not the six matches, and the oldest match is
    // kept.
    EXPECT_EQ(world.OverlapSphere({0, 0, 0}, 3.0f, LayerMask::Everything(), QueryTriggers::Collide, small), 2u);
    EXPECT_EQ(small[0], ids[0]);
    // Without the triggers the indices 1, 3 and 5 remain.
    EXPECT_EQ(world.OverlapSphere({0, 0, 0}, 3.0f, LayerMask::Everything(), QueryTriggers::Ignore, buffer), 3u);
    EXPECT_EQ(buffer[0], ids[1]);
}

// Placement set at once leaves the collider as the four setters one after another do.
TEST(PhysicsWorld, PlacementAtOnceMatchesTheSettersOneByOne) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // glm takes w first, so this is the identity rotation.
    const glm::quat kNoTurn(1.0f, 0.0f, 0.0f, 0.0f);
    struct Row {
        const char *name;
        Pose pose;
        ColliderShape shape;
        bool isTrigger;
        int layer;
    };
    const Row rows[] = {
        {"moved, a sphere now, a trigger", Pose{{1.5f, 0, 0}, kNoTurn, glm::vec3(1)}, ColliderShape::Sphere(1.0f), true,
         3},
        {"turned and grown", Pose{{0, 0, 0}, glm::angleAxis(0.7f, glm::vec3(0, 1, 0)), {2, 1, 1}},
         ColliderShape::Box({3, 1, 1}), false, Layers::kDefault},
        {"a non-finite pose keeps the old pose, not the old shape", Pose{{nan, 0, 0}, kNoTurn, glm::vec3(1)},
         ColliderShape::Sphere(2.5f), true, 5},
    };
    // Probes across where the rows put the collider; each reads what the overlap query finds.
    const glm::vec3 probes[] = {{0, 0, 0}, {1.2f, 0, 0}, {2.2f, 0, 0}, {-2.2f, 0, 0}, {0, 0, 1.2f}, {-0.8f, 0, 0.9f}};
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        PhysicsWorld apart;
        PhysicsWorld together;
        const ColliderDesc start = At(ColliderShape::Box({1, 1, 1}), {-0.5f, 0, 0});
        const ColliderId a = apart.Create(start);
        const ColliderId b = together.Create(start);
        size_t errorsApart = 0;
        {
            // The capture ends with this block, before the one for the other world starts, so the
            // count is carried out in errorsApart.
            LogCapture log;
            apart.SetPose(a, row.pose);
            apart.SetShape(a, row.shape);
            apart.SetTrigger(a, row.isTrigger);
            apart.SetLayer(a, row.layer);
            errorsApart = log.Count(LogLevel::Error);
        }
        LogCapture log;
        together.SetPlacement(b, row.pose, row.shape, row.isTrigger, row.layer);
        EXPECT_EQ(log.Count(LogLevel::Error), errorsApart);
        EXPECT_EQ(together.IsTrigger(b), apart.IsTrigger(a));
        EXPECT_EQ(together.LayerOf(b), apart.LayerOf(a));
        for (const glm::vec3 &probe : probes) {
            // One slot is enough, as each world holds one collider. What is compared is the
            // returned count, 0 or 1, so a probe tells whether the shape reaches that point.
            std::array<ColliderId, 1> hitApart{};
            std::array<ColliderId, 1> hitTogether{};
            EXPECT_EQ(together.OverlapSphere(probe, 0.1f, LayerMask::Everything(), QueryTriggers::Collide, hitTogether),
                      apart.OverlapSphere(probe, 0.1f, LayerMask::Everything(), QueryTriggers::Collide, hitApart))
                << "probe " << probe.x << "," << probe.y << "," << probe.z;
        }
    }
}

} // namespace
} // namespace engine
