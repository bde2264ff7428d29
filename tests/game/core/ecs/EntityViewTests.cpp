/*
 * Checks that a view, its scene object and its entity are joined on creation and come apart
 * cleanly whichever goes first. Creating the entity adds the view's record, links the two and then
 * passes the entity to the object's components. When the object dies first, its hook flags the
 * entity and the cleaner removes it later; when the entity dies first, the view is unlinked and
 * destroys the object. The remaining tests cover re-entrant destruction, freed views and a context
 * that ends before its views.
 */
#include "WorldFixture.h"

#include "engine/ecs/ReactiveSystem.h"
#include "engine/kernel/Log.h"

#include <gtest/gtest.h>

using namespace game;
using namespace ecs_test;

namespace {

class EntityViewTest : public ::testing::Test, public WorldFixture {
protected:
    // Destroys the entities that carry the flag, but not until a test calls Cleanup(). Base
    // classes are constructed before members, so context already exists here.
    DestroyedCleaner<GameContext, GameEntity> cleaner{context, GameMatcher::Destroyed()};
};

// Records, when its entity reaches it, which components the entity already has.
class ProbeComponent : public ObjectComponent {
public:
    bool hadView = false;
    bool wasLinked = false;
    // Stays at -1 if Init() never ran, which cannot be confused with an entity that has no
    // components.
    int componentsBefore = -1;
    BuildingView *view = nullptr;

protected:
    void Init() override {
        hadView = Entity()->hasBuildingView();
        // The test fills in view beforehand. Without it the probe reports false rather than
        // following a null pointer.
        wasLinked = view != nullptr && view->ObjectLink().GetEntity() == Entity();
        componentsBefore = Entity()->ComponentCount();
    }
};

} // namespace

TEST_F(EntityViewTest, CreationAddsTheViewLinksThenGivesEachComponentItsEntityInOrder) {
    FakeBuilding building;
    // The probe has to be added first: components get the entity in the order they were added, so
    // it sees the state before the others have put in their records. The count of 1 expected below
    // is the view's own record.
    auto &probe = building.Add<ProbeComponent>();
    probe.view = building.view.get();
    building.Add<OcBuildingTarget>();
    // One row is needed, since a producer without rows adds no record and hasProductionCurrency()
    // would be false.
    building.Add<OcProductionCurrency>().productionData.resize(1);

    GameEntity &entity = CreateBuilding(building);
    EXPECT_TRUE(probe.hadView);
    EXPECT_TRUE(probe.wasLinked);
    EXPECT_EQ(probe.componentsBefore, 1);
    EXPECT_EQ(entity.buildingView().BuildingView.Get(), building.view.get());
    EXPECT_TRUE(entity.hasBuildingTarget());
    EXPECT_TRUE(entity.hasProductionCurrency());
    EXPECT_TRUE(LiveBuildings().ContainsEntity(entity));
}

TEST_F(EntityViewTest, ObjectDestroyedFirstFlagsTheEntityAndIsNotDestroyedAgain) {
    FakeBuilding building;
    GameEntity &entity = CreateBuilding(building);
    // The tracked reference turns null once the entity is destroyed, so the end can be checked
    // without touching the entity itself.
    engine::EntityRef<GameEntity> ref(&entity);
    FakeViewObject *object = building.object;

    // Plays the engine's part: the object is already gone by the time its destroy hook runs.
    object->exists = false;
    building.view->OnDestroyMono();
    EXPECT_TRUE(building.view->IsDestroy());
    EXPECT_FALSE(building.view->ObjectLink().IsLinked());
    EXPECT_TRUE(entity.isDestroyed());
    EXPECT_FALSE(LiveBuildings().ContainsEntity(entity)) << "leaves every live group at once";
    EXPECT_TRUE(context.HasEntity(entity)) << "stays until the cleanup";

    cleaner.Cleanup();
    EXPECT_EQ(ref.Get(), nullptr);
    EXPECT_EQ(object->destroyCalls, 0);
}

TEST_F(EntityViewTest, EntityDestroyedFirstUnlinksOnceAndDestroysTheObjectOnce) {
    FakeBuilding building;
    GameEntity &entity = CreateBuilding(building);
    // Setting the flag alone leaves the object untouched. Cleanup() destroys the entity, and that
    // in turn unlinks the view and destroys the object.
    entity.isDestroyed(true);
    cleaner.Cleanup();
    EXPECT_EQ(building.object->destroyCalls, 1);
    EXPECT_FALSE(building.view->ObjectLink().IsLinked());

    // The engine then runs the object's destroy hook: nothing more happens.
    building.view->OnDestroyMono();
    EXPECT_TRUE(building.view->IsDestroy());
    EXPECT_EQ(building.object->destroyCalls, 1);
    EXPECT_EQ(context.Count(), 0u);
}

TEST_F(EntityViewTest, EntityDestroyedWhenTheObjectIsAlreadyGoneDestroysNothing) {
    FakeBuilding building;
    GameEntity &entity = CreateBuilding(building);
    // Cleared before the cleanup, so the handler finds no object to destroy but must still unlink
    // the view.
    building.object->exists = false;
    entity.isDestroyed(true);
    cleaner.Cleanup();
    EXPECT_EQ(building.object->destroyCalls, 0);
    EXPECT_FALSE(building.view->ObjectLink().IsLinked());
}

TEST_F(EntityViewTest, AViewNeverLinkedDoesNothingWhenDestroyed) {
    FakeBuilding building;
    building.view->OnDestroyMono();
    // Unlike a view that once had an entity, one that was never linked does not report itself
    // destroyed.
    EXPECT_FALSE(building.view->IsDestroy());
    EXPECT_EQ(context.Count(), 0u);
}

TEST_F(EntityViewTest, AFreedViewIsNeverReachedThroughItsEntity) {
    FakeBuilding building;
    GameEntity &entity = CreateBuilding(building);
    // The entity outlives its view until Cleanup(), so the record has to yield null here, not a
    // dangling pointer. After the cleanup the entity reference must not be used.
    building.SceneDestroys();
    EXPECT_EQ(entity.buildingView().BuildingView.Get(), nullptr) << "flagged records stay readable";
    cleaner.Cleanup(); // clean under ASan: no listener of the freed view remains
    EXPECT_EQ(context.Count(), 0u);
}

TEST_F(EntityViewTest, TheCleanerSurvivesDestructionDuringItsWalk) {
    FakeBuilding a("A"), b("B");
    GameEntity &first = CreateBuilding(a);
    GameEntity &second = CreateBuilding(b);
    // A listener of the first entity destroys the second and makes a new one,
    // which may reuse the second's object.
    struct Chain : engine::IEntityDestroyListener {
        GameEntity *victim;
        GameContext *context;
        GameEntity *made = nullptr;
        void OnEntityDestroyed(engine::Entity &) override {
            // Runs while the cleaner is still working through both flagged entities, so the second
            // is gone before its turn comes.
            victim->Destroy();
            made = context->CreateEntity();
        }
    } chain;
    chain.victim = &second;
    chain.context = &context;
    first.SubscribeDestroy(chain);
    first.isDestroyed(true);
    second.isDestroyed(true);

    cleaner.Cleanup();
    ASSERT_NE(chain.made, nullptr);
    EXPECT_TRUE(chain.made->IsEnabled()) << "the reused object is not destroyed in the old one's place";
    // Two entities at the start, minus the first and its victim, plus the new one, leaves 1.
    EXPECT_EQ(context.Count(), 1u);
}

TEST_F(EntityViewTest, ABuildingTakesItsGuidWhenInjectedOrLogsItsAbsence) {
    FakeBuilding named("Tower");
    named.object->guid = "5d1c0e2a";
    // Construct() both reads the guid from the object and creates the entity. The dependencies
    // this test does not need are passed as null.
    named.view->Construct(scope, context, nullptr, scope, nullptr, nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(named.view->guid, "5d1c0e2a");
    EXPECT_NE(named.view->Entity(), nullptr);

    engine::LogCapture log;
    FakeBuilding unnamed("Mill");
    unnamed.view->Construct(scope, context, nullptr, scope, nullptr, nullptr, nullptr, nullptr, nullptr);
    EXPECT_TRUE(log.Contains("[BuildingView] error not set guid for Mill"));
    EXPECT_NE(unnamed.view->Entity(), nullptr) << "the entity is made all the same";
}

TEST_F(EntityViewTest, ACharacterCreatesItsEntityTheSameWay) {
    auto fake = std::make_unique<FakeViewObject>();
    // Declared before the view, so it is destroyed after it and the raw pointer in the object's
    // component list stays valid for the view's lifetime.
    CcSeller seller;
    fake->components.push_back(&seller);
    CharacterView view(std::move(fake));
    view.CreateEntity(context, scope);
    ASSERT_NE(view.Entity(), nullptr);
    EXPECT_EQ(view.Entity()->characterView().CharacterView.Get(), &view);
    EXPECT_EQ(view.Entity()->characterSeller().Data.Get(), &seller);
}

TEST_F(EntityViewTest, AnObjectDestroyedAtOnceByTheHandlerDoesNotCallBackIntoIt) {
    // A scene that destroys immediately runs the object's destroy hook inside
    // the entity's destroy handler.
    struct ImmediateObject : FakeViewObject {
        EntityView *view = nullptr;
        void Destroy() override {
            // The base call counts the destruction first, then the hook re-enters the view while
            // its entity is still being destroyed.
            FakeViewObject::Destroy();
            view->OnDestroyMono();
        }
    };
    auto fake = std::make_unique<ImmediateObject>();
    // Ownership moves into the view on the next line, so this plain pointer is the test's way to
    // reach the object later.
    ImmediateObject *object = fake.get();
    BuildingView view(std::move(fake));
    // Can be set only now, because the object has to exist before the view that takes it.
    object->view = &view;
    view.CreateEntity(context, scope);
    GameEntity *entity = view.Entity();

    entity->isDestroyed(true);
    cleaner.Cleanup();
    EXPECT_EQ(object->destroyCalls, 1);
    EXPECT_TRUE(view.IsDestroy());
    EXPECT_FALSE(entity->IsEnabled());
    EXPECT_EQ(context.Count(), 0u) << "the hook did not flag the dying entity again";
}

TEST(EntityView, AContextGoneFirstLetsItsViewsGo) {
    engine::Time time;
    engine::Scope scope("Level", time);
    FakeBuilding building;
    {
        // The inner block ends the context while scope and building live on. No cleaner runs here:
        // the context's own end must unlink the view and destroy the object once.
        GameContext context;
        building.view->CreateEntity(context, scope);
    }
    EXPECT_EQ(building.object->destroyCalls, 1);
    EXPECT_FALSE(building.view->ObjectLink().IsLinked());
    building.SceneDestroys(); // clean under ASan: the view no longer reaches the freed entity
}
