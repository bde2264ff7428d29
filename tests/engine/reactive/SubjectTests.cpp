/*
 * Checks that Subject delivers inside OnNext, in subscription order, and what happens when an
 * observer subscribes, disposes, emits, throws or destroys the subject during a delivery. The two
 * ways a stream can stop differ: OnCompleted tells the observers, and later subscribers too, while
 * destroying the subject drops observers silently. Streams without a payload, Unit subjects and
 * ReactiveCommand, come last.
 */
#include "engine/reactive/ReactiveCommand.h"
#include "engine/reactive/Subject.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace engine {
namespace {

TEST(Subject, DeliversToObserversInSubscriptionOrder) {
    Subject<int> subject;
    std::vector<std::string> calls;
    subject.Subscribe([&](int v) { calls.push_back(fmt::format("a{}", v)); });
    subject.Subscribe([&](int v) { calls.push_back(fmt::format("b{}", v)); });
    subject.Subscribe([&](int v) { calls.push_back(fmt::format("c{}", v)); });
    subject.OnNext(1);
    subject.OnNext(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"a1", "b1", "c1", "a2", "b2", "c2"}));
}

TEST(Subject, ObserverAddedDuringDeliveryMissesThatValueOnly) {
    Subject<int> subject;
    std::vector<int> late;
    bool added = false;
    subject.Subscribe([&](int) {
        // Keeps the second value from adding another observer. The one added during value 1 starts
        // with 2.
        if (added)
            return;
        added = true;
        subject.Subscribe([&](int v) { late.push_back(v); });
    });
    subject.OnNext(1);
    subject.OnNext(2);
    EXPECT_EQ(late, std::vector<int>{2});
}

TEST(Subject, ObserverRemovedDuringDeliveryIsNotCalled) {
    Subject<int> subject;
    Subscription second;
    std::vector<int> seen;
    // second is still an empty handle here. It is captured by reference, so the callback sees the
    // handle assigned below and disposes it before its observer's turn comes.
    subject.Subscribe([&](int) { second.Dispose(); });
    second = subject.Subscribe([&](int v) { seen.push_back(v); });
    std::vector<int> third;
    subject.Subscribe([&](int v) { third.push_back(v); });
    subject.OnNext(1);
    subject.OnNext(2);
    EXPECT_TRUE(seen.empty());
    EXPECT_EQ(third, (std::vector<int>{1, 2})) << "removing one observer must not skip the next";
}

TEST(Subject, ObserverMayDisposeItselfWhileRunning) {
    Subject<int> subject;
    auto captured = std::make_shared<std::vector<int>>(); // held only by the callback
    std::weak_ptr<std::vector<int>> watch = captured;
    Subscription self;
    self = subject.Subscribe([&self, captured](int v) {
        self.Dispose();
        captured->push_back(v); // the callback's state must still be alive here
    });
    // Leaves the callback as sole owner, so watch expires exactly when the subject destroys the
    // callback.
    captured.reset();
    subject.OnNext(1);
    subject.OnNext(2);
    EXPECT_FALSE(subject.HasObservers());
    EXPECT_TRUE(watch.expired()) << "a removed observer's callback is released once delivery ends";
}

TEST(Subject, NestedValuesAreDeliveredAtOnce) {
    Subject<int> subject;
    std::vector<std::string> calls;
    subject.Subscribe([&](int v) {
        calls.push_back(fmt::format("a{}", v));
        // The inner OnNext serves a and b with 2 before the outer one goes on to b with 1, hence
        // a1 a2 b2 b1.
        if (v == 1)
            subject.OnNext(2);
    });
    subject.Subscribe([&](int v) { calls.push_back(fmt::format("b{}", v)); });
    subject.OnNext(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"a1", "a2", "b2", "b1"}));
}

TEST(Subject, ObserverExceptionReachesCallerAndLeavesSubjectUsable) {
    Subject<int> subject;
    std::vector<int> seen;
    Subscription removed;
    subject.Subscribe([&](int v) {
        // The removal happens in a delivery that is then cut short by the throw. It must still
        // hold on the next OnNext, where calling the removed observer would fail the test.
        removed.Dispose();
        if (v == 1)
            throw std::runtime_error("boom");
    });
    removed = subject.Subscribe([&](int) { ADD_FAILURE() << "removed observer called"; });
    subject.Subscribe([&](int v) { seen.push_back(v); });
    // The exception stops the delivery before the third observer, so seen never gets 1.
    EXPECT_THROW(subject.OnNext(1), std::runtime_error);
    subject.OnNext(2);
    EXPECT_EQ(seen, std::vector<int>{2});
    // Adding after the exception must not be treated as "during delivery".
    std::vector<int> added;
    subject.Subscribe([&](int v) { added.push_back(v); });
    subject.OnNext(3);
    EXPECT_EQ(added, std::vector<int>{3});
}

TEST(Subject, HandleAndStreamCopiesOutliveTheSubject) {
    std::vector<std::string> calls;
    Subscription handle;
    Observable<int> stream;
    {
        Subject<int> subject;
        // The copy can be used after the block ends, but it does not keep the subject alive.
        stream = subject;
        handle = stream.Subscribe([&](int v) { calls.push_back(fmt::format("value {}", v)); },
                                  [&] { calls.push_back("completed"); });
        subject.OnNext(1);
    }
    // The subject is gone by now, so this must do nothing, and it must not report completion
    // either.
    handle.Dispose();
    auto token = std::make_shared<int>(0);
    std::weak_ptr<int> lateObserver = token;
    // The token moves into the callback, so lateObserver expires only if the callback itself was
    // destroyed instead of being stored somewhere.
    Subscription late = stream.Subscribe([&calls, token = std::move(token)](int) { calls.push_back("late"); });

    EXPECT_EQ(calls, std::vector<std::string>{"value 1"})
        << "the copy delivers while the subject lives; the subject's end completes nobody";
    EXPECT_TRUE(lateObserver.expired()) << "a copy whose subject is gone keeps no observer";
    late.Dispose();
}

TEST(Subject, ObserverMayDestroyTheSubject) {
    auto subject = std::make_unique<Subject<int>>();
    int laterCalls = 0;
    // Destroys the subject while its own OnNext is on the stack. The delivery has to notice this
    // and stop without touching the subject or the second observer.
    subject->Subscribe([&](int) { subject.reset(); });
    subject->Subscribe([&](int) { ++laterCalls; });
    subject->OnNext(1);
    EXPECT_EQ(subject, nullptr);
    EXPECT_EQ(laterCalls, 0) << "observers of a destroyed subject are dropped";
}

TEST(Subject, CompletionEndsTheStream) {
    Subject<int> subject;
    std::vector<std::string> calls;
    subject.Subscribe([&](int v) { calls.push_back(std::to_string(v)); }, [&] { calls.push_back("done"); });
    subject.OnNext(1);
    subject.OnCompleted();
    // Neither this value nor the second OnCompleted gets through, which is why "done" appears
    // once.
    subject.OnNext(2);
    subject.OnCompleted();
    // Subscribing after the end gives the completion at once and keeps no observer.
    subject.Subscribe([&](int) { calls.push_back("late value"); }, [&] { calls.push_back("late done"); });
    EXPECT_EQ(calls, (std::vector<std::string>{"1", "done", "late done"}));
    EXPECT_FALSE(subject.HasObservers());
}

TEST(Subject, UnitStreamsTakeCallbacksWithoutArguments) {
    Subject<Unit> subject;
    int count = 0;
    subject.Subscribe([&] { ++count; });
    // For Unit the argument may be left out; both forms count as one value.
    subject.OnNext();
    subject.OnNext(Unit{});
    EXPECT_EQ(count, 2);
}

TEST(ReactiveCommand, ExecuteNotifiesSubscribers) {
    ReactiveCommand command;
    int count = 0;
    Subscription s = command.Subscribe([&] { ++count; });
    command.Execute();
    command.Execute();
    s.Dispose();
    command.Execute();
    EXPECT_EQ(count, 2);
}

} // namespace
} // namespace engine
