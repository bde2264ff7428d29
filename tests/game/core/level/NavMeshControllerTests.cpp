/*
 * Drives NavMeshController with surface updates that finish only when a test says so. A test lists
 * surfaces in sceneData and calls BuildNavMesh or UpdateNavMeshNow; a surface that has no data yet
 * is baked during a build, and the updates then wait as tickets in navRunner. Completing a ticket
 * is not enough: nav->PumpCompletions must follow before the controller hears of it. What the
 * controller then does lands in the shared journal in the order it ran, so most tests compare that
 * journal before and after the last pump.
 */
#include "LevelFixture.h"

#include "game/core/level/NavMeshController.h"

#include "engine/kernel/Log.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>

namespace level_test {
namespace {

class NavMeshFixture : public LevelFixture, public ::testing::Test {
protected:
    // The inventory is handed over before a test lists its surfaces, so the controller has to see
    // entries that are added to sceneData later.
    NavMeshFixture() { controller->SetSceneData(sceneData); }

    engine::NavSurface &Listed(const std::string &name, bool hasGround = true) {
        engine::NavSurface &surface = Surface(name, hasGround);
        sceneData.NavMeshSurfaces.emplace_back(&surface);
        return surface;
    }
    // Returns the data's address, which the tests compare to tell whether a bake has replaced it.
    const engine::NavMeshData *DataOf(const engine::NavSurface &surface) { return nav->World().Data(surface.Id()); }
    std::function<void()> Complete() {
        return [this] { journal.push_back("complete"); };
    }
    // Finishes the waiting updates in the given order of their start, pumping after each.
    void FinishUpdates(const std::vector<size_t> &order) {
        // The tickets are read once, so an index keeps its meaning while updates finish. With
        // order {0, 1}, a list read again after the first completion would hold a single ticket,
        // and at(1) would throw.
        const std::vector<uint64_t> tickets = navRunner->PendingTickets();
        for (size_t index : order) {
            // A failed ASSERT leaves only this helper; the calling test goes on to its own checks.
            ASSERT_TRUE(navRunner->Complete(tickets.at(index)));
            nav->PumpCompletions();
        }
    }

    // Held by pointer so that a test can destroy the controller halfway through. As a member of
    // the derived fixture it also goes before the bus, characters and scheduler it was given.
    std::unique_ptr<game::NavMeshController> controller =
        std::make_unique<game::NavMeshController>(bus, characters, scheduler);
};

TEST_F(NavMeshFixture, BakesEachSurfaceOnceAndLaterBuildsOnlyUpdate) {
    engine::NavSurface &first = Listed("first");
    controller->BuildNavMesh(Complete());
    ASSERT_TRUE(first.HasData()) << "the first build bakes at once";
    const engine::NavMeshData *baked = DataOf(first);
    FinishUpdates({0});

    engine::NavSurface &added = Listed("added");
    // Read after the first update has finished, so the comparison below covers the second build
    // alone.
    const engine::NavMeshData *afterUpdate = DataOf(first);
    controller->BuildNavMesh(Complete());
    EXPECT_EQ(DataOf(first), afterUpdate) << "a baked surface is not baked again";
    EXPECT_TRUE(added.HasData()) << "a surface new to the inventory is baked by the next build";
    EXPECT_EQ(navRunner->PendingCount(), 2u) << "every surface gets one update";
    EXPECT_NE(baked, nullptr);
    FinishUpdates({0, 1});
    // The journal is not cleared between the builds. Three updates ran, one and then two, but the
    // completion counts once for each call.
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "complete"), 2);
}

// What runs when the updates of one call have completed, in order.
struct CompletionOrderRow {
    const char *name;
    std::function<void(game::NavMeshController &, std::function<void()>)> call;
    Journal expected;

    // GoogleTest finds this by name and prints the row's name in failure messages instead of its
    // raw bytes.
    friend void PrintTo(const CompletionOrderRow &row, std::ostream *out) { *out << row.name; }
};

class NavMeshCompletionOrder : public NavMeshFixture, public ::testing::WithParamInterface<CompletionOrderRow> {};

TEST_P(NavMeshCompletionOrder, LeaderFirstThenSignalAndCompletionInTheirOrder) {
    Listed("ground");
    controller->BuildNavMesh(); // bakes, so updates have data to start from
    FinishUpdates({0});
    journal.clear();

    GetParam().call(*controller, Complete());
    EXPECT_TRUE(journal.empty()) << "nothing runs before the update has completed";
    FinishUpdates({0});
    EXPECT_EQ(journal, GetParam().expected);
    // One more pump with no update left would show a completion that had stayed queued.
    nav->PumpCompletions();
    EXPECT_EQ(journal, GetParam().expected) << "the completion runs once";
}

// The rows differ after the leader's step: a build runs the completion before the signal,
// UpdateNavMeshNow(true) signals first, and UpdateNavMeshNow(false) sends no signal.
INSTANTIATE_TEST_SUITE_P(
    Calls, NavMeshCompletionOrder,
    ::testing::Values(CompletionOrderRow{"Build",
                                         [](game::NavMeshController &c, std::function<void()> done) {
                                             c.BuildNavMesh(done);
                                         },
                                         {"leader back on mesh", "complete", "SignalReBuildNavMesh"}},
                      CompletionOrderRow{"UpdateWithSignal",
                                         [](game::NavMeshController &c, std::function<void()> done) {
                                             c.UpdateNavMeshNow(true, done);
                                         },
                                         {"leader back on mesh", "SignalReBuildNavMesh", "complete"}},
                      CompletionOrderRow{"UpdateWithoutSignal",
                                         [](game::NavMeshController &c, std::function<void()> done) {
                                             c.UpdateNavMeshNow(false, done);
                                         },
                                         {"leader back on mesh", "complete"}}),
    [](const auto &info) { return std::string(info.param.name); });

// Surfaces that start no update, and updates that complete in any order.
struct SurfaceSetRow {
    const char *name;
    std::vector<bool> hasGround;  // one surface each; without ground a bake has no data
    std::vector<size_t> goneOnes; // destroyed before the build
    // Indexes into the updates that were started, not into hasGround; its size is also the number
    // of updates expected. With hasGround {false, true} one update starts, so {0} means the second
    // surface.
    std::vector<size_t> finishOrder;

    friend void PrintTo(const SurfaceSetRow &row, std::ostream *out) { *out << row.name; }
};

class NavMeshSurfaceSets : public NavMeshFixture, public ::testing::WithParamInterface<SurfaceSetRow> {};

TEST_P(NavMeshSurfaceSets, CompletesExactlyOnceAfterTheLastStartedUpdate) {
    const SurfaceSetRow &row = GetParam();
    std::vector<engine::NavSurface *> surfaces;
    for (size_t i = 0; i < row.hasGround.size(); ++i) {
        surfaces.push_back(&Listed("surface " + std::to_string(i), row.hasGround[i]));
    }
    // The inventory still lists these surfaces, so the build meets references whose objects are
    // gone and must not wait for them.
    for (size_t gone : row.goneOnes)
        scenes->DestroyImmediate(surfaces[gone]->GameObject());
    engine::LogCapture log;

    controller->BuildNavMesh(Complete());
    const std::vector<uint64_t> tickets = navRunner->PendingTickets();
    ASSERT_EQ(tickets.size(), row.finishOrder.size()) << "only surfaces with data start an update";
    for (size_t step = 0; step < row.finishOrder.size(); ++step) {
        EXPECT_TRUE(journal.empty()) << "completed before update " << step + 1 << " of " << tickets.size();
        ASSERT_TRUE(navRunner->Complete(tickets[row.finishOrder[step]]));
        nav->PumpCompletions();
    }
    EXPECT_EQ(journal, (Journal{"leader back on mesh", "complete", "SignalReBuildNavMesh"}));
}

// The surface without data stands once at each end of the list, so neither the first nor the last
// entry can be relied on to start an update. LastStartedFirst finishes update 1 before update 0: a
// controller that waited only for the last one started would complete a step too soon.
INSTANTIATE_TEST_SUITE_P(Sets, NavMeshSurfaceSets,
                         ::testing::Values(SurfaceSetRow{"LastWithoutData", {true, false}, {}, {0}},
                                           SurfaceSetRow{"FirstWithoutData", {false, true}, {}, {0}},
                                           SurfaceSetRow{"OneGone", {true, true}, {1}, {0}},
                                           SurfaceSetRow{"OutOfOrder", {true, true, true}, {}, {2, 0, 1}},
                                           SurfaceSetRow{"LastStartedFirst", {true, true}, {}, {1, 0}}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(NavMeshFixture, SurfaceDestroyedDuringItsUpdateCountsAsDone) {
    Listed("kept");
    engine::NavSurface &doomed = Listed("doomed");
    controller->BuildNavMesh(Complete());
    const std::vector<uint64_t> tickets = navRunner->PendingTickets();
    ASSERT_EQ(tickets.size(), 2u);
    ASSERT_TRUE(navRunner->Complete(tickets[0]));
    nav->PumpCompletions();
    EXPECT_TRUE(journal.empty());
    // The runner is never told to complete the second ticket. Destroying the surface and pumping
    // once must be enough to end the wait.
    scenes->DestroyImmediate(doomed.GameObject());
    nav->PumpCompletions();
    EXPECT_EQ(journal, (Journal{"leader back on mesh", "complete", "SignalReBuildNavMesh"}));
}

TEST_F(NavMeshFixture, WithoutSurfacesLogsTheErrorAndCompletesAtOnce) {
    engine::LogCapture log;
    controller->BuildNavMesh(Complete());
    EXPECT_TRUE(log.Contains("[NavigationBakerController] error : NavMeshSurface component"));
    // With an empty inventory neither the leader's step nor the signal runs, only the completion.
    EXPECT_EQ(journal, Journal{"complete"});

    journal.clear();
    // The inventory is no longer empty, yet no update can start. The full sequence must then run
    // inside the call, without a pump.
    Listed("no data", false);
    controller->UpdateNavMeshNow(true, Complete());
    EXPECT_EQ(journal, (Journal{"leader back on mesh", "SignalReBuildNavMesh", "complete"}))
        << "no update started: the completion runs at once";
}

TEST_F(NavMeshFixture, SkippedFrameBuildsOnTheNextFrame) {
    engine::NavSurface &surface = Listed("ground");
    // The second argument puts the whole build off to the next frame, so the surface has no data
    // until Frame has run.
    controller->BuildNavMesh(Complete(), true);
    EXPECT_FALSE(surface.HasData());
    Frame();
    EXPECT_TRUE(surface.HasData());
    FinishUpdates({0});
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "complete"), 1);
}

TEST_F(NavMeshFixture, DisposalLeavesNoCallIntoTheDisposedService) {
    engine::NavSurface &waitingFrame = Listed("ground");
    controller->BuildNavMesh(Complete()); // bake, so an update can start later
    FinishUpdates({0});
    journal.clear();

    controller->UpdateNavMeshNow(true, Complete()); // an update in flight
    controller->BuildNavMesh(Complete(), true);     // a build waiting for the next frame
    controller->Dispose();
    // Destroying the object as well means that a callback still holding it would reach freed
    // memory, not just a disposed controller.
    controller.reset();
    // The update in flight outlives the controller in the runner: FinishUpdates needs ticket 0 to
    // exist. Its completion must end without a journal entry.
    FinishUpdates({0});
    // Read after that update has finished, so a change of address could come only from the build
    // that waited for the frame.
    const engine::NavMeshData *before = DataOf(waitingFrame);
    Frame();
    nav->PumpCompletions();
    EXPECT_TRUE(journal.empty());
    EXPECT_EQ(DataOf(waitingFrame), before);
    EXPECT_EQ(navRunner->PendingCount(), 0u);
}

TEST_F(NavMeshFixture, DisposingTheScopeCancelsTheSkippedFrame) {
    Listed("ground");
    controller->BuildNavMesh(Complete(), true);
    // The controller itself is not disposed in this test, so the end of the scope alone has to
    // drop the waiting build.
    scope.Dispose();
    Frame();
    EXPECT_EQ(navRunner->PendingCount(), 0u);
    EXPECT_TRUE(journal.empty());
}

} // namespace
} // namespace level_test
