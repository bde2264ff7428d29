/*
 * Drives the per-frame runner over a small entity world and checks what start-up, ticks, pause,
 * reset and dispose do to its entities and systems. The fixture hands one runner a reactive
 * system, a counting system, the destroyed-entity cleaner and a resetable, and each test reads
 * their counters afterwards. Flagging an entity destroyed takes it out of the live groups at once,
 * while the entity itself goes only when a late tick runs the cleaner. The last test gets its
 * cleaner from a container binding instead and runs it over a separate context.
 */
#include "WorldFixture.h"

#include "engine/ecs/ReactiveSystem.h"
#include "engine/kernel/Log.h"
#include "game/core/ecs/ContextExtension.h"
#include "game/core/ecs/MainBootstrap.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace game;
using namespace ecs_test;

namespace {

// Gathers buildings that gained a trade tent and counts them per run.
class TradeTentAdded : public engine::ReactiveSystem<GameEntity> {
public:
    explicit TradeTentAdded(GameContext &context)
        : ReactiveSystem(context.CreateCollector({GameMatcher::TradeTent().Added()})) {}
    // One entry per Execute call, holding the number of buildings in that call, so a run that
    // never came leaves no entry.
    std::vector<size_t> runs;

protected:
    bool Filter(GameEntity &entity) override { return entity.hasTradeTent(); }
    void Execute(std::vector<GameEntity *> &entities) override { runs.push_back(entities.size()); }
};

// Has no cleanup part, so it shows up in the runner's initialize and execute work only.
class CountingSystem : public engine::IInitializeSystem, public engine::IExecuteSystem {
public:
    int initializes = 0;
    int executes = 0;
    void Initialize() override { ++initializes; }
    void Execute() override { ++executes; }
};

class PhysicsStep : public IFixedSystem {
public:
    int executes = 0;
    void Execute() override { ++executes; }
};

class CountingResetable : public IResetable {
public:
    int resets = 0;
    void Reset() override { ++resets; }
};

// Makes a context reset fail midway: the exception comes out of the destroy notification of
// whichever entity it is subscribed to.
class ThrowOnDestroy : public engine::IEntityDestroyListener {
public:
    void OnEntityDestroyed(engine::Entity &) override { throw std::runtime_error("the world refused to empty"); }
};

class MainBootstrapTest : public ::testing::Test, public WorldFixture {
protected:
    // The systems and the resetable are declared before the runner because its initializer takes
    // their addresses. Members are destroyed in reverse, so the runner also goes before what it
    // points to.
    DestroyedCleaner<GameContext, GameEntity> cleaner{context, GameMatcher::Destroyed()};
    TradeTentAdded tradeTents{context};
    CountingSystem counting;
    CountingResetable resetable;
    MainBootstrap runner{contexts, {&tradeTents, &counting, &cleaner}, {&resetable}};

    GameEntity *NewBuilding(FakeBuilding &building) { return &CreateBuilding(building); }
};

} // namespace

TEST_F(MainBootstrapTest, SortsSystemsIntoMainAndFixed) {
    PhysicsStep physics;
    // A second runner over the same contexts, since the fixture's own has no fixed system to sort.
    MainBootstrap withPhysics(contexts, {&counting, &physics}, {});
    withPhysics.FixedTick();
    EXPECT_EQ(physics.executes, 1);
    EXPECT_EQ(counting.executes, 0);

    // With no physics-step system, FixedTick does nothing.
    runner.FixedTick();
    EXPECT_EQ(counting.executes, 0);
    EXPECT_EQ(runner.FixedSystems().ExecuteCount(), 0u);
    // The two are the trade tent system and the counting one; the cleaner is counted under cleanup
    // alone.
    EXPECT_EQ(runner.MainSystems().ExecuteCount(), 2u);
    EXPECT_EQ(runner.MainSystems().CleanupCount(), 1u);
}

TEST_F(MainBootstrapTest, ASecondInitializeRaisesUntilReset) {
    runner.Initialize();
    // FAIL returns from the test and by default throws nothing, so the catch below sees only the
    // exception of the second Initialize.
    try {
        runner.Initialize();
        FAIL() << "a second Initialize must raise";
    } catch (const std::exception &error) {
        EXPECT_STREQ(error.what(), "[MainBootstrap] Bootstrap already is initialized");
    }
    // The refused call reached no system, so the count is still 1. Reset then initializes the
    // systems again, which makes it 2.
    EXPECT_EQ(counting.initializes, 1);
    runner.Reset();
    EXPECT_EQ(counting.initializes, 2);
    EXPECT_TRUE(runner.IsInitialized());
    EXPECT_FALSE(runner.IsPaused());
}

TEST_F(MainBootstrapTest, AFlaggedEntityIsGoneAfterTheLateTick) {
    runner.Initialize();
    FakeBuilding building;
    // A reference rather than a plain pointer, because its Get turns null once the entity is gone.
    engine::EntityRef<GameEntity> entity(NewBuilding(building));
    entity->isDestroyed(true);
    runner.Tick();
    // The update half of the frame leaves the flagged entity alone; cleanup belongs to the late
    // tick.
    EXPECT_NE(entity.Get(), nullptr);
    runner.LateTick();
    EXPECT_EQ(entity.Get(), nullptr);
    EXPECT_EQ(building.object->destroyCalls, 1);
}

TEST_F(MainBootstrapTest, OneFlaggedByADestroyHookAtTheEndOfTheFrameGoesAtTheNextLateTick) {
    runner.Initialize();
    FakeBuilding building;
    engine::EntityRef<GameEntity> entity(NewBuilding(building));
    runner.Tick();
    runner.LateTick();
    building.SceneDestroys(); // the scene's end of frame, after the late update
    // The view is already freed here, yet its entity lives on, flagged, until the next cleanup.
    // The live group has dropped it by then, so code that goes through the group does not meet the
    // freed view.
    EXPECT_NE(entity.Get(), nullptr);
    EXPECT_EQ(LiveBuildings().Count(), 0u);
    runner.Tick();
    runner.LateTick();
    EXPECT_EQ(entity.Get(), nullptr);
}

TEST_F(MainBootstrapTest, WhilePausedFlaggedEntitiesWaitOutsideTheLiveGroups) {
    runner.Initialize();
    FakeBuilding building;
    engine::EntityRef<GameEntity> entity(NewBuilding(building));
    runner.Pause(true);
    entity->isDestroyed(true);
    for (int frame = 0; frame < 3; ++frame) {
        runner.Tick();
        runner.LateTick();
    }
    // Paused frames run neither execute nor cleanup systems: three frames leave the count at 0 and
    // the entity in place.
    EXPECT_EQ(counting.executes, 0);
    EXPECT_NE(entity.Get(), nullptr);
    EXPECT_EQ(LiveBuildings().Count(), 0u);
    runner.Pause(false);
    // No Tick is needed first; the late tick after the pause is enough to clear what piled up.
    runner.LateTick();
    EXPECT_EQ(entity.Get(), nullptr);
}

TEST_F(MainBootstrapTest, AnEntityCreatedDuringTheLoadIsHandledOnTheFirstTick) {
    runner.Initialize(); // start-up order 0, before the load injects the scene
    FakeBuilding building;
    // The tent goes onto the fake object before the entity is made from its view, so it is there
    // when the entity is created.
    building.Add<OcTradeTent>();
    NewBuilding(building);
    runner.Tick();
    runner.Tick();
    // The second tick must add nothing, or this would read 1, 1. The braces make a list holding
    // the value 1, not a list of one zero.
    EXPECT_EQ(tradeTents.runs, std::vector<size_t>{1});
}

TEST_F(MainBootstrapTest, AFailingContextResetIsLoggedAsItsMessageAndTheResetCompletes) {
    runner.Initialize();
    FakeBuilding building;
    GameEntity *entity = NewBuilding(building);
    ThrowOnDestroy thrower;
    entity->SubscribeDestroy(thrower);

    // Capturing starts just before the reset, so the lines searched below come from there on.
    engine::LogCapture log;
    runner.Reset();
    bool found = false;
    for (const engine::LogLine &line : log.Lines())
        found = found || line.text == "the world refused to empty";
    EXPECT_TRUE(found) << "the message alone, without an owner";
    // The reset goes on past the exception: the resetable still gets its one call, the context is
    // empty and its creation index starts from 0 again.
    EXPECT_EQ(resetable.resets, 1);
    EXPECT_EQ(context.Count(), 0u);
    EXPECT_EQ(context.CreationIndex(), 0);
    EXPECT_TRUE(runner.IsInitialized());
    EXPECT_FALSE(runner.IsPaused());

    // The reactive systems gather again.
    FakeBuilding next;
    next.Add<OcTradeTent>();
    NewBuilding(next);
    runner.Tick();
    EXPECT_EQ(tradeTents.runs, std::vector<size_t>{1});
}

TEST_F(MainBootstrapTest, DisposeEmptiesTheWorldAndRestartsTheCreationIndex) {
    runner.Initialize();
    FakeBuilding a, b;
    a.Add<OcTradeTent>();
    NewBuilding(a);
    NewBuilding(b);
    runner.Dispose();
    EXPECT_EQ(context.Count(), 0u);
    EXPECT_EQ(a.object->destroyCalls, 1) << "linked views destroy their objects";
    EXPECT_EQ(b.object->destroyCalls, 1);
    // Two entities were created before, so without the restart this one would not get index 0.
    EXPECT_EQ(context.CreateEntity()->CreationIndex(), 0);
    // The building with the tent was gathered before Dispose but never handled by a tick, so a
    // leftover would show up as a run here.
    runner.Tick();
    EXPECT_TRUE(tradeTents.runs.empty()) << "gathering stopped and what was gathered is gone";
}

TEST(ContextExtension, BindsOneCleanerReachableAsItsInterfacesAndItself) {
    engine::Time time;
    engine::Scope scope("Level", time);
    GameContext context;
    scope.Bind<GameContext>().FromInstance(&context);
    ContextExtension::BindDestroyedCleanup<GameContext, GameEntity>(scope, GameMatcher::Destroyed());
    ASSERT_TRUE(scope.Build());

    auto systems = scope.ResolveAll<engine::ISystem>();
    ASSERT_EQ(systems.size(), 1u);
    auto &cleaner = scope.Resolve<DestroyedCleaner<GameContext, GameEntity>>();
    // The cast matters: an interface part of an object can sit at another address than the object
    // itself, so the two are compared as the same interface.
    EXPECT_EQ(&scope.Resolve<engine::ICleanupSystem>(), static_cast<engine::ICleanupSystem *>(&cleaner));

    GameEntity *flagged = context.CreateEntity();
    GameEntity *kept = context.CreateEntity();
    flagged->isDestroyed(true);
    // The runner gets the shared contexts, while both entities live in the local one. The cleaner
    // still finds the flagged entity, as it works on the context bound in the scope.
    MainBootstrap runner(Contexts::sharedInstance(), systems, {});
    runner.LateTick();
    EXPECT_FALSE(flagged->IsEnabled());
    EXPECT_TRUE(kept->IsEnabled());
    // The context is declared after the scope and so dies first; disposing here lets the scope
    // wind down while the context still exists.
    scope.Dispose();
}
