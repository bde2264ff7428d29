/*
 * Checks who hears a fired signal, in what order and until when. The fixture's bus declares Ping
 * and Pong; tests subscribe lambdas that append to one shared list of strings, then compare that
 * list with the expected order. Several tests build a second bus on top of the fixture's one: it
 * reaches signals declared there, and its subscriptions end with it. Tests that expect an error
 * message create their log capture before the call that logs it.
 */
#include "engine/signals/SignalBus.h"

#include "engine/kernel/Log.h"
#include "engine/reactive/CompositeDisposable.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace engine {
namespace {

// kName is the text the bus uses for the type in its log lines and in Declarations().
struct Ping {
    static constexpr const char *kName = "Ping";
    int Value = 0;
};

struct Pong {
    static constexpr const char *kName = "Pong";
    std::string Text;
};

// Not declared by the fixture, so the application bus does not know it unless a test declares it
// there.
struct LevelOnly {
    static constexpr const char *kName = "LevelOnly";
};

class SignalBusTest : public testing::Test {
protected:
    SignalBusTest() {
        app.Declare<Ping>();
        app.Declare<Pong>();
    }

    SignalBus app;
    std::vector<std::string> calls;
};

TEST_F(SignalBusTest, DeliversInSubscriptionOrderWithNestedFiresAtOnce) {
    // The returned handle is dropped at once, yet the observer still hears both fires: letting go
    // of a handle does not unsubscribe.
    app.GetStream<Ping>().Subscribe([&](const Ping &p) {
        calls.push_back(fmt::format("a{}", p.Value));
        // The nested Pong is delivered before Fire returns, so "pong x" lands between "a1" and
        // "b1". A queued fire would put it after "b1".
        if (p.Value == 1)
            app.Fire(Pong{"x"});
    });
    app.GetStream<Pong>().Subscribe([&](const Pong &p) { calls.push_back("pong " + p.Text); });
    app.GetStream<Ping>().Subscribe([&](const Ping &p) { calls.push_back(fmt::format("b{}", p.Value)); });
    app.Fire(Ping{1});
    app.Fire<Ping>(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"a1", "pong x", "b1", "a2", "b2"}));
}

TEST_F(SignalBusTest, FireWithoutObserversIsHarmless) {
    LogCapture log;
    app.Fire(Ping{1});
    Subscription s = app.GetStream<Ping>().Subscribe([&](const Ping &) { calls.push_back("ping"); });
    s.Dispose();
    app.Fire(Ping{2});
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
}

TEST_F(SignalBusTest, ObserverExceptionReachesTheFirer) {
    app.GetStream<Ping>().Subscribe([&](const Ping &p) {
        if (p.Value == 1)
            throw std::runtime_error("observer failed");
    });
    // Subscribed second, so the exception from the first observer cuts off delivery of 1 before it
    // gets here. Only 2 is recorded.
    app.GetStream<Ping>().Subscribe([&](const Ping &p) { calls.push_back(std::to_string(p.Value)); });
    EXPECT_THROW(app.Fire(Ping{1}), std::runtime_error);
    app.Fire(Ping{2});
    EXPECT_EQ(calls, std::vector<std::string>{"2"}) << "the bus keeps working after an observer threw";
}

TEST_F(SignalBusTest, UndeclaredTypeLogsAndDeliversNothing) {
    LogCapture log;
    SignalBus level(app);
    level.Declare<LevelOnly>();
    // A child's declaration is not visible from its parent. The subscription is logged as an error
    // and stays silent.
    app.GetStream<LevelOnly>().Subscribe([&] { calls.push_back("app heard a level signal"); });
    app.Fire(LevelOnly{});
    EXPECT_TRUE(log.Contains("[SignalBus] LevelOnly was fired but is not declared"));
    EXPECT_TRUE(log.Contains("[SignalBus] LevelOnly was observed but is not declared"));
    EXPECT_TRUE(calls.empty());
}

TEST_F(SignalBusTest, ChildReachesTheParentsSignalsBothWays) {
    SignalBus level(app);
    level.Declare<LevelOnly>();
    app.GetStream<Ping>().Subscribe([&](const Ping &p) { calls.push_back(fmt::format("app {}", p.Value)); });
    // Level has no Ping of its own, so this joins the same observer list as the application's.
    // That is why the order is the same whichever bus fires.
    level.GetStream<Ping>().Subscribe([&](const Ping &p) { calls.push_back(fmt::format("level {}", p.Value)); });
    level.Fire(Ping{1});
    app.Fire(Ping{2});
    EXPECT_EQ(calls, (std::vector<std::string>{"app 1", "level 1", "app 2", "level 2"}));
}

// A level observer of an application signal must stop hearing it when the
// level scope ends, whether the bus is disposed or destroyed.
TEST_F(SignalBusTest, LevelObserverOfAppSignalHearsNothingAfterItsScopeEnds) {
    for (bool destroy : {false, true}) {
        SCOPED_TRACE(destroy ? "destroyed" : "disposed");
        calls.clear();
        auto level = std::make_unique<SignalBus>(app);
        level->GetStream<Ping>().Subscribe([&](const Ping &) { calls.push_back("level"); });
        // Gone before the fire, so the list stays empty only if the ended level's observer is
        // silent too.
        app.GetStream<Ping>().Subscribe([&](const Ping &) { calls.push_back("app"); }).Dispose();
        if (destroy) {
            level.reset();
        } else {
            level->Dispose();
        }
        app.Fire(Ping{1});
        EXPECT_TRUE(calls.empty());
    }
}

TEST_F(SignalBusTest, DisposedBusRefusesNewSubscriptionsButStillForwardsFires) {
    SignalBus level(app);
    app.GetStream<Ping>().Subscribe([&](const Ping &) { calls.push_back("app"); });
    // Taken while the bus is alive, which shows that the refusal happens at Subscribe and not at
    // GetStream.
    Observable<Ping> stream = level.GetStream<Ping>();
    level.Dispose();
    stream.Subscribe([&](const Ping &) { calls.push_back("late level"); });
    level.Fire(Ping{1}); // e.g. a save request from a later dispose hook
    EXPECT_EQ(calls, std::vector<std::string>{"app"});
}

// Subscribe and drop many short-lived subscriptions so the tracked list is
// pruned; the long-lived one, whose handle was dropped, must still be dropped
// with the scope.
TEST_F(SignalBusTest, PruningKeepsLiveSubscriptionsTracked) {
    SignalBus level(app);
    level.GetStream<Ping>().Subscribe([&](const Ping &) { calls.push_back("kept"); });
    for (int i = 0; i < 100; ++i)
        level.GetStream<Ping>().Subscribe([](const Ping &) {}).Dispose();
    app.Fire(Ping{1});
    level.Dispose();
    app.Fire(Ping{2});
    // A second "kept" would mean that pruning had lost the long-lived subscription and Dispose had
    // missed it.
    EXPECT_EQ(calls, std::vector<std::string>{"kept"});
}

TEST_F(SignalBusTest, DuplicateDeclarationIsRefusedAndDeliveryStaysSingle) {
    LogCapture log;
    SignalBus level(app);
    app.Declare<Ping>();
    // Refused because the parent already declares Ping. With a separate Ping here, level.Fire
    // would no longer reach the "app" observer.
    level.Declare<Ping>();
    app.GetStream<Ping>().Subscribe([&](const Ping &) { calls.push_back("app"); });
    level.GetStream<Ping>().Subscribe([&](const Ping &) { calls.push_back("level"); });
    level.Fire(Ping{1});
    EXPECT_EQ(calls, (std::vector<std::string>{"app", "level"}));
    EXPECT_EQ(log.Count(LogLevel::Error), 2u);
    EXPECT_TRUE(log.Contains("[SignalBus] Ping is already declared"));
    EXPECT_EQ(app.Declarations(), (std::vector<std::string>{"Ping", "Pong"}));
    EXPECT_TRUE(level.Declarations().empty());
}

TEST_F(SignalBusTest, StreamAndHandleOutlivingTheBusAreHarmless) {
    Observable<Ping> stream;
    Subscription handle;
    {
        SignalBus level(app);
        level.Declare<LevelOnly>();
        stream = level.GetStream<Ping>();
        handle = level.GetStream<LevelOnly>().Subscribe([] {});
    }
    handle.Dispose();
    // Ping's owner, the application bus, is still alive; the subscription is refused because the
    // level the stream came from has ended.
    stream.Subscribe([&](const Ping &) { calls.push_back("orphan"); });
    app.Fire(Ping{1});
    EXPECT_TRUE(calls.empty());
}

TEST_F(SignalBusTest, StreamsComposeWithOperatorsAndBags) {
    CompositeDisposable bag;
    app.GetStream<Ping>()
        .Where([](const Ping &p) { return p.Value > 1; })
        .Subscribe([&](const Ping &p) { calls.push_back(std::to_string(p.Value)); })
        .AddTo(bag);
    app.Fire(Ping{1});
    app.Fire(Ping{2});
    bag.Dispose();
    // 3 would pass the filter, so only the disposed bag keeps it out of the list.
    app.Fire(Ping{3});
    EXPECT_EQ(calls, std::vector<std::string>{"2"});
}

} // namespace
} // namespace engine
