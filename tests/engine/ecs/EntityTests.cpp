/*
 * Checks the life of an entity from creation through component changes to destruction, and what
 * handles and links report afterwards. Each test builds its own TestContext, so pools and creation
 * indices start fresh. Destruction is watched through RecordingListener, which counts calls and
 * can run a callback in the middle of delivery; Context::Reset is tested with the same listener.
 * The handle test relies on the context giving a destroyed entity's object out again.
 */
#include "TestWorld.h"

#include "engine/ecs/EntityLink.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>

using namespace ecs_test;

namespace {

struct MisuseCase {
    const char *name;
    std::function<void(TestContext &, TestEntity &)> misuse;
};

} // namespace

TEST(Entity, EachMisuseRaisesTheFrameworkError) {
    // The last case passes kTotal, which is 4, one past the highest valid index 3.
    const MisuseCase cases[] = {
        {"get missing", [](TestContext &, TestEntity &e) { (void)e.GetComponent(kHealth); }},
        {"remove missing", [](TestContext &, TestEntity &e) { e.RemoveComponent(kHealth); }},
        {"add twice", [](TestContext &, TestEntity &e) { e.AddPosition(3, 4); }},
        {"add to destroyed",
         [](TestContext &, TestEntity &e) {
             e.Destroy();
             e.AddHealth(1);
         }},
        {"remove from destroyed",
         [](TestContext &, TestEntity &e) {
             e.Destroy();
             e.RemoveComponent(kPosition);
         }},
        {"replace on destroyed",
         [](TestContext &, TestEntity &e) {
             e.Destroy();
             e.ReplaceHealth(1);
         }},
        {"destroy twice",
         [](TestContext &, TestEntity &e) {
             e.Destroy();
             e.Destroy();
         }},
        {"index out of range", [](TestContext &, TestEntity &e) { e.AddComponent(kTotal, nullptr); }},
    };
    // A fresh context per case keeps one case's destroyed entity out of the next. The entity
    // starts with Position alone, which makes Health missing in the first two cases and a second
    // AddPosition a duplicate.
    for (const MisuseCase &c : cases) {
        TestContext context;
        TestEntity *entity = context.CreateEntity();
        entity->AddPosition(1, 2);
        EXPECT_THROW(c.misuse(context, *entity), engine::EcsError) << c.name;
    }
}

TEST(Entity, ReplaceAddsWhenMissingAndReturnsTheOldRecordToThePool) {
    TestContext context;
    TestEntity *entity = context.CreateEntity();
    entity->ReplaceHealth(5);
    ASSERT_TRUE(entity->HasComponent(kHealth));
    // The address is kept because identity, not value, shows later whether a record was reused.
    auto *first = &static_cast<Health &>(entity->GetComponent(kHealth));
    EXPECT_EQ(first->value, 5);

    // ReplaceHealth takes its new record while the pool is still empty and the old one still sits
    // on the entity. The two are therefore different objects, and the pool ends up with exactly
    // one, the old.
    entity->ReplaceHealth(7);
    EXPECT_EQ(static_cast<Health &>(entity->GetComponent(kHealth)).value, 7);
    ASSERT_EQ(context.ComponentPool(kHealth).size(), 1u);
    EXPECT_EQ(context.ComponentPool(kHealth).back(), first);

    // The next record of that index is the resting one.
    TestEntity *other = context.CreateEntity();
    // AddHealth draws from the pool before it allocates, so this takes the record out, sets it to
    // 9 and leaves the pool empty.
    other->AddHealth(9);
    EXPECT_EQ(&other->GetComponent(kHealth), first);
    EXPECT_TRUE(context.ComponentPool(kHealth).empty());
}

TEST(Entity, AFailedAddLeavesTheEntityAsItWas) {
    TestContext context;
    TestEntity *entity = context.CreateEntity();
    Position &position = entity->AddPosition(1, 2);
    // AddPosition fills a second record with 8 and 9 before AddComponent rejects it, so the stored
    // one must still be the first object and still read x as 1.
    EXPECT_THROW(entity->AddPosition(8, 9), engine::EcsError);
    EXPECT_EQ(&entity->GetComponent(kPosition), &position);
    EXPECT_EQ(position.x, 1);
    EXPECT_EQ(entity->ComponentCount(), 1);
}

namespace {

// Counts its calls and notes, at the moment of the call, whether Position is still on the entity.
// The optional callback runs last, so even when it throws, the count and the flag are already set.
class RecordingListener : public engine::IEntityDestroyListener {
public:
    std::function<void(engine::Entity &)> onDestroyed;
    int calls = 0;
    bool sawPosition = false;
    void OnEntityDestroyed(engine::Entity &entity) override {
        ++calls;
        sawPosition = entity.HasComponent(kPosition);
        if (onDestroyed)
            onDestroyed(entity);
    }
};

} // namespace

TEST(Entity, DestroyTellsListenersWhileComponentsAreStillThere) {
    TestContext context;
    TestEntity *entity = context.CreateEntity();
    entity->AddPosition(1, 2);
    RecordingListener listener;
    entity->SubscribeDestroy(listener);

    // Once Destroy returns the components are gone, so only the flag taken inside the callback can
    // show that they were there during delivery.
    entity->Destroy();
    EXPECT_EQ(listener.calls, 1);
    EXPECT_TRUE(listener.sawPosition);
    EXPECT_FALSE(entity->IsEnabled());
    EXPECT_EQ(entity->ComponentCount(), 0);
    EXPECT_EQ(context.Count(), 0u);
}

TEST(Entity, ListenersMayUnsubscribeThemselvesAndOthersDuringDelivery) {
    TestContext context;
    TestEntity *entity = context.CreateEntity();
    RecordingListener first, second, third;
    // Both removals happen while delivery is running. The second listener has not had its turn yet
    // and must be skipped, while the third, which sits behind the two removed entries, must still
    // be reached.
    first.onDestroyed = [&](engine::Entity &e) {
        e.UnsubscribeDestroy(first);
        e.UnsubscribeDestroy(second);
    };
    entity->SubscribeDestroy(first);
    entity->SubscribeDestroy(second);
    entity->SubscribeDestroy(third);

    entity->Destroy();
    EXPECT_EQ(first.calls, 1);
    EXPECT_EQ(second.calls, 0);
    EXPECT_EQ(third.calls, 1);
}

TEST(Entity, AThrowingListenerStillLetsTheEntityGo) {
    TestContext context;
    TestEntity *entity = context.CreateEntity();
    entity->AddPosition(1, 2);
    RecordingListener thrower, after;
    thrower.onDestroyed = [](engine::Entity &) { throw std::runtime_error("listener failed"); };
    entity->SubscribeDestroy(thrower);
    entity->SubscribeDestroy(after);

    // The thrower was subscribed first, so the one call on the other listener shows that delivery
    // went on past the exception. When it reaches the caller, the entity is already disabled and
    // out of the context.
    EXPECT_THROW(entity->Destroy(), std::runtime_error);
    EXPECT_EQ(after.calls, 1);
    EXPECT_FALSE(entity->IsEnabled());
    EXPECT_EQ(context.Count(), 0u);
}

TEST(EntityHandle, AReusedEntityNeverAnswersForItsOldLife) {
    TestContext context;
    TestEntity *entity = context.CreateEntity();
    engine::EntityRef<TestEntity> old(entity);
    ASSERT_EQ(old.Get(), entity);
    entity->Destroy();
    EXPECT_EQ(old.Get(), nullptr);

    // Reset restarts creation indices, so even the index repeats: the handle must still refuse.
    context.Reset();
    TestEntity *reused = context.CreateEntity();
    // Address and creation index, 0 both times, now match the old life, so the old reference must
    // tell the lives apart by something else. A reference made now resolves as usual.
    ASSERT_EQ(reused, entity);
    EXPECT_EQ(reused->CreationIndex(), old.Handle().CreationIndex());
    EXPECT_EQ(old.Get(), nullptr);
    EXPECT_EQ(engine::EntityRef<TestEntity>(reused).Get(), reused);
}

TEST(Context, ResetDestroysEverythingAndRestartsTheCreationIndex) {
    TestContext context;
    for (int i = 0; i < 3; ++i)
        context.CreateEntity()->AddPosition(0, 0);
    // Three creations used 0, 1 and 2, so this is the next index to be given out, not the last one
    // used.
    EXPECT_EQ(context.CreationIndex(), 3);
    context.Reset();
    EXPECT_EQ(context.Count(), 0u);
    EXPECT_EQ(context.CreateEntity()->CreationIndex(), 0);
}

TEST(Context, ResetGoesOnPastAFailingListenerAndRaisesAtTheEnd) {
    TestContext context;
    TestEntity *a = context.CreateEntity();
    context.CreateEntity();
    RecordingListener thrower;
    thrower.onDestroyed = [](engine::Entity &) { throw std::runtime_error("boom"); };
    // Only one of the two entities has a failing listener; the other must be destroyed all the
    // same.
    a->SubscribeDestroy(thrower);

    EXPECT_THROW(context.Reset(), std::runtime_error);
    EXPECT_EQ(context.Count(), 0u);
    EXPECT_EQ(context.CreationIndex(), 0);
}

TEST(EntityLink, LinksOnceAndUnlinksOnce) {
    TestContext context;
    TestEntity *entity = context.CreateEntity();
    engine::EntityLink link;
    // Calls have to alternate, starting with Link: a second Link is refused even for the same
    // entity, and so is an Unlink with nothing linked.
    EXPECT_THROW(link.Unlink(), engine::EcsError);
    link.Link(*entity);
    EXPECT_EQ(link.GetEntity(), entity);
    EXPECT_THROW(link.Link(*entity), engine::EcsError);
    link.Unlink();
    EXPECT_EQ(link.GetEntity(), nullptr);
    EXPECT_THROW(link.Unlink(), engine::EcsError);
}

TEST(EntityLink, ADestroyedEntityReadsAsNone) {
    TestContext context;
    TestEntity *entity = context.CreateEntity();
    engine::EntityLink link;
    link.Link(*entity);
    entity->Destroy();
    // Destruction does not unlink, so IsLinked alone does not promise an entity; GetEntity has to
    // be checked for null.
    EXPECT_TRUE(link.IsLinked());
    EXPECT_EQ(link.GetEntity(), nullptr);
}
