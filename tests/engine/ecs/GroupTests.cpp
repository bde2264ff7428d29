/*
 * Follows component changes from an entity through matchers into groups, and from groups into
 * collectors. A context keeps one group for equal matchers and updates its membership as
 * components come and go or an entity is destroyed. Collectors listen to those groups and remember
 * which entities were added or removed, even if the entity has changed again since. The last tests
 * cover switching a collector off and on, and who keeps a group alive once its context is gone.
 */
#include "TestWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

using namespace ecs_test;
using engine::Matcher;

TEST(Matcher, AllAnyAndNoneOfDecideMembership) {
    struct Row {
        const char *name;
        Matcher matcher;
        bool position, health, tag;
        bool expected;
    };
    // The flags say which components the entity gets. In the last row AllOf takes matchers instead
    // of indices and merges them, so the indices of both, kPosition and kTag, count.
    const Row rows[] = {
        {"all of both, has both", Matcher::AllOf({kPosition, kHealth}), true, true, false, true},
        {"all of both, has one", Matcher::AllOf({kPosition, kHealth}), true, false, false, false},
        {"any of, has one", Matcher::AnyOf({kHealth, kTag}), false, false, true, true},
        {"any of, has none", Matcher::AnyOf({kHealth, kTag}), true, false, false, false},
        {"none of excluded present", Matcher::AllOf({kPosition}).NoneOf({kTag}), true, false, true, false},
        {"none of excluded absent", Matcher::AllOf({kPosition}).NoneOf({kTag}), true, true, false, true},
        {"all of merged matchers", Matcher::AllOf({Matcher::AllOf({kPosition}), Matcher::AllOf({kTag})}), true, false,
         true, true},
    };
    // Each row is checked twice: directly on the entity, then through a group made after the
    // components were added. If only the second check fails, the fault lies in filling the group
    // and not in the matcher.
    for (const Row &row : rows) {
        TestContext context;
        TestEntity *e = context.CreateEntity();
        if (row.position)
            e->AddPosition(0, 0);
        if (row.health)
            e->AddHealth(1);
        if (row.tag)
            e->AddTag();
        EXPECT_EQ(row.matcher.Matches(*e), row.expected) << row.name;
        EXPECT_EQ(context.GetGroup(row.matcher).ContainsEntity(*e), row.expected) << row.name << " (group)";
    }
}

TEST(Matcher, PrintsWithComponentNames) {
    const std::vector<std::string> names{"Position", "Health", "Tag", "Frozen"};
    // Health is given before Position but printed after it: the output follows the index, 0 before
    // 1, and not the order of the arguments.
    Matcher matcher = Matcher::AllOf({kHealth, kPosition}).NoneOf({kFrozen});
    matcher.SetComponentNames(&names);
    EXPECT_EQ(matcher.ToString(), "AllOf(Position, Health).NoneOf(Frozen)");
}

TEST(Group, IsKeptCurrentOnEveryChange) {
    TestContext context;
    auto &live = context.GetGroup(Matcher::AllOf({kPosition}).NoneOf({kFrozen}));
    TestEntity *a = context.CreateEntity();
    TestEntity *b = context.CreateEntity();
    a->AddPosition(0, 0);
    b->AddPosition(1, 1);
    EXPECT_EQ(live.Count(), 2u);

    // An excluded component takes the entity out although its Position is untouched, and removing
    // that component brings it back without another AddPosition.
    a->AddFrozen();
    EXPECT_FALSE(live.ContainsEntity(*a));
    EXPECT_TRUE(live.ContainsEntity(*b));

    a->RemoveComponent(kFrozen);
    EXPECT_TRUE(live.ContainsEntity(*a));

    b->Destroy();
    EXPECT_EQ(live.Count(), 1u);
    EXPECT_EQ(context.GetGroup(Matcher::AllOf({kPosition}).NoneOf({kFrozen})).Count(), 1u)
        << "same group for equal matchers";
}

TEST(Group, AGroupMadeLateHoldsTheEntitiesThatAlreadyMatch) {
    TestContext context;
    TestEntity *a = context.CreateEntity();
    a->AddHealth(1);
    context.CreateEntity()->AddTag();
    // The group does not exist while the components are added, so GetGroup has to go through the
    // living entities itself. The one with only a Tag shows that it filters them.
    auto &group = context.GetGroup(Matcher::AllOf({kHealth}));
    ASSERT_EQ(group.Count(), 1u);
    EXPECT_TRUE(group.ContainsEntity(*a));
}

TEST(Group, CopyIntoACallersListClearsTheListFirst) {
    TestContext context;
    auto &group = context.GetGroup(Matcher::AllOf({kTag}));
    TestEntity *a = context.CreateEntity();
    a->AddTag();
    TestEntity *stranger = context.CreateEntity();
    // Three entries that are not in the group: leftovers would show if the call appended or
    // overwrote just the first slot.
    std::vector<TestEntity *> buffer{stranger, stranger, stranger};
    group.GetEntities(buffer);
    EXPECT_EQ(buffer, std::vector<TestEntity *>{a});
}

TEST(Group, TheCachedArrayIsRebuiltOnlyWhenTheGroupChanges) {
    TestContext context;
    auto &group = context.GetGroup(Matcher::AllOf({kTag}));
    TestEntity *a = context.CreateEntity();
    a->AddTag();
    const std::vector<TestEntity *> &first = group.GetEntities();
    // The address of the data stands for the cached array, so getting the same address back means
    // that no new array was made.
    const TestEntity *const *data = first.data();
    std::vector<TestEntity *> snapshot = first;

    // Changes elsewhere do not touch it.
    context.CreateEntity()->AddHealth(3);
    // This entity is a member, but the group matches on Tag alone, so gaining Health does not
    // change the membership.
    a->AddHealth(4);
    EXPECT_EQ(group.GetEntities().data(), data);

    // A member change leaves the array alone until the next read.
    TestEntity *b = context.CreateEntity();
    b->AddTag();
    // Compared before the next GetEntities call, since that call is what refreshes the array
    // behind this reference.
    EXPECT_EQ(first, snapshot);
    const auto &second = group.GetEntities();
    EXPECT_EQ(second.size(), 2u);
    // Searched for rather than read at a fixed position, so the test does not depend on the order
    // within a group.
    EXPECT_NE(std::find(second.begin(), second.end(), b), second.end());
}

TEST(Collector, GathersAddedOrRemovedEntitiesOncePerLife) {
    TestContext context;
    auto added = context.CreateCollector({Matcher::AllOf({kHealth}).Added()});
    auto removed = context.CreateCollector({Matcher::AllOf({kHealth}).Removed()});
    TestEntity *e = context.CreateEntity();
    e->AddHealth(1);
    e->ReplaceHealth(2); // reads as removed and added again
    // The first add and the replace are two additions of the same living entity, yet they make one
    // entry.
    EXPECT_EQ(added->Count(), 1u);
    EXPECT_EQ(removed->Count(), 1u);

    // This is the second removal the collector hears of, and it still counts once. The other
    // collector keeps its entry although the entity no longer has Health: entries are not
    // withdrawn when a match ends.
    e->RemoveComponent(kHealth);
    EXPECT_EQ(added->Count(), 1u);
    EXPECT_EQ(removed->Count(), 1u);
    EXPECT_EQ(added->CollectedEntities().front().Get(), e);
}

TEST(Collector, ADestroyedGatheredEntityReadsAsNoneEvenWhenReused) {
    TestContext context;
    auto added = context.CreateCollector({Matcher::AllOf({kHealth}).Added()});
    TestEntity *e = context.CreateEntity();
    e->AddHealth(1);
    e->Destroy();
    TestEntity *reused = context.CreateEntity();
    ASSERT_EQ(reused, e);
    reused->AddHealth(2);
    // One object but two lives, hence two entries. The first belongs to the ended life and reads
    // as null, although its address is in use again.
    ASSERT_EQ(added->Count(), 2u);
    EXPECT_EQ(added->CollectedEntities()[0].Get(), nullptr);
    EXPECT_EQ(added->CollectedEntities()[1].Get(), reused);
}

TEST(Collector, DeactivatedItForgetsAndStopsGathering) {
    TestContext context;
    auto added = context.CreateCollector({Matcher::AllOf({kTag}).Added()});
    context.CreateEntity()->AddTag();
    added->Deactivate();
    EXPECT_EQ(added->Count(), 0u);
    context.CreateEntity()->AddTag();
    EXPECT_EQ(added->Count(), 0u);
    // Activating does not catch up on the two entities that already carry a Tag; the count of 1 is
    // the one tagged afterwards.
    added->Activate();
    context.CreateEntity()->AddTag();
    EXPECT_EQ(added->Count(), 1u);
}

TEST(Collector, MayOutliveItsContext) {
    std::unique_ptr<engine::Collector<TestEntity>> collector;
    // Watches the group without owning it, so expired() tells whether the collector still holds
    // it.
    std::weak_ptr<engine::Group<TestEntity>> group;
    {
        // The context ends with this scope while the collector, declared outside it, lives on.
        TestContext context;
        collector = context.CreateCollector({Matcher::AllOf({kTag}).Added()});
        group = context.GetSharedGroup(Matcher::AllOf({kTag}));
        context.CreateEntity()->AddTag();
        ASSERT_EQ(collector->Count(), 1u);
    }
    ASSERT_FALSE(group.expired()) << "the collector keeps the groups it listens to alive";
    EXPECT_TRUE(collector->IsActive());

    collector->Deactivate(); // leaves a group whose context is gone; ASan reports a freed one

    EXPECT_FALSE(collector->IsActive());
    EXPECT_EQ(collector->Count(), 0u);
    EXPECT_EQ(group.lock()->Count(), 0u) << "the context's teardown emptied the group";
    collector.reset();
    EXPECT_TRUE(group.expired()) << "the last collector lets its groups go";
}
