/*
 * Checks that Systems runs the initialize, execute and cleanup phases in the order of adding and
 * passes calls on to nested Systems, and that a reactive system works only on what was gathered
 * and passes its filter. The order test writes call names to a shared Journal. HealthAdded instead
 * keeps the values of each run: its collector gathers, the public Execute applies Filter, and the
 * protected Execute reads the Health values.
 */
#include "TestWorld.h"

#include "engine/ecs/ReactiveSystem.h"
#include "engine/ecs/Systems.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace ecs_test;
using engine::Matcher;

namespace {

class Journal {
public:
    std::vector<std::string> lines;
};

class AllPhases : public engine::IInitializeSystem, public engine::IExecuteSystem, public engine::ICleanupSystem {
public:
    AllPhases(Journal &journal, std::string name) : _journal(journal), _name(std::move(name)) {}
    void Initialize() override { _journal.lines.push_back(_name + ".init"); }
    void Execute() override { _journal.lines.push_back(_name + ".execute"); }
    void Cleanup() override { _journal.lines.push_back(_name + ".cleanup"); }

private:
    // Held by reference, so the journal must outlive the system; the test declares it first.
    Journal &_journal;
    std::string _name;
};

class CleanupOnly : public engine::ICleanupSystem {
public:
    CleanupOnly(Journal &journal) : _journal(journal) {}
    void Cleanup() override { _journal.lines.push_back("cleanup-only"); }

private:
    Journal &_journal;
};

// Handles entities that gained Health and still have it.
class HealthAdded : public engine::ReactiveSystem<TestEntity> {
public:
    explicit HealthAdded(TestContext &context)
        : ReactiveSystem(context.CreateCollector({Matcher::AllOf({kHealth}).Added()})) {}
    using ReactiveSystem::Execute;
    // One inner list per call of the protected Execute, so a missing list means that it was not
    // called.
    std::vector<std::vector<int>> runs;

protected:
    // A gathered entity may have lost Health since, and GetComponent below throws for a missing
    // component.
    bool Filter(TestEntity &entity) override { return entity.HasComponent(kHealth); }
    void Execute(std::vector<TestEntity *> &entities) override {
        std::vector<int> run;
        for (TestEntity *e : entities)
            run.push_back(static_cast<Health &>(e->GetComponent(kHealth)).value);
        runs.push_back(run);
    }
};

} // namespace

TEST(Systems, RunsEachKindInTheOrderAdded) {
    Journal journal;
    AllPhases a(journal, "a");
    CleanupOnly c(journal);
    engine::Systems nested;
    nested.Add(std::make_shared<AllPhases>(journal, "nested"));
    AllPhases b(journal, "b");
    engine::Systems systems;
    // The nested Systems keeps its place between its neighbours in each phase, and the
    // cleanup-only system shows up just once in the expected list.
    systems.Add(a).Add(c).Add(nested).Add(b);

    systems.Initialize();
    systems.Execute();
    systems.Cleanup();
    const std::vector<std::string> expected{
        "a.init",    "nested.init", "b.init",       "a.execute",      "nested.execute",
        "b.execute", "a.cleanup",   "cleanup-only", "nested.cleanup", "b.cleanup",
    };
    EXPECT_EQ(journal.lines, expected);
}

TEST(ReactiveSystem, RunsOverWhatPassedTheFilterAndForgetsIt) {
    TestContext context;
    HealthAdded system(context);
    TestEntity *kept = context.CreateEntity();
    kept->AddHealth(1);
    TestEntity *lost = context.CreateEntity();
    lost->AddHealth(2);
    lost->RemoveComponent(kHealth); // filtered out
    TestEntity *gone = context.CreateEntity();
    gone->AddHealth(3);
    gone->Destroy(); // reads as none

    // The first call hands over the kept entity alone. The second finds nothing gathered and does
    // not reach the protected Execute, so there is still one run.
    system.Execute();
    system.Execute();
    ASSERT_EQ(system.runs.size(), 1u);
    EXPECT_EQ(system.runs[0], std::vector<int>{1});
}

TEST(Systems, DeactivatesClearsAndReactivatesNestedReactiveSystems) {
    TestContext context;
    auto reactive = std::make_shared<HealthAdded>(context);
    engine::Systems inner;
    inner.Add(reactive);
    engine::Systems outer;
    outer.Add(inner);

    context.CreateEntity()->AddHealth(1);
    // Reaches the reactive system two levels down and also drops the entity with value 1, which
    // was already gathered; only 3 is left for the run.
    outer.DeactivateReactiveSystems();
    context.CreateEntity()->AddHealth(2); // not gathered while inactive
    outer.ActivateReactiveSystems();
    context.CreateEntity()->AddHealth(3);
    outer.Execute();
    ASSERT_EQ(reactive->runs.size(), 1u);
    EXPECT_EQ(reactive->runs[0], std::vector<int>{3});

    context.CreateEntity()->AddHealth(4);
    // Clearing forgets the entity with value 4 but leaves the system active, so the next Execute
    // has nothing to hand over.
    outer.ClearReactiveSystems();
    outer.Execute();
    EXPECT_EQ(reactive->runs.size(), 1u);
}
