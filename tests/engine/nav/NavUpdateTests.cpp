/*
 * Checks how a world replaces its meshes asynchronously. An update takes a snapshot of the
 * geometry, the runner does the work, and a pump on the calling thread swaps the mesh and runs the
 * completion handlers. The fixture tests use a manual runner to fix the order of these steps,
 * while the last two let the world run updates by itself and check destruction, timing and
 * threads.
 */
#include "engine/nav/NavWorld.h"

#include "NavTestLevel.h"
#include "engine/kernel/Log.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace engine {
namespace {

using navtest::BoxVolume;
using navtest::FakeBody;
using navtest::WallLevel;

// Two surfaces on a manual runner, so the test decides when each update completes.
class NavTwinFixture : public ::testing::Test {
protected:
    void SetUp() override {
        auto runner = std::make_unique<ManualNavUpdateRunner>();
        twin = runner.get();
        world = std::make_unique<NavWorld>(std::move(runner));
        // The callback reads geometryA each time it is called, so a test changes the level by
        // editing that field before the next snapshot.
        a = world->AddSurface(NavBuildSettings{}, [this] { return geometryA; });
        // This ground spans x from 55 to 65, far from the first surface, which ends at x = 15.
        b = world->AddSurface(NavBuildSettings{}, [] {
            NavGeometry g;
            g.sources.push_back(navtest::PlaneSource({60, 0, 0}, 10.0f, 10.0f));
            return g;
        });
        ASSERT_TRUE(world->Bake(a));
        ASSERT_TRUE(world->Bake(b));
    }
    // Requests an update and records its name on completion, so that completed lists the handlers
    // in the order they ran.
    NavUpdateOperation Update(NavSurfaceId surface, const std::string &name) {
        NavUpdateOperation op = world->UpdateAsync(surface);
        op.OnCompleted([this, name] { completed.push_back(name); });
        return op;
    }

    NavGeometry geometryA = WallLevel();
    ManualNavUpdateRunner *twin = nullptr;
    std::unique_ptr<NavWorld> world;
    NavSurfaceId a;
    NavSurfaceId b;
    std::vector<std::string> completed;
};

TEST_F(NavTwinFixture, CompletionsRunInTheOrderTheTestCompletes) {
    NavUpdateOperation first = Update(a, "a");
    NavUpdateOperation second = Update(b, "b");
    // Updates of different surfaces are pending side by side; only requests for the same surface
    // queue.
    ASSERT_EQ(twin->PendingCount(), 2u);
    EXPECT_TRUE(twin->Complete(second.Ticket()));
    EXPECT_TRUE(completed.empty()) << "completions wait for the main-thread pump";
    world->PumpCompletions();
    EXPECT_EQ(completed, std::vector<std::string>{"b"});
    EXPECT_TRUE(second.IsDone());
    EXPECT_FALSE(first.IsDone());
    EXPECT_TRUE(twin->Complete(first.Ticket()));
    // Update pumps completions too, so a normal frame needs no separate PumpCompletions call.
    world->Update(0.0f);
    EXPECT_EQ(completed, (std::vector<std::string>{"b", "a"}));
    EXPECT_TRUE(first.Succeeded());
}

TEST_F(NavTwinFixture, RequestDuringAnUpdateQueuesBehindItAndSnapshotsLate) {
    NavUpdateOperation first = Update(a, "first");
    NavUpdateOperation second = Update(a, "second");
    EXPECT_EQ(twin->PendingCount(), 1u);
    // Ticket 0 means the request is still waiting in the world and has not been given to the
    // runner.
    EXPECT_EQ(second.Ticket(), 0u);
    // Switched after the first snapshot: only the queued update may see it.
    geometryA.volumes.push_back(BoxVolume({7, -1, 7}, {9, 1, 9}, NavAreas::kNotWalkable));
    twin->Complete(first.Ticket());
    world->PumpCompletions();
    EXPECT_EQ(completed, std::vector<std::string>{"first"});
    // The first update took its snapshot before the volume was added, so the ground at (8, 0, 8)
    // is still whole after its swap.
    EXPECT_TRUE(world->SamplePosition({8, 0, 8}, 0.3f, NavAreas::kAllAreas).found);
    // Pumping the first completion started the queued update, which now has a real ticket. Its
    // snapshot was taken only then, so it includes the volume added after the request.
    ASSERT_NE(second.Ticket(), 0u);
    twin->Complete(second.Ticket());
    world->PumpCompletions();
    EXPECT_EQ(completed, (std::vector<std::string>{"first", "second"}));
    EXPECT_FALSE(world->SamplePosition({8, 0, 8}, 0.3f, NavAreas::kAllAreas).found);
}

TEST_F(NavTwinFixture, FailedUpdateCompletesAndKeepsTheMesh) {
    LogCapture capture;
    // Empty geometry cannot make a mesh, so this update is bound to fail.
    geometryA = NavGeometry{};
    NavUpdateOperation op = Update(a, "a");
    twin->CompleteAll();
    world->PumpCompletions();
    // Done and succeeded are separate: a failed update still runs its handlers, so a handler that
    // needs the new mesh has to check Succeeded.
    EXPECT_TRUE(op.IsDone());
    EXPECT_FALSE(op.Succeeded());
    EXPECT_EQ(completed, std::vector<std::string>{"a"});
    EXPECT_TRUE(world->HasData(a));
    EXPECT_TRUE(capture.Contains("[NavWorld] update of surface"));
}

TEST_F(NavTwinFixture, RemovedSurfaceDropsItsCompletion) {
    NavUpdateOperation op = Update(a, "a");
    world->RemoveSurface(a);
    twin->CompleteAll();
    world->PumpCompletions();
    EXPECT_TRUE(completed.empty());
    // The operation never becomes done once its surface is gone, so a loop that waits on IsDone
    // alone would not end.
    EXPECT_FALSE(op.IsDone());
}

TEST_F(NavTwinFixture, CompletionAddedAfterTheEndRunsAtOnce) {
    NavUpdateOperation op = world->UpdateAsync(b);
    twin->CompleteAll();
    world->PumpCompletions();
    bool ran = false;
    // The operation is already done, so the handler runs inside OnCompleted itself, without
    // another pump.
    op.OnCompleted([&] { ran = true; });
    EXPECT_TRUE(ran);
}

TEST_F(NavTwinFixture, SwapKeepsAgentsPositionVelocityAndDestination) {
    FakeBody body;
    body.position = {-5, 0, 0};
    NavAgentId agent = world->AddAgent(a, NavAgentParams{}, body);
    ASSERT_TRUE(world->SetDestination(agent, {5, 0, 0}));
    for (int i = 0; i < 30; ++i) {
        world->Update(1.0f / 30.0f);
    }
    glm::vec3 position = world->Position(agent);
    glm::vec3 velocity = world->Velocity(agent);
    glm::vec3 destination = world->Destination(agent);
    // The agent must really be moving, or the velocity comparison after the swap would prove
    // nothing.
    ASSERT_GT(glm::length(velocity), 1.0f);

    NavUpdateOperation op = world->UpdateAsync(a);
    twin->CompleteAll();
    // Pumping without Update applies the swap with no time step, so the 0.05 tolerances below
    // cover the swap alone and no walking.
    world->PumpCompletions();
    ASSERT_TRUE(op.IsDone());
    EXPECT_LT(glm::distance(world->Position(agent), position), 0.05f);
    EXPECT_LT(glm::distance(world->Velocity(agent), velocity), 0.05f);
    EXPECT_EQ(world->Destination(agent), destination);
    // At most 300 steps, ten simulated seconds, to finish the walk on the new mesh.
    for (int i = 0; i < 300 && !world->HasArrived(agent); ++i) {
        world->Update(1.0f / 30.0f);
    }
    EXPECT_TRUE(world->HasArrived(agent));
    EXPECT_LT(glm::distance(body.position, glm::vec3(5, 0, 0)), 0.3f);
}

TEST(NavWorldThreaded, DestroyedWhileUpdatesRunDropsThem) {
    // Declared outside the scope so that it outlives the world and a late handler could still be
    // noticed.
    bool ran = false;
    {
        NavWorld world;
        NavSurfaceId surface = world.AddSurface(NavBuildSettings{}, [] { return WallLevel(); });
        ASSERT_TRUE(world.Bake(surface));
        world.UpdateAsync(surface).OnCompleted([&] { ran = true; });
        // The second request queues behind the first, so the world is destroyed with one update
        // started and another waiting.
        world.UpdateAsync(surface).OnCompleted([&] { ran = true; });
    }
    EXPECT_FALSE(ran);
}

TEST(NavWorldThreaded, UpdateCompletesOnALaterFrameOnTheMainThread) {
    NavWorld world;
    NavSurfaceId surface = world.AddSurface(NavBuildSettings{}, [] { return WallLevel(); });
    ASSERT_TRUE(world.Bake(surface));
    FakeBody body;
    body.position = {-5, 0, 2};
    NavAgentId agent = world.AddAgent(surface, NavAgentParams{}, body);
    ASSERT_TRUE(world.SetDestination(agent, {5, 0, 2}));
    world.Update(1.0f / 30.0f);
    glm::vec3 destination = world.Destination(agent);

    const std::thread::id mainThread = std::this_thread::get_id();
    std::thread::id completedOn;
    int completedFrame = -1;
    int frame = 0;
    NavUpdateOperation op = world.UpdateAsync(surface);
    op.OnCompleted([&] {
        completedOn = std::this_thread::get_id();
        completedFrame = frame;
    });
    // Holds even if the work has already finished in the background, since only a later Update
    // applies it.
    EXPECT_FALSE(op.IsDone()) << "the swap waits for a frame";
    // Frame 0 stands for the time before the first Update, so a completedFrame of at least 1 shows
    // that the handler ran inside one. The short sleep gives the background work real time, and
    // the frame cap ends the test if it never completes.
    for (frame = 1; frame < 2000 && !op.IsDone(); ++frame) {
        world.Update(1.0f / 30.0f);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_TRUE(op.IsDone());
    EXPECT_GE(completedFrame, 1);
    EXPECT_EQ(completedOn, mainThread);
    EXPECT_EQ(world.Destination(agent), destination);
    // After the swap the route may still be in the middle of being found again, so either state is
    // accepted.
    EXPECT_TRUE(world.HasPath(agent) || world.IsPathPending(agent));
}

} // namespace
} // namespace engine
