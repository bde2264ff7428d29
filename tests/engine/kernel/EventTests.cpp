/*
 * Pins down how an event treats changes to its subscribers while it is being raised, and how a
 * subscription behaves once its event is gone.
 */
#include "engine/kernel/Event.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace engine {
namespace {

TEST(Event, SubscriberAddedDuringDeliveryMissesItAndRemovedOneIsNotCalled) {
    Event<int> event;
    std::vector<std::string> calls;
    EventSubscription second;
    EventSubscription late;
    // The returned subscription is dropped, yet the handler runs in both raises: letting go of one
    // does not unsubscribe.
    event.Subscribe([&](int v) {
        calls.push_back("first " + std::to_string(v));
        second.Dispose();
        // Without this check the second raise would subscribe the late handler again.
        if (!late.IsActive())
            late = event.Subscribe([&](int w) { calls.push_back("late " + std::to_string(w)); });
    });
    second = event.Subscribe([&](int v) { calls.push_back("second " + std::to_string(v)); });

    event.Raise(1);
    event.Raise(2);

    EXPECT_EQ(calls, (std::vector<std::string>{"first 1", "first 2", "late 2"}));
}

TEST(Event, SubscriptionOutlivingItsEventIsHarmless) {
    EventSubscription subscription;
    {
        Event<> event;
        subscription = event.Subscribe([] {});
        EXPECT_TRUE(subscription.IsActive());
    }
    EXPECT_FALSE(subscription.IsActive());
    subscription.Dispose();
}

} // namespace
} // namespace engine
