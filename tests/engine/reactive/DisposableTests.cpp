/*
 * Checks when a subscription's cancel action runs: by hand through either copy of a handle, when a
 * CompositeDisposable is disposed, cleared or destroyed, and when the Lifetime owned by an object
 * ends. The cases count runs of an action or ask a Subject whether it still has observers. A
 * container that has already ended disposes a newcomer at once, while a cleared one goes on
 * collecting.
 */
#include "engine/kernel/Lifetime.h"
#include "engine/reactive/CompositeDisposable.h"
#include "engine/reactive/Subject.h"
#include "engine/reactive/Subscription.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace engine {
namespace {

TEST(Subscription, ActionRunsOnceWhicheverCopyIsDisposed) {
    int runs = 0;
    Subscription a = Subscription::FromAction([&] { ++runs; });
    // Both handles share one disposed state, so three Dispose calls through two copies still give
    // one run.
    Subscription b = a;
    b.Dispose();
    a.Dispose();
    b.Dispose();
    EXPECT_EQ(runs, 1);
}

TEST(CompositeDisposable, DisposesItemsInOrderAndLateAdditionsAtOnce) {
    std::vector<std::string> disposed;
    CompositeDisposable bag;
    bag.Add(Subscription::FromAction([&] { disposed.push_back("a"); }));
    Subscription::FromAction([&] { disposed.push_back("b"); }).AddTo(bag);
    bag.Dispose();
    EXPECT_EQ(disposed, (std::vector<std::string>{"a", "b"}));
    // The bag has ended, so the action runs inside AddTo and nothing is stored; Count stays 0.
    Subscription::FromAction([&] { disposed.push_back("late"); }).AddTo(bag);
    EXPECT_EQ(disposed, (std::vector<std::string>{"a", "b", "late"}));
    EXPECT_EQ(bag.Count(), 0u);
}

TEST(CompositeDisposable, LateSubscriptionNeverReceives) {
    Subject<int> subject;
    CompositeDisposable bag;
    bag.Dispose();
    int calls = 0;
    subject.Subscribe([&](int) { ++calls; }).AddTo(bag);
    subject.OnNext(1);
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(subject.HasObservers());
}

TEST(CompositeDisposable, ClearDisposesButKeepsTheBagUsable) {
    int disposed = 0;
    CompositeDisposable bag;
    bag.Add(Subscription::FromAction([&] { ++disposed; }));
    bag.Clear();
    bag.Add(Subscription::FromAction([&] { ++disposed; }));
    EXPECT_EQ(disposed, 1);
    EXPECT_EQ(bag.Count(), 1u);
    EXPECT_FALSE(bag.IsDisposed());
}

TEST(CompositeDisposable, ItemAddedWhileTheBagIsDisposedIsDisposedToo) {
    int disposed = 0;
    CompositeDisposable bag;
    bag.Add(Subscription::FromAction([&] {
        ++disposed;
        // The outer action has made the count 1 by now. Clear must also dispose this newcomer,
        // which gives 2 and an empty bag.
        bag.Add(Subscription::FromAction([&] { ++disposed; }));
    }));
    bag.Clear(); // the inner addition arrives while clearing, into a live bag
    EXPECT_EQ(disposed, 2);
    EXPECT_EQ(bag.Count(), 0u);
}

TEST(CompositeDisposable, DestructionDisposesTheContents) {
    Subject<int> subject;
    {
        CompositeDisposable bag;
        subject.Subscribe([](int) {}).AddTo(bag);
        EXPECT_TRUE(subject.HasObservers());
    }
    EXPECT_FALSE(subject.HasObservers());
}

// An object whose callbacks touch its own members: if a subscription outlived
// it, the sanitizer build would report a use after free.
struct Listener {
    explicit Listener(Subject<int> &source) {
        source.Subscribe([this](int v) { seen.push_back(v); }).AddTo(lifetime.Token());
    }
    std::vector<int> seen;
    // Members are destroyed in reverse order, so being declared last ends the subscription before
    // seen is gone.
    Lifetime lifetime;
};

TEST(LifetimeToken, SubscriptionsEndWithTheOwner) {
    Subject<int> source;
    auto listener = std::make_unique<Listener>(source);
    source.OnNext(1);
    EXPECT_EQ(listener->seen, std::vector<int>{1});
    listener.reset();
    source.OnNext(2);
    EXPECT_FALSE(source.HasObservers());
}

TEST(LifetimeToken, EndedEarlyDisposesLaterTiesAtOnce) {
    Subject<int> source;
    Lifetime lifetime;
    lifetime.End();
    int calls = 0;
    // The subscription is made first and cut off inside AddTo, before the source can emit 1.
    source.Subscribe([&](int) { ++calls; }).AddTo(lifetime.Token());
    source.OnNext(1);
    EXPECT_FALSE(lifetime.IsAlive());
    EXPECT_EQ(calls, 0);
}

} // namespace
} // namespace engine
