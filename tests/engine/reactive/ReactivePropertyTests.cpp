/*
 * Checks a value holder that gives its current value inside Subscribe and afterwards notifies
 * observers only when the value changes. Further cases set the value from within a callback, throw
 * from the first delivery and dispose the handle.
 */
#include "engine/reactive/ReactiveProperty.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace engine {
namespace {

TEST(ReactiveProperty, GivesCurrentValueOnSubscribeThenChanges) {
    ReactiveProperty<int> property(5);
    std::vector<int> seen;
    property.Subscribe([&](int v) { seen.push_back(v); });
    property.SetValue(6);
    // This equals the stored 6 and is dropped; the later 5 differs from 6, so it is delivered
    // although 5 was seen before.
    property.SetValue(6);
    property.SetValue(5);
    EXPECT_EQ(seen, (std::vector<int>{5, 6, 5}));
}

TEST(ReactiveProperty, EqualSetIsSilent) {
    ReactiveProperty<std::string> property(std::string("a"));
    int notifications = 0;
    property.Subscribe([&](const std::string &) { ++notifications; });
    // Discards the call made by Subscribe itself, so only SetValue is counted.
    notifications = 0;
    property.SetValue("a");
    EXPECT_EQ(notifications, 0);
    EXPECT_EQ(property.Value(), "a");
}

TEST(ReactiveProperty, SetDuringDeliveryReachesEveryObserverInOrder) {
    ReactiveProperty<int> property(0);
    std::vector<std::string> calls;
    property.Subscribe([&](int v) {
        calls.push_back(fmt::format("a{}", v));
        // The nested set delivers 2 to both observers before the outer delivery resumes, so b gets
        // 2 and then 1 while Value() is already 2.
        if (v == 1)
            property.SetValue(2);
    });
    property.Subscribe([&](int v) { calls.push_back(fmt::format("b{}", v)); });
    calls.clear();
    property.SetValue(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"a1", "a2", "b2", "b1"}));
    EXPECT_EQ(property.Value(), 2);
}

TEST(ReactiveProperty, ChangeWhileGivingTheCurrentValueReachesTheNewObserver) {
    ReactiveProperty<int> property(1);
    std::vector<int> seen;
    // The observer must count as subscribed while it is being given 1, or it would miss the 7.
    property.Subscribe([&](int v) {
        seen.push_back(v);
        if (v == 1)
            property.SetValue(7);
    });
    EXPECT_EQ(seen, (std::vector<int>{1, 7}));
}

TEST(ReactiveProperty, ObserverThrowingOnSubscribeIsNotKept) {
    ReactiveProperty<int> property(1);
    EXPECT_THROW(property.Subscribe([](int) { throw std::runtime_error("boom"); }), std::runtime_error);
    EXPECT_FALSE(property.HasObservers());
    // Would throw again here if the failed observer had been kept.
    property.SetValue(2);
}

TEST(ReactiveProperty, SubscriptionEndsOnDispose) {
    ReactiveProperty<int> property(1);
    std::vector<int> seen;
    Subscription s = property.Subscribe([&](int v) { seen.push_back(v); });
    s.Dispose();
    property.SetValue(2);
    EXPECT_EQ(seen, std::vector<int>{1});
    EXPECT_FALSE(property.HasObservers());
}

} // namespace
} // namespace engine
