/*
 * Walks agents over a baked mesh in fixed ticks and checks that the crowd and the bodies it moves
 * stay in step. A surface must be baked before agents are placed on it; a destination is then
 * accepted or refused at once, while the path is planned in the next update. Each update also
 * moves the agents and writes the result to their bodies. Data flows the other way too: a position
 * or rotation that code writes to a body is taken over by the next update. Agents meeting head-on
 * are tested in a separate world without a wall.
 */
#include "engine/nav/NavWorld.h"

#include "NavTestLevel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <ostream>

namespace engine {
namespace {

using navtest::FakeBody;
using navtest::WallLevel;

// Thirty updates make one simulated second, so the tick counts below can be read as time: 900
// ticks are 30 seconds.
constexpr float kTick = 1.0f / 30.0f;

class NavAgentFixture : public ::testing::Test {
protected:
    void SetUp() override {
        surface = world.AddSurface(NavBuildSettings{}, [] { return WallLevel(); });
        // A fatal failure in SetUp keeps the test body from running, so no test works on a mesh
        // that was not built.
        ASSERT_TRUE(world.Bake(surface));
    }
    NavAgentId Spawn(glm::vec3 at, NavAgentParams params = {}) {
        // Each body has its own allocation because the world goes on writing to it after this
        // call; bodies stored directly in the vector would move when it grows.
        bodies.push_back(std::make_unique<FakeBody>());
        // Set before the agent is added, as the agent starts where its body stands.
        bodies.back()->position = at;
        return world.AddAgent(surface, params, *bodies.back());
    }
    // Takes the number of the spawn, not an agent id; removing an agent does not shift the bodies
    // after it.
    FakeBody &BodyOf(size_t index) { return *bodies[index]; }

    NavWorld world{std::make_unique<ManualNavUpdateRunner>()};
    NavSurfaceId surface;
    std::vector<std::unique_ptr<FakeBody>> bodies;
};

// Agents stand on the mesh, which lies up to a cell height above the ground.
float FlatDistance(glm::vec3 a, glm::vec3 b) {
    return glm::distance(glm::vec2(a.x, a.z), glm::vec2(b.x, b.z));
}

float YawOf(glm::quat q) {
    // Turns the forward axis +z and measures its angle in the ground plane: 0 when facing +z, half
    // pi when facing +x.
    glm::vec3 f = q * glm::vec3(0, 0, 1);
    return std::atan2(f.x, f.z);
}

TEST_F(NavAgentFixture, WalksAroundTheWallStopsInTimeAndTurnsNoFasterThanAllowed) {
    NavAgentParams params;
    params.speed = 3.5f;
    params.acceleration = 8.0f;
    params.angularSpeed = 120.0f;
    params.stoppingDistance = 1.0f;
    NavAgentId agent = Spawn({-5, 0, 0}, params);
    FakeBody &body = BodyOf(0);
    ASSERT_TRUE(world.SetDestination(agent, {5, 0, 0}));
    EXPECT_TRUE(world.IsPathPending(agent));
    EXPECT_FALSE(world.HasPath(agent));

    float maxTurn = 0.0f;
    float maxAbsZ = 0.0f;
    float previousYaw = YawOf(body.rotation);
    int ticks = 0;
    // Arrival alone does not end the loop. The agent must also have come to rest, so that the
    // distances measured afterwards are final.
    for (; ticks < 900 && !(world.HasArrived(agent) && glm::length(world.Velocity(agent)) < 0.01f); ++ticks) {
        world.Update(kTick);
        float yaw = YawOf(body.rotation);
        // The remainder folds the difference into half a turn either way. A yaw going from 3.1 to
        // -3.1 differs by -6.2 as a plain number, but is a turn of only about 0.08.
        maxTurn = std::max(maxTurn, std::abs(std::remainder(yaw - previousYaw, 2.0f * glm::pi<float>())));
        previousYaw = yaw;
        maxAbsZ = std::max(maxAbsZ, std::abs(body.position.z));
        // The box the wall takes up in this test: half a unit to each side of x = 0 and six units
        // each way along z.
        ASSERT_FALSE(std::abs(body.position.x) < 0.5f && std::abs(body.position.z) < 6.0f) << "walked into the wall";
        if (ticks == 0) {
            EXPECT_FALSE(world.IsPathPending(agent)) << "planned by the first crowd update";
            EXPECT_TRUE(world.HasPath(agent));
            EXPECT_EQ(world.PathStatus(agent), NavPathStatus::Complete);
        }
    }
    ASSERT_TRUE(world.HasArrived(agent)) << "after " << ticks << " ticks at " << body.position.x << ","
                                         << body.position.z;
    EXPECT_GT(maxAbsZ, 6.0f) << "went round an end of the wall";
    EXPECT_LE(FlatDistance(body.position, glm::vec3(5, 0, 0)), params.stoppingDistance + 0.01f);
    EXPECT_GT(FlatDistance(body.position, glm::vec3(5, 0, 0)), 0.1f) << "stopped early, not at the point";
    // 120 degrees per second over a thirtieth of a second allows 4 degrees per tick, plus a little
    // for rounding.
    EXPECT_LE(maxTurn, glm::radians(params.angularSpeed) * kTick + 1e-4f);
    EXPECT_TRUE(world.HasPath(agent));
}

TEST_F(NavAgentFixture, RefusedDestinations) {
    NavAgentId agent = Spawn({-5, 0, 0});
    // An agent placed off the mesh still gets an id that can be queried; it is its destinations
    // that are refused.
    NavAgentId offMesh = Spawn({-5, 0, 40});
    EXPECT_TRUE(world.IsOnNavMesh(agent));
    EXPECT_FALSE(world.IsOnNavMesh(offMesh));
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_FALSE(world.SetDestination(agent, {5, 0, 40})) << "destination off the mesh";
    EXPECT_FALSE(world.SetDestination(agent, {nan, 0, 0})) << "non-finite destination";
    EXPECT_FALSE(world.SetDestination(offMesh, {5, 0, 0})) << "agent off the mesh";
    EXPECT_FALSE(world.HasPath(agent));
    world.SetEnabled(agent, false);
    EXPECT_FALSE(world.SetDestination(agent, {5, 0, 0})) << "disabled agent";
    world.SetEnabled(agent, true);
    // The same request succeeds once the agent is enabled again, so the refusal before it came
    // from the disabled state alone.
    EXPECT_TRUE(world.SetDestination(agent, {5, 0, 0}));
}

TEST_F(NavAgentFixture, TransformMovedByCodeIsWhereTheAgentStandsAfterTheNextUpdate) {
    NavAgentId agent = Spawn({-5, 0, 0});
    ASSERT_TRUE(world.SetDestination(agent, {-5, 0, 10}));
    world.Update(kTick);
    // Read back from the world rather than taken from the request, so the exact comparison below
    // holds even if the point was shifted onto the mesh.
    glm::vec3 destination = world.Destination(agent);
    FakeBody &body = BodyOf(0);
    // Written between two updates, as game code would do it; the next update has to move the
    // crowd's agent here instead of overwriting the body.
    body.position = {8, 0, -8};
    world.Update(kTick);
    EXPECT_LT(FlatDistance(world.Position(agent), glm::vec3(8, 0, -8)), 0.2f);
    EXPECT_LT(FlatDistance(body.position, glm::vec3(8, 0, -8)), 0.2f) << "the agent must not pull it back";
    EXPECT_EQ(world.Destination(agent), destination);
    EXPECT_TRUE(world.HasPath(agent) || world.IsPathPending(agent));

    // A leader walked by code every frame, with no destination, follows without lag.
    world.ResetPath(agent);
    for (int i = 1; i <= 20; ++i) {
        body.position = {8.0f - 0.1f * static_cast<float>(i), 0, -8};
        world.Update(kTick);
        // The tolerance is half of one 0.1 step, so a body that lags by a single frame fails.
        ASSERT_LT(FlatDistance(body.position, glm::vec3(8.0f - 0.1f * static_cast<float>(i), 0, -8)), 0.05f)
            << "frame " << i;
    }
}

TEST_F(NavAgentFixture, NonFiniteTransformIsIgnored) {
    NavAgentId agent = Spawn({-5, 0, 0});
    BodyOf(0).position = {std::numeric_limits<float>::quiet_NaN(), 0, 0};
    world.Update(kTick);
    // The agent must keep its last usable place; a NaN taken into the crowd would show up in the
    // position read below.
    EXPECT_TRUE(world.IsOnNavMesh(agent));
    EXPECT_TRUE(std::isfinite(world.Position(agent).x));
}

TEST_F(NavAgentFixture, WarpSnapsAndKeepsTheDestination) {
    NavAgentId agent = Spawn({-5, 0, 0});
    ASSERT_TRUE(world.SetDestination(agent, {-5, 0, 10}));
    EXPECT_TRUE(world.Warp(agent, {10, 0.5f, 10}));
    // The warp target is half a unit above the ground, so a height within 0.3 shows that the body
    // was put onto the mesh. No update has run, which means the warp itself wrote the body.
    EXPECT_NEAR(BodyOf(0).position.y, 0.0f, 0.3f);
    EXPECT_EQ(world.Destination(agent).z, 10.0f);
    EXPECT_FALSE(world.Warp(agent, {10, 0, 40}));
}

TEST_F(NavAgentFixture, StoppedAgentKeepsItsPathButStands) {
    NavAgentId agent = Spawn({-5, 0, 8});
    ASSERT_TRUE(world.SetDestination(agent, {5, 0, 8}));
    world.SetStopped(agent, true);
    for (int i = 0; i < 30; ++i) {
        world.Update(kTick);
    }
    EXPECT_LT(FlatDistance(BodyOf(0).position, glm::vec3(-5, 0, 8)), 0.05f);
    // The path is planned although the agent is stopped, so letting it go again needs no new
    // destination.
    EXPECT_TRUE(world.HasPath(agent));
    // The way is straight and 10 units long, and hardly any of it may have been used up while
    // stopped.
    EXPECT_GT(world.RemainingDistance(agent), 9.0f);
    world.SetStopped(agent, false);
    for (int i = 0; i < 30; ++i) {
        world.Update(kTick);
    }
    EXPECT_GT(BodyOf(0).position.x, -4.0f);
}

TEST_F(NavAgentFixture, CornersAndRemainingDistanceFollowThePath) {
    NavAgentId agent = Spawn({-5, 0, 0});
    EXPECT_EQ(world.RemainingDistance(agent), 0.0f);
    ASSERT_TRUE(world.SetDestination(agent, {5, 0, 0}));
    // Infinity marks a path that is asked for but not yet planned; 0 above stands for no path at
    // all. Code waiting for a small distance thus does not take a pending path for an arrival.
    EXPECT_EQ(world.RemainingDistance(agent), std::numeric_limits<float>::infinity());
    world.Update(kTick);
    glm::vec3 corners[16];
    size_t count = world.Corners(agent, corners);
    // The wall blocks the straight line between the two points, so the path has to bend on its
    // way.
    ASSERT_GE(count, 3u);
    EXPECT_NEAR(corners[count - 1].x, 5.0f, 0.05f);
    NavPath path;
    // Plans the same route separately from the agent, which gives a length to compare its
    // remaining distance with.
    ASSERT_TRUE(world.CalculatePath(world.Position(agent), {5, 0, 0}, NavAreas::kAllAreas, path));
    EXPECT_NEAR(world.RemainingDistance(agent), path.Length(), 0.3f);
}

// Two agents walking head-on along z = 4 (clear of the wall).
struct HeadOnResult {
    // The furthest each agent got from the line z = 4 at any time, not where it ended: an agent
    // that gave way may be back on the line by then.
    float straysA = 0.0f;
    float straysB = 0.0f;
};

// With `setLater` both join with the default settings and get theirs afterwards.
HeadOnResult HeadOn(NavAgentParams a, NavAgentParams b, bool setLater = false) {
    NavWorld world{std::make_unique<ManualNavUpdateRunner>()};
    NavSurfaceId surface = world.AddSurface(NavBuildSettings{}, [] {
        NavGeometry g;
        // A plain without a wall, so that leaving the line can only come from the other agent.
        g.sources.push_back(navtest::PlaneSource({0, 0, 0}, 30.0f, 30.0f));
        return g;
    });
    EXPECT_TRUE(world.Bake(surface));
    FakeBody bodyA;
    FakeBody bodyB;
    bodyA.position = {-8, 0, 4};
    bodyB.position = {8, 0, 4};
    NavAgentId ia = world.AddAgent(surface, setLater ? NavAgentParams{} : a, bodyA);
    NavAgentId ib = world.AddAgent(surface, setLater ? NavAgentParams{} : b, bodyB);
    if (setLater) {
        // Lets the agents join the crowd with the default settings first; otherwise the later ones
        // could be picked up on joining and the test would prove nothing.
        world.Update(kTick);
        world.SetParams(ia, a);
        world.SetParams(ib, b);
    }
    EXPECT_TRUE(world.SetDestination(ia, {8, 0, 4}));
    EXPECT_TRUE(world.SetDestination(ib, {-8, 0, 4}));
    HeadOnResult result;
    // Eight simulated seconds, enough to cross most of the 16 units and pass the other agent near
    // the middle.
    for (int i = 0; i < 240; ++i) {
        world.Update(kTick);
        result.straysA = std::max(result.straysA, std::abs(bodyA.position.z - 4.0f));
        result.straysB = std::max(result.straysB, std::abs(bodyB.position.z - 4.0f));
    }
    EXPECT_GT(bodyA.position.x, 5.0f) << "A got past";
    EXPECT_LT(bodyB.position.x, -5.0f) << "B got past";
    return result;
}

TEST(NavAgentAvoidance, LessImportantAgentGivesWay) {
    NavAgentParams important;
    // A lower number is more important, so the agent with 70 is expected to give way to the one
    // with 30.
    important.priority = 30;
    NavAgentParams minor;
    minor.priority = 70;
    HeadOnResult result = HeadOn(important, minor);
    EXPECT_GT(result.straysB, result.straysA + 0.2f) << "priority 70 must stray clearly further than priority 30";
    EXPECT_GT(result.straysB, 0.3f);

    // Gives the first agent the minor role. If creation order decided who gives way, this run
    // would show the same side straying as before.
    HeadOnResult swapped = HeadOn(minor, important);
    EXPECT_GT(swapped.straysA, swapped.straysB + 0.2f) << "the order of creation must not decide";

    HeadOnResult later = HeadOn(important, minor, true);
    EXPECT_GT(later.straysB, later.straysA + 0.2f) << "priorities set after joining must reach the crowd";
}

TEST(NavAgentAvoidance, AgentWithoutAvoidanceKeepsItsLineWhileTheOtherAvoidsIt) {
    NavAgentParams anchor;
    anchor.avoidance = NavAvoidance::None;
    // By priority alone this agent would have to give way. With avoidance off it must hold its
    // line, and the more important walker has to go round it.
    anchor.priority = 70;
    NavAgentParams walker;
    walker.priority = 30;
    HeadOnResult result = HeadOn(anchor, walker);
    EXPECT_LT(result.straysA, 0.15f);
    EXPECT_GT(result.straysB, 0.3f);
}

TEST_F(NavAgentFixture, ManyAgentsGrowTheCrowdAndKeepTheirPlaces) {
    std::vector<NavAgentId> agents;
    for (int i = 0; i < 100; ++i) {
        // Fills a grid of ten by ten with one unit between neighbours: number 37 stands at x = -5,
        // z = -9.
        agents.push_back(Spawn({-12.0f + static_cast<float>(i % 10) * 1.0f, 0, -12.0f + static_cast<float>(i / 10)}));
    }
    for (size_t i = 0; i < agents.size(); ++i) {
        ASSERT_TRUE(world.IsOnNavMesh(agents[i])) << i;
        // Bodies are numbered in the order of spawning, so the same index finds an agent and its
        // body, also after the crowd has grown.
        EXPECT_LT(FlatDistance(world.Position(agents[i]), BodyOf(i).position), 0.05f) << i;
    }
    world.RemoveAgent(agents[3]);
    EXPECT_FALSE(world.IsAlive(agents[3]));
    // An id kept after removal must be refused, not reach another agent.
    EXPECT_FALSE(world.SetDestination(agents[3], {0, 0, 10}));
}

// ---- keeping the crowd and the bodies in step ----

// A change made while an agent walks from (-10, 10) towards (10, 10), clear of the wall.
struct MidWalkChange {
    const char *name;
    // Applied once the agent is walking; it may run updates of its own.
    std::function<void(NavWorld &, NavAgentId)> change;
    // Runs the updates the change needs to take effect, then judges the outcome.
    std::function<void(NavWorld &, NavAgentId, const FakeBody &)> check;
};

void PrintTo(const MidWalkChange &row, std::ostream *out) {
    *out << row.name;
}

class NavMidWalkChange : public NavAgentFixture, public ::testing::WithParamInterface<MidWalkChange> {};

void WithParams(NavWorld &world, NavAgentId id, const std::function<void(NavAgentParams &)> &edit) {
    // Edits a copy of the current settings and hands back the whole set, so fields that are not
    // edited keep their values. The id must belong to a living agent, as the result is
    // dereferenced unchecked.
    NavAgentParams params = *world.Params(id);
    edit(params);
    world.SetParams(id, params);
}

void WalkUntilArrived(NavWorld &world, NavAgentId id) {
    for (int i = 0; i < 600 && !world.HasArrived(id); ++i) {
        world.Update(kTick);
    }
    // A failure here leaves only this function, so the caller still goes on to its own checks.
    ASSERT_TRUE(world.HasArrived(id));
}

TEST_P(NavMidWalkChange, ReachesTheCrowd) {
    NavAgentId agent = Spawn({-10, 0, 10});
    ASSERT_TRUE(world.SetDestination(agent, {10, 0, 10}));
    for (int i = 0; i < 20; ++i) {
        world.Update(kTick);
    }
    // Makes sure the change meets a moving agent; one that had not set off yet could pick it up at
    // the start.
    ASSERT_GT(glm::length(world.Velocity(agent)), 2.0f) << "walking before the change";
    GetParam().change(world, agent);
    GetParam().check(world, agent, BodyOf(0));
}

const MidWalkChange kMidWalkChanges[] = {
    {"Speed", [](NavWorld &world, NavAgentId id) { WithParams(world, id, [](NavAgentParams &p) { p.speed = 1.0f; }); },
     [](NavWorld &world, NavAgentId id, const FakeBody &) {
         float fastest = 0.0f;
         for (int i = 0; i < 40; ++i) {
             world.Update(kTick);
             // The first 20 ticks are left out, as they give the agent time to slow from its old
             // speed to 1.
             fastest = i >= 20 ? std::max(fastest, glm::length(world.Velocity(id))) : fastest;
         }
         EXPECT_LE(fastest, 1.05f);
         EXPECT_GT(fastest, 0.8f) << "still walking";
     }},
    {"StoppingDistance",
     [](NavWorld &world, NavAgentId id) {
         WithParams(world, id, [](NavAgentParams &p) { p.stoppingDistance = 4.0f; });
     },
     [](NavWorld &world, NavAgentId id, const FakeBody &body) {
         WalkUntilArrived(world, id);
         EXPECT_LE(FlatDistance(body.position, glm::vec3(10, 0, 10)), 4.05f);
         // The lower limit shows that the agent stopped because of the new distance and did not
         // walk on to the point.
         EXPECT_GT(FlatDistance(body.position, glm::vec3(10, 0, 10)), 3.5f);
     }},
    {"Target",
     [](NavWorld &world, NavAgentId id) {
         ASSERT_TRUE(world.SetDestination(id, {-10, 0, -10}));
     },
     [](NavWorld &world, NavAgentId id, const FakeBody &body) {
         WalkUntilArrived(world, id);
         EXPECT_LT(FlatDistance(body.position, glm::vec3(-10, 0, -10)), 0.2f);
     }},
    {"StoppedThenGoing",
     [](NavWorld &world, NavAgentId id) {
         world.SetStopped(id, true);
         for (int i = 0; i < 30; ++i) {
             world.Update(kTick);
         }
         EXPECT_LT(glm::length(world.Velocity(id)), 0.01f);
         // No destination is set again: the one from before the stop must still be there for the
         // agent to arrive.
         world.SetStopped(id, false);
     },
     [](NavWorld &world, NavAgentId id, const FakeBody &body) {
         WalkUntilArrived(world, id);
         EXPECT_LT(FlatDistance(body.position, glm::vec3(10, 0, 10)), 0.2f);
     }},
};

INSTANTIATE_TEST_SUITE_P(Settings, NavMidWalkChange, ::testing::ValuesIn(kMidWalkChanges),
                         [](const auto &info) { return std::string(info.param.name); });

// After every update each body stands where the crowd has its agent, whichever
// crowd place it holds: agents leave and join, one is disabled, the crowd grows.
TEST_F(NavAgentFixture, EveryBodyInTheCrowdIsWhereTheCrowdHasItAfterEachUpdate) {
    std::vector<NavAgentId> ids;
    auto expectInStep = [&](const char *when) {
        for (size_t i = 0; i < ids.size(); ++i) {
            if (world.IsAlive(ids[i]) && world.IsEnabled(ids[i]) && world.IsOnNavMesh(ids[i])) {
                // Compares exactly, without a tolerance, since the body is meant to hold the very
                // position the crowd reports. Agents that are removed, disabled or off the mesh
                // are left out, as their bodies are not written.
                EXPECT_EQ(BodyOf(i).position, world.Position(ids[i])) << when << ", agent " << i;
            }
        }
    };
    auto walk = [&](int ticks, const char *when) {
        for (int i = 0; i < ticks; ++i) {
            world.Update(kTick);
            expectInStep(when);
        }
    };
    for (float x : {-10.0f, -8.0f, -6.0f}) {
        ids.push_back(Spawn({x, 0, 10}));
        ASSERT_TRUE(world.SetDestination(ids.back(), {10, 0, 10}));
    }
    ids.push_back(Spawn({-10, 0, -10})); // stands
    walk(10, "walking");

    // Copied before the removal, to show later that the 20 updates after it leave this body alone.
    const glm::vec3 removedAt = BodyOf(1).position;
    world.RemoveAgent(ids[1]);
    ids.push_back(Spawn({-10, 0, 12})); // may take the freed crowd place
    ASSERT_TRUE(world.SetDestination(ids.back(), {10, 0, 12}));
    const glm::vec3 disabledAt = BodyOf(0).position;
    world.SetEnabled(ids[0], false);
    walk(20, "after a removal");
    EXPECT_EQ(BodyOf(1).position, removedAt) << "a removed agent's body is not written";
    EXPECT_EQ(BodyOf(0).position, disabledAt) << "a disabled agent's body is not written";
    EXPECT_GT(BodyOf(4).position.x, -9.0f) << "the newcomer walks";

    world.SetEnabled(ids[0], true);
    ASSERT_TRUE(world.SetDestination(ids[0], {10, 0, 10}));
    const float beforeGrowth = BodyOf(2).position.x;
    // Adds 70 agents to the four still alive, so the crowd has to grow while others are walking in
    // it.
    for (int i = 0; i < 70; ++i) {
        ids.push_back(Spawn({-12.0f + static_cast<float>(i % 10), 0, -12.0f + static_cast<float>(i / 10) * 0.8f}));
    }
    walk(20, "after the crowd grew");
    EXPECT_GT(BodyOf(2).position.x, beforeGrowth + 0.5f) << "walkers keep walking in the new crowd";
    EXPECT_GT(BodyOf(0).position.x, disabledAt.x + 0.5f) << "the re-enabled agent walks";
}

TEST_F(NavAgentFixture, WarpWhileWalkingGoesOnFromThere) {
    NavAgentId agent = Spawn({-10, 0, 10});
    ASSERT_TRUE(world.SetDestination(agent, {10, 0, 10}));
    for (int i = 0; i < 20; ++i) {
        world.Update(kTick);
    }
    ASSERT_TRUE(world.Warp(agent, {-10, 0, 13}));
    // Holds before any further update, so the warp itself has written the body.
    EXPECT_EQ(BodyOf(0).position, world.Position(agent)) << "the body is put where the crowd has it";
    world.Update(kTick);
    EXPECT_LT(FlatDistance(BodyOf(0).position, glm::vec3(-10, 0, 13)), 0.2f) << "not pulled back";
    // Arrives without a new request, which shows that the warp kept the destination.
    WalkUntilArrived(world, agent);
    EXPECT_LT(FlatDistance(BodyOf(0).position, glm::vec3(10, 0, 10)), 0.2f);
}

TEST_F(NavAgentFixture, RotationSetByCodeIsWhereTheNextTurnStarts) {
    NavAgentParams params;
    params.angularSpeed = 120.0f;
    NavAgentId agent = Spawn({-10, 0, 10}, params);
    ASSERT_TRUE(world.SetDestination(agent, {10, 0, 10}));
    // At 4 degrees per tick even a half turn takes 45 ticks, so 60 are enough to face the way.
    for (int i = 0; i < 60; ++i) {
        world.Update(kTick);
    }
    ASSERT_NEAR(YawOf(BodyOf(0).rotation), glm::half_pi<float>(), 0.05f) << "faces its way, +x";
    BodyOf(0).rotation = glm::quat(1.0f, 0.0f, 0.0f, 0.0f); // faces +z
    world.Update(kTick);
    // Starting from yaw 0, one tick towards +x gives 4 degrees, about 0.07. Had the agent kept a
    // heading of its own, the yaw would still be near half pi.
    EXPECT_NEAR(YawOf(BodyOf(0).rotation), glm::radians(params.angularSpeed) * kTick, 0.01f)
        << "turned one step from where code left it";
}

} // namespace
} // namespace engine
