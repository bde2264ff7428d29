/*
 * Checks when the pool reuses, creates, refuses and drops objects. Most tests use raw pointers
 * owned by the fixture, so an object can still be examined after the pool has let it go, and
 * counters on each Item show which hooks ran. The last test pools unique pointers instead, to see
 * that a dropped object is really freed.
 */
#include "engine/pool/ObjectPool.h"

#include "engine/kernel/Log.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace engine {
namespace {

// Pooled "scene objects": the fixture owns them, the pool hands out pointers.
struct Item {
    int id = 0;
    bool active = false;
    int takes = 0;
    int returns = 0;
};

class ObjectPoolTest : public testing::Test {
protected:
    std::vector<std::unique_ptr<Item>> made;

    ObjectPool<Item *> MakePool(size_t capacity, size_t maxSize) {
        return ObjectPool<Item *>(
            [this] {
                made.push_back(std::make_unique<Item>());
                // Ids count from 1 in order of creation, so an id tells a reused object from a new
                // one.
                made.back()->id = static_cast<int>(made.size());
                return made.back().get();
            },
            [](Item *&item) {
                item->active = true;
                ++item->takes;
            },
            [](Item *&item) {
                item->active = false;
                ++item->returns;
            },
            capacity, maxSize);
    }
};

TEST_F(ObjectPoolTest, SixthTakeCreatesAndSixReturnsLeaveFiveResting) {
    auto pool = MakePool(5, 5);
    std::vector<Item *> out;
    for (int i = 0; i < 5; ++i) {
        out.push_back(pool.Take());
    }
    for (Item *item : out) {
        pool.Return(item);
    }
    ASSERT_EQ(pool.RestingCount(), 5u);
    ASSERT_EQ(made.size(), 5u);

    out.clear();
    for (int i = 0; i < 6; ++i) {
        out.push_back(pool.Take());
    }
    EXPECT_EQ(made.size(), 6u) << "the sixth take with all five out must create";
    EXPECT_EQ(pool.RestingCount(), 0u);
    for (Item *item : out) {
        pool.Return(item);
    }
    EXPECT_EQ(pool.RestingCount(), 5u);
    // The sixth object returned finds the pool full. Its return hook still runs, but it is not
    // kept.
    Item *leftOut = out.back();
    EXPECT_FALSE(leftOut->active) << "the one not kept stays as the return left it";
    EXPECT_EQ(leftOut->returns, 1);
}

TEST_F(ObjectPoolTest, LatestReturnedComesBackFirst) {
    auto pool = MakePool(5, 5);
    Item *a = pool.Take();
    Item *b = pool.Take();
    Item *c = pool.Take();
    pool.Return(b);
    pool.Return(c);
    pool.Return(a);
    // Returned as b, c, a, so taken back as a, c, b.
    EXPECT_EQ(pool.Take(), a);
    EXPECT_EQ(pool.Take(), c);
    EXPECT_EQ(pool.Take(), b);
    EXPECT_EQ(made.size(), 3u);
    EXPECT_EQ(a->takes, 2) << "onTake runs on reused objects too";
    EXPECT_TRUE(a->active);
}

TEST_F(ObjectPoolTest, SecondReturnIsLoggedAndIgnored) {
    LogCapture log;
    auto pool = MakePool(5, 5);
    Item *a = pool.Take();
    pool.Return(a);
    pool.Return(a);
    EXPECT_EQ(pool.RestingCount(), 1u);
    EXPECT_EQ(a->returns, 1) << "onReturn must not run for the ignored return";
    EXPECT_TRUE(log.Contains("[ObjectPool]"));
    pool.Take();
    // The first take gives out a again. Had it been stored twice, this take would yield id 1
    // instead of a new object.
    EXPECT_EQ(pool.Take()->id, 2) << "the object must not be handed out twice";
}

TEST_F(ObjectPoolTest, DisposeDropsRestingObjectsOnly) {
    auto pool = MakePool(5, 5);
    Item *kept = pool.Take();
    Item *out = pool.Take();
    pool.Return(kept);
    pool.Dispose();
    EXPECT_EQ(pool.RestingCount(), 0u);
    EXPECT_TRUE(out->active);
    // The fixture still owns the dropped item, so a new one cannot share its address.
    EXPECT_NE(pool.Take(), kept) << "a disposed pool creates anew";
}

TEST(ObjectPool, FullPoolLetsMoveOnlyObjectsGo) {
    auto alive = std::make_shared<int>(0);
    struct Tracked {
        std::shared_ptr<int> count;
        // The shared counter rises with each construction and falls with each destruction, so it
        // equals the number of live objects.
        explicit Tracked(std::shared_ptr<int> c) : count(std::move(c)) { ++*count; }
        ~Tracked() { --*count; }
    };
    ObjectPool<std::unique_ptr<Tracked>> pool([alive] { return std::make_unique<Tracked>(alive); }, nullptr, nullptr, 1,
                                              1);
    auto first = pool.Take();
    auto second = pool.Take();
    pool.Return(std::move(first));
    // Both are out at once, so two were created. The single place is taken by the first, and the
    // second is destroyed on its return.
    pool.Return(std::move(second));
    EXPECT_EQ(pool.RestingCount(), 1u);
    EXPECT_EQ(*alive, 1) << "the object the pool could not keep is released";
}

} // namespace
} // namespace engine
