/*
 * Checks when a scope runs the hooks of its objects, at start-up, in a kernel frame and at
 * disposal, and what still runs after a scope has ended or failed to build. Tracker objects write
 * lines to a shared Journal, so a test binds them, builds the scope, runs a frame or disposes, and
 * compares the lines. A ScopeTicker joins the application scope to the kernel, and child scopes
 * are reached through their parent.
 */
#include "engine/di/Scope.h"
#include "engine/di/ScopeTicker.h"

#include "TestServices.h"
#include "engine/kernel/Event.h"
#include "engine/kernel/Kernel.h"
#include "engine/kernel/Log.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace engine {
namespace {

using test::Journal;
using test::Tracker;

// Returns the binding, so a caller can chain WithOrder, Lazy or Transient. The name goes in as a
// constructor argument and marks this Tracker's journal lines.
Binding<Tracker> Track(Scope &scope, const char *name) {
    return scope.Bind<Tracker>().WithDeps<Journal, std::string>().WithArgs(std::string(name));
}

// Lines of the journal that start with `prefix`.
std::vector<std::string> Only(const Journal &journal, const std::string &prefix) {
    std::vector<std::string> lines;
    for (const std::string &line : journal.lines) {
        // With a start position of 0, rfind can match only at the beginning, so this is a prefix
        // test that does not scan the line.
        if (line.rfind(prefix, 0) == 0)
            lines.push_back(line);
    }
    return lines;
}

struct StartupEntry {
    const char *name;
    int order;
    bool isLazy;
};

struct StartupRow {
    const char *name;
    std::vector<StartupEntry> registrations;
    std::vector<std::string> expected; // make and init lines

    // gtest prints this name for a failing row instead of the bytes of the struct.
    friend void PrintTo(const StartupRow &row, std::ostream *out) { *out << row.name; }
};

class ScopeStartup : public ::testing::TestWithParam<StartupRow> {};

TEST_P(ScopeStartup, RunsStartupHooksSortedStablyByOrder) {
    Time time;
    Journal journal;
    Scope scope("App", time);
    scope.Bind<Journal>().FromInstance(&journal);
    for (const StartupEntry &entry : GetParam().registrations) {
        auto binding = Track(scope, entry.name).WithOrder(entry.order);
        if (entry.isLazy)
            binding.Lazy();
    }
    ASSERT_TRUE(scope.Build());
    std::vector<std::string> lines = journal.lines;
    EXPECT_EQ(lines, GetParam().expected);
}

// Each row lists the eager makes in registration order, then start-up sorted by order. In the
// first row both -100 entries start ahead of the zeros, LocalizationSetter leading because it was
// registered before LocalizationProvider. Being lazy, it is made only when its turn comes, after
// the three eager makes. In StableWithinEachOrder the orders 5, -5, 5, -5, 0 give B, D, E, A, C.
INSTANTIATE_TEST_SUITE_P(
    Table, ScopeStartup,
    ::testing::Values(
        StartupRow{"NegativeBeforeEarlierRegistrations",
                   {{"ApplicationState", 0, false},
                    {"LocalizationSetter", -100, true},
                    {"LocalizationProvider", -100, false},
                    {"SceneController", 0, false}},
                   {"make ApplicationState", "make LocalizationProvider", "make SceneController",
                    "make LocalizationSetter", "init LocalizationSetter", "init LocalizationProvider",
                    "init ApplicationState", "init SceneController"}},
        StartupRow{"ThousandLast",
                   {{"Timer", 0, false}, {"DataLoad", 1000, false}, {"GameData", 0, false}, {"Pool", 0, false}},
                   {"make Timer", "make DataLoad", "make GameData", "make Pool", "init Timer", "init GameData",
                    "init Pool", "init DataLoad"}},
        StartupRow{
            "StableWithinEachOrder",
            {{"A", 5, false}, {"B", -5, false}, {"C", 5, false}, {"D", -5, false}, {"E", 0, false}},
            {"make A", "make B", "make C", "make D", "make E", "init B", "init D", "init E", "init A", "init C"}},
        StartupRow{"LazyIsMadeAtItsTurn",
                   {{"First", 0, false}, {"Late", 10, true}, {"Last", 20, false}},
                   {"make First", "make Last", "init First", "make Late", "init Late", "init Last"}}),
    [](const ::testing::TestParamInfo<StartupRow> &info) { return std::string(info.param.name); });

// An application scope and a level scope run by the kernel on a fixed step.
class ScopeFrames : public ::testing::Test {
protected:
    // The root scheduler comes from the kernel, so kernel must be declared before app. The manual
    // clock and the 0.02 step keep a frame independent of real time.
    ScopeFrames()
        : kernel(std::make_unique<FixedStepTimeSource>(0.02), std::make_unique<ManualUtcClock>()),
          app("ProjectContext", kernel.RootScheduler()) {
        app.Bind<Journal>().FromInstance(&journal);
    }

    Journal journal;
    Kernel kernel;
    Scope app;
};

TEST_F(ScopeFrames, HooksRunInRegistrationOrderParentFirstAfterTheSchedulers) {
    Track(app, "A");
    Track(app, "B").Lazy();
    ASSERT_TRUE(app.Build());
    // Made before the child exists and given only app; the child's hooks still run through it.
    ScopeTicker ticker(kernel, app);
    auto level = app.CreateChild("Level");
    Track(*level, "C");
    Track(*level, "D");
    ASSERT_TRUE(level->Build());
    app.GetScheduler().EveryUpdate([&] { journal.Add("call app"); });
    level->GetScheduler().EveryUpdate([&] { journal.Add("call level"); });
    level->GetScheduler().EveryLateUpdate([&] { journal.Add("call late level"); });
    journal.lines.clear();

    kernel.RunFrame();

    // Each phase goes through the parent before the child. Scheduled calls run ahead of the hooks
    // of the same phase, and lazy B keeps its registered place, since start-up has already made
    // it.
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"fixed A", "fixed B", "fixed C", "fixed D", "call app",
                                                       "call level", "tick A", "tick B", "tick C", "tick D",
                                                       "call late level", "late A", "late B", "late C", "late D"}));
}

TEST_F(ScopeFrames, DisposalGoesChildrenFirstThenHooksInOrderThenFreesNewestFirst) {
    Track(app, "A");
    Track(app, "B");
    ASSERT_TRUE(app.Build());
    auto level = app.CreateChild("Level");
    Track(*level, "C").Lazy();
    Track(*level, "D");
    auto other = app.CreateChild("Other");
    Track(*other, "E");
    ASSERT_TRUE(level->Build());
    ASSERT_TRUE(other->Build());
    journal.lines.clear();

    app.Dispose();

    // Other was created after Level and ends first. Within a scope the Dispose hooks finish before
    // anything is freed, so a hook may still use its neighbours.
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"dispose E", "free E", "dispose C", "dispose D", "free C",
                                                       "free D", "dispose A", "dispose B", "free B", "free A"}))
        << "C was made after D (lazy, at start-up), so it goes first";
    EXPECT_TRUE(level->IsDisposed());
}

// Lives in the level and listens to an application-scope event until disposed.
struct AppEvents {
    Event<int> onChange;
};
class LevelListener : public IInitializable, public ITickable, public IDisposable {
public:
    LevelListener(AppEvents &events, Journal &journal) : _events(events), _journal(journal) {}
    void Initialize() override {
        // The handler captures this, so the subscription must end before the listener is freed.
        // Dispose below sees to that, as the event belongs to the longer-lived application scope.
        _subscription = _events.onChange.Subscribe([this](int v) { _journal.Add("heard " + std::to_string(v)); });
    }
    void Tick() override { _journal.Add("tick level"); }
    void Dispose() override { _subscription.Dispose(); }

private:
    AppEvents &_events;
    Journal &_journal;
    EventSubscription _subscription;
};
struct AppTicker : ITickable {
    explicit AppTicker(Journal &journal) : journal(journal) {}
    void Tick() override { journal.Add("tick app"); }
    Journal &journal;
};

TEST_F(ScopeFrames, DisposedChildStopsItsHooksCallsAndSubscriptionsWhileTheParentGoesOn) {
    app.Bind<AppEvents>().AsSelf();
    app.Bind<AppTicker>().WithDeps<Journal>();
    ASSERT_TRUE(app.Build());
    ScopeTicker ticker(kernel, app);
    AppEvents &events = app.Resolve<AppEvents>();
    auto level = app.CreateChild("Level");
    level->Bind<LevelListener>().WithDeps<AppEvents, Journal>();
    ASSERT_TRUE(level->Build());
    // The period is shorter than the 0.02 frame step, so one frame makes the call due; the
    // expected lines show it running once, not twice.
    level->GetScheduler().Interval(0.01, TimeKind::Unscaled, [&] { journal.Add("call level"); });
    // Scheduled after the level's call but expected before it: the order comes from the scopes,
    // not from the time of scheduling.
    app.GetScheduler().EveryUpdate([&] { journal.Add("call app"); });

    kernel.RunFrame();
    events.onChange.Raise(1);
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"call app", "call level", "tick app", "tick level", "heard 1"}));

    journal.lines.clear();
    level->Dispose();
    kernel.RunFrame();
    events.onChange.Raise(2);
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"call app", "tick app"}));
    // Silence alone could come from a handler that is kept but skipped; the count shows it is
    // gone.
    EXPECT_EQ(events.onChange.SubscriberCount(), 0u);
}

// Which scope of a built tree is disposed with calls still scheduled on it.
struct DisposalRow {
    const char *name;
    bool isLevel; // else the application scope, whose scheduler is the kernel's

    friend void PrintTo(const DisposalRow &row, std::ostream *out) { *out << row.name; }
};

class ScopeDisposal : public ScopeFrames, public ::testing::WithParamInterface<DisposalRow> {};

TEST_P(ScopeDisposal, CallsScheduledOnADisposedScopeNeverRun) {
    ASSERT_TRUE(app.Build());
    ScopeTicker ticker(kernel, app);
    auto level = app.CreateChild("Level");
    ASSERT_TRUE(level->Build());
    Scope &scope = GetParam().isLevel ? *level : app;
    // This reference is used after Dispose. It stays valid because the kernel owns one scheduler
    // and level keeps the other Scope object until the test ends.
    Scheduler &scheduler = scope.Resolve<Scheduler>();
    scheduler.NextFrame([&] { journal.Add("next frame"); });
    scheduler.EveryLateUpdate([&] { journal.Add("every late update"); });

    scope.Dispose();
    kernel.RunFrame();

    EXPECT_EQ(journal.lines, std::vector<std::string>{});
    EXPECT_EQ(scheduler.ActiveCount(), 0u) << "a disposed scope keeps no call alive";
}

INSTANTIATE_TEST_SUITE_P(Scopes, ScopeDisposal,
                         ::testing::Values(DisposalRow{"Application", false}, DisposalRow{"Level", true}),
                         [](const ::testing::TestParamInfo<DisposalRow> &info) {
                             return std::string(info.param.name);
                         });

// Schedules on whatever scheduler its scope hands it.
struct Poller {
    explicit Poller(Scheduler &scheduler) : scheduler(scheduler) {}
    Scheduler &scheduler;
};

// Both Pollers ask for the same type; the scope that makes each one decides the answer. The
// application scope shares the kernel's scheduler, while the child has one of its own.
TEST_F(ScopeFrames, EachScopeHandsOutItsOwnScheduler) {
    app.Bind<Poller>().WithDeps<Scheduler>().WithId("app");
    ASSERT_TRUE(app.Build());
    auto level = app.CreateChild("Level");
    level->Bind<Poller>().WithDeps<Scheduler>();
    ASSERT_TRUE(level->Build());

    EXPECT_EQ(&app.Resolve<Poller>("app").scheduler, &kernel.RootScheduler());
    EXPECT_EQ(&level->Resolve<Poller>().scheduler, &level->GetScheduler());
    EXPECT_NE(&level->GetScheduler(), &kernel.RootScheduler());
}

struct IMissing {
    virtual ~IMissing() = default;
};
struct NeedsMissing {
    explicit NeedsMissing(IMissing &) {}
};

TEST_F(ScopeFrames, ChildWhoseBuildFailedRunsNoHooksOrCalls) {
    ASSERT_TRUE(app.Build());
    ScopeTicker ticker(kernel, app);
    auto level = app.CreateChild("Level");
    Track(*level, "Made");
    level->Bind<NeedsMissing>().WithDeps<IMissing>();
    // Scheduling works before Build, so this call is already waiting when the build fails and has
    // to be held back.
    level->GetScheduler().EveryUpdate([&] { journal.Add("call level"); });
    LogCapture capture;
    ASSERT_FALSE(level->Build());

    kernel.RunFrame();

    EXPECT_EQ(journal.lines, std::vector<std::string>{"make Made"});
}

// Ends its own scope from a hook, as a level reload does.
class SelfDestroyer : public ITickable {
public:
    // Constructor dependencies arrive as lvalue references, so the pointer argument comes as a
    // reference to a pointer; the pointer itself is copied.
    SelfDestroyer(std::unique_ptr<Scope> *&slot, Journal &journal) : _slot(slot), _journal(journal) {}
    void Tick() override {
        _journal.Add("tick destroyer");
        // Destroys the scope that owns this object, so it must stay the last statement: no member
        // may be touched afterwards.
        _slot->reset();
    }

private:
    std::unique_ptr<Scope> *_slot;
    Journal &_journal;
};

TEST_F(ScopeFrames, ScopeDestroyedByItsOwnHookStopsSafely) {
    Track(app, "A");
    ASSERT_TRUE(app.Build());
    ScopeTicker ticker(kernel, app);
    auto level = app.CreateChild("Level");
    std::unique_ptr<Scope> *slot = &level;
    level->Bind<SelfDestroyer>().WithDeps<std::unique_ptr<Scope> *, Journal>().WithArgs(slot);
    // Registered behind the destroyer, so its tick would follow in the same frame; the expected
    // lines show that it is skipped.
    Track(*level, "After");
    auto sibling = app.CreateChild("Sibling");
    Track(*sibling, "Sibling");
    ASSERT_TRUE(level->Build());
    ASSERT_TRUE(sibling->Build());
    journal.lines.clear();

    kernel.RunFrame();

    EXPECT_EQ(level, nullptr);
    EXPECT_EQ(Only(journal, "tick"), (std::vector<std::string>{"tick A", "tick destroyer", "tick Sibling"}));
    EXPECT_EQ(Only(journal, "late"), (std::vector<std::string>{"late A", "late Sibling"}));
}

class Thrower : public IInitializable, public ITickable, public IDisposable {
public:
    void Initialize() override { throw std::runtime_error("start failed"); }
    void Tick() override { throw std::runtime_error("tick failed"); }
    void Dispose() override { throw std::runtime_error("dispose failed"); }
};

TEST_F(ScopeFrames, ExceptionEscapingAHookIsLoggedWithItsOwnerAndOthersGoOn) {
    LogCapture capture;
    // Bound ahead of A, so each throw happens before A's turn in that phase.
    app.Bind<Thrower>();
    Track(app, "A");
    // A throwing Initialize does not fail the build, and the object keeps receiving later hooks,
    // as the logged Tick and Dispose show.
    ASSERT_TRUE(app.Build());
    ScopeTicker ticker(kernel, app);
    kernel.RunFrame();
    app.Dispose();

    EXPECT_TRUE(capture.Contains("[Thrower] Initialize threw: start failed"));
    EXPECT_TRUE(capture.Contains("[Thrower] Tick threw: tick failed"));
    EXPECT_TRUE(capture.Contains("[Thrower] Dispose threw: dispose failed"));
    EXPECT_EQ(Only(journal, "init"), std::vector<std::string>{"init A"});
    EXPECT_EQ(Only(journal, "tick"), std::vector<std::string>{"tick A"});
    EXPECT_EQ(Only(journal, "free"), std::vector<std::string>{"free A"});
}

struct Given : IDisposable {
    void Dispose() override { ++disposals; }
    int disposals = 0;
};

TEST_F(ScopeFrames, GivenInstanceGetsItsHooksButIsNeverFreed) {
    auto given = std::make_unique<Given>();
    app.Bind<Given>().FromInstance(given.get());
    ASSERT_TRUE(app.Build());
    app.Dispose();
    app.Dispose();
    EXPECT_EQ(given->disposals, 1); // ASan would report a free of a pointer it does not own
}

TEST_F(ScopeFrames, TransientsAreFreedWithTheirScope) {
    Track(app, "Mission").Transient();
    ASSERT_TRUE(app.Build());
    // Each request makes a new Tracker that the scope keeps and frees later, so the discarded
    // references need no clean-up here.
    app.Resolve<Tracker>();
    app.Resolve<Tracker>();
    app.Dispose();
    EXPECT_EQ(Only(journal, "free"), (std::vector<std::string>{"free Mission", "free Mission"}));
    EXPECT_EQ(Only(journal, "init").size(), 2u) << "a transient made after start-up starts at once";
}

} // namespace
} // namespace engine
