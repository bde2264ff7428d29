/*
 * Checks which callbacks run, how often and in what order, when a lifetime ends and when an
 * event's subscribers change during a call.
 */
#include "engine/scene/Lifetime.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// Counts into a variable of the test, which must outlive this object.
class CountingDisposable : public IDisposable {
public:
    explicit CountingDisposable(int &count) : _count(count) {}
    void Dispose() override { ++_count; }

private:
    int &_count;
};

TEST(Lifetime, EndsOnceInRegistrationOrder) {
    std::vector<int> order;
    int disposed = 0;
    LifetimeToken token;
    EXPECT_FALSE(token.IsAlive()) << "a default token belongs to nothing";
    {
        Lifetime lifetime;
        token = lifetime.Token();
        token.OnEnd([&] { order.push_back(1); });
        auto cancelled = token.OnEnd([&] { order.push_back(99); });
        token.OnEnd([&] { order.push_back(2); });
        token.Add(std::make_shared<CountingDisposable>(disposed));
        token.Cancel(cancelled);
        EXPECT_TRUE(token.IsAlive());
        lifetime.End();
        // Neither this second call nor the destructor after it may run the callbacks again.
        lifetime.End();
    }
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    EXPECT_EQ(disposed, 1);
    EXPECT_FALSE(token.IsAlive()) << "the token outlives its lifetime safely";
    token.Add(std::make_shared<CountingDisposable>(disposed));
    EXPECT_EQ(disposed, 2) << "added after the end: disposed at once";
}

TEST(SceneEvent, SubscribersChangedDuringACall) {
    SceneEvent<int> event;
    std::vector<std::string> calls;
    // Captured by reference, so the first subscriber sees the id that is assigned later.
    SceneEvent<int>::Id second = 0;
    event.Subscribe([&](int v) {
        calls.push_back("first " + std::to_string(v));
        event.Unsubscribe(second);
        event.Subscribe([&](int w) { calls.push_back("late " + std::to_string(w)); });
    });
    second = event.Subscribe([&](int v) { calls.push_back("second " + std::to_string(v)); });
    // The first subscriber removes the second before its turn and adds a late one, which waits for
    // the next call. Invoke(2) therefore gives "first 2" and "late 2", and the late one added then
    // stays silent.
    event.Invoke(1);
    event.Invoke(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"first 1", "first 2", "late 2"}));
}

} // namespace
