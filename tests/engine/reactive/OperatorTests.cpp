/*
 * Runs Observable operators over sources driven by hand and checks the values, the moment of
 * completion and whether the source is let go. A table sends one fixed input through single
 * operators and one chain. The tests after it cover state per subscription, disposal through a
 * chain, a source that emits during Subscribe, and Merge. Delivery happens inside the emitting
 * call, so results can be checked on the next line.
 */
#include "engine/reactive/Observable.h"
#include "engine/reactive/ReactiveProperty.h"
#include "engine/reactive/Subject.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace engine {
namespace {

// One table row: apply builds the stream under test from the source, and expected lists what it
// must emit.
struct OperatorCase {
    std::string name;
    std::function<Observable<int>(const Observable<int> &)> apply;
    std::vector<int> expected;
    bool completesEarly; // before the source completes
};

// GoogleTest finds this overload through the argument's namespace and prints the case name when a
// row fails.
std::ostream &operator<<(std::ostream &out, const OperatorCase &c) {
    return out << c.name;
}

class OperatorTable : public testing::TestWithParam<OperatorCase> {};

// The source emits 1 1 2 3 3 4, then completes.
TEST_P(OperatorTable, TransformsTheSequence) {
    const OperatorCase &c = GetParam();
    Subject<int> source;
    std::vector<int> seen;
    bool completed = false;
    c.apply(source).Subscribe([&](int v) { seen.push_back(v); }, [&] { completed = true; });
    for (int v : {1, 1, 2, 3, 3, 4})
        source.OnNext(v);
    // Read before the source completes, to tell an operator that ends by itself from one that
    // passes the source's completion on.
    EXPECT_EQ(completed, c.completesEarly);
    if (c.completesEarly) {
        EXPECT_FALSE(source.HasObservers()) << "a finished operator lets go of its source";
    }
    source.OnCompleted();
    EXPECT_EQ(seen, c.expected);
    EXPECT_TRUE(completed);
}

// In the Chained row, DistinctUntilChanged gives 1 2 3 4, Skip(1) drops the 1, Select makes 102
// 103 104, and Take(2) ends the stream at 103. Take completes with its last value rather than on
// the next one. Row names become test names, so they must be unique and use only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(
    Operators, OperatorTable,
    testing::Values(
        OperatorCase{"Where", [](auto &s) { return s.Where([](int v) { return v % 2 == 1; }); }, {1, 1, 3, 3}, false},
        OperatorCase{
            "Select", [](auto &s) { return s.Select([](int v) { return v * 10; }); }, {10, 10, 20, 30, 30, 40}, false},
        OperatorCase{"Skip", [](auto &s) { return s.Skip(4); }, {3, 4}, false},
        OperatorCase{"SkipMoreThanAll", [](auto &s) { return s.Skip(10); }, {}, false},
        OperatorCase{"Take", [](auto &s) { return s.Take(3); }, {1, 1, 2}, true},
        OperatorCase{"TakeMoreThanAll", [](auto &s) { return s.Take(10); }, {1, 1, 2, 3, 3, 4}, false},
        OperatorCase{"TakeZero", [](auto &s) { return s.Take(0); }, {}, true},
        OperatorCase{"DistinctUntilChanged", [](auto &s) { return s.DistinctUntilChanged(); }, {1, 2, 3, 4}, false},
        OperatorCase{
            "Chained",
            [](auto &s) { return s.DistinctUntilChanged().Skip(1).Select([](int v) { return v + 100; }).Take(2); },
            {102, 103},
            true}),
    [](const auto &info) { return info.param.name; });

TEST(Operators, EachSubscriptionKeepsItsOwnState) {
    Subject<int> source;
    // The count belongs to a subscription, not to firstTwo: the observer that joins after 1 still
    // gets two values, 2 and 3.
    Observable<int> firstTwo = source.Take(2);
    std::vector<int> a;
    std::vector<int> b;
    firstTwo.Subscribe([&](int v) { a.push_back(v); });
    source.OnNext(1);
    firstTwo.Subscribe([&](int v) { b.push_back(v); });
    source.OnNext(2);
    source.OnNext(3);
    EXPECT_EQ(a, (std::vector<int>{1, 2}));
    EXPECT_EQ(b, (std::vector<int>{2, 3}));
}

TEST(Operators, DisposingTheChainUnsubscribesTheSource) {
    Subject<int> source;
    std::vector<std::string> seen;
    Subscription s = source.Where([](int) { return true; })
                         .Select([](int v) { return std::to_string(v); })
                         .Subscribe([&](const std::string &v) { seen.push_back(v); });
    source.OnNext(1);
    // The one handle must cancel through Select and Where up to the source.
    s.Dispose();
    source.OnNext(2);
    EXPECT_EQ(seen, std::vector<std::string>{"1"});
    EXPECT_FALSE(source.HasObservers());
}

TEST(Operators, TakeOfAPropertyEndsDuringSubscribe) {
    ReactiveProperty<int> property(4);
    std::vector<int> seen;
    bool completed = false;
    // The property emits 4 inside Subscribe, so Take finishes before the caller has a handle. The
    // link to the property must be released all the same, or HasObservers would stay true.
    property.Take(1).Subscribe([&](int v) { seen.push_back(v); }, [&] { completed = true; });
    property.SetValue(5);
    EXPECT_EQ(seen, std::vector<int>{4});
    EXPECT_TRUE(completed);
    EXPECT_FALSE(property.HasObservers());
}

TEST(Operators, TakeDisposedFromItsOwnCallbackStops) {
    Subject<int> source;
    std::vector<int> seen;
    Subscription s;
    // The callback captures s by reference and first runs on OnNext(1), after the assignment, so
    // it disposes the real handle.
    s = source.Take(5).Subscribe([&](int v) {
        seen.push_back(v);
        s.Dispose();
    });
    source.OnNext(1);
    source.OnNext(2);
    EXPECT_EQ(seen, std::vector<int>{1});
}

TEST(Merge, InterleavesAndCompletesAfterEverySource) {
    Subject<int> a;
    Subject<int> b;
    std::vector<int> seen;
    bool completed = false;
    Merge(a, b).Subscribe([&](int v) { seen.push_back(v); }, [&] { completed = true; });
    a.OnNext(1);
    b.OnNext(2);
    // One of two sources has ended, so the merged stream stays open and still passes on 3 from b.
    a.OnCompleted();
    EXPECT_FALSE(completed);
    b.OnNext(3);
    b.OnCompleted();
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 3}));
    EXPECT_TRUE(completed);
}

TEST(Merge, DisposeUnsubscribesEverySource) {
    Subject<int> a;
    Subject<int> b;
    int count = 0;
    Subscription s = a.Merge(b).Subscribe([&](int) { ++count; });
    a.OnNext(1);
    s.Dispose();
    a.OnNext(2);
    b.OnNext(3);
    EXPECT_EQ(count, 1);
    EXPECT_FALSE(a.HasObservers());
    EXPECT_FALSE(b.HasObservers());
}

TEST(Merge, OfNothingCompletesAtOnce) {
    bool completed = false;
    // With no source there is no completion to wait for, so it comes during Subscribe.
    Merge(std::vector<Observable<int>>{}).Subscribe([](int) {}, [&] { completed = true; });
    EXPECT_TRUE(completed);
}

} // namespace
} // namespace engine
