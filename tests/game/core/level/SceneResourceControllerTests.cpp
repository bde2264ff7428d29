/*
 * Checks that SceneResourceController picks up objects that become active while a level is
 * running. A level-up signal only asks for a check; the check runs in the late phase of the frame,
 * compares the active scene objects with the inventory in sceneData and registers what is new. New
 * buildings are also injected, restored from their saved record and followed by a mesh update one
 * frame later. The fakes write their calls to the shared journal, so its order shows the order of
 * these steps.
 */
#include "LateRegistrationDoubles.h"
#include "LevelFixture.h"

#include "game/buildings/components/BuildingViewInjection.h"

#include "game/config/collectables/CollectedResource.h"
#include "game/core/ecs/Contexts.h"
#include "game/core/ecs/GameContext.h"
#include "game/core/ecs/GameEntity.h"
#include "game/core/level/INavMeshController.h"
#include "game/core/level/SceneResourceController.h"
#include "game/core/save/LevelVo.h"
#include "game/core/save/SavedRecords.h"
#include "game/core/scenes/ISceneSide.h"
#include "game/monetisation/RwChestPlacement.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace level_test {
namespace {

class LateRegistrationFixture : public LevelFixture, public ::testing::Test {
protected:
    LateRegistrationFixture() {
        scope.Bind<game::GameContext>().FromInstance(&contexts.game());
        scope.Build();
        // The buildings module registers the view's injection with its content types.
        game::RegisterBuildingInjection<game::BuildingView>();
        game::RegisterBuildingInjection<HookedBuilding>();
        // Saved writes its records into this object, so it has to exist before a test calls it.
        gameData.gameData->LevelVo = std::make_shared<game::LevelVo>();
        controller.Initialize();
        // The check belongs to the late phase, so the controller is entered in the fixture's list
        // of late ticks for Frame to reach it.
        lateTicks.push_back(&controller);
    }
    // The disposal test has already called Dispose by this point, so a second call must do no
    // harm.
    ~LateRegistrationFixture() override { controller.Dispose(); }

    // A view carried by an active scene object, as a level-up leaves it.
    game::BuildingView &Building(const std::string &guid) {
        auto object = std::make_unique<FakeViewObject>();
        object->name = "Building " + guid;
        object->guid = guid;
        auto &view = *buildings.emplace_back(std::make_unique<game::BuildingView>(std::move(object)));
        Carry(view, "Building " + guid);
        return view;
    }
    game::CharacterView &Character(const std::string &name, bool isEnemy) {
        auto object = std::make_unique<FakeViewObject>();
        object->name = name;
        auto &character = *characterViews.emplace_back(std::make_unique<game::CharacterView>(std::move(object)));
        character.standIn.isEnemy = isEnemy;
        Carry(character, name);
        return character;
    }
    // The carrier only points at the view. The view's owner, here the fixture's vectors, must keep
    // it alive as long as the carrier can be found in the scene.
    template <class T> ViewCarrier<T> &Carry(T &view, const std::string &name) {
        auto &carrier = scenes->CreateObject(name).AddComponent<ViewCarrier<T>>();
        carrier.view = &view;
        return carrier;
    }
    void Saved(const std::string &guid, int level, bool isDestroy) {
        auto record = std::make_shared<game::BuildingVo>();
        record->Level = level;
        record->IsDestroy = isDestroy;
        gameData.gameData->LevelVo->BuildingVo->Set(guid, record);
    }
    // Only fires the signal; a test must still run a frame before it can expect a result.
    void LevelUp() { bus.Fire(game::SignalBuildingLevelUp{}); }
    template <class T> T &Placed(const std::string &name, bool active = true) {
        engine::SceneObject &object = scenes->CreateObject(name);
        object.SetActive(active);
        return object.AddComponent<T>();
    }
    template <class T> static std::vector<std::string> Names(const std::vector<engine::ObjectRef<T>> &list) {
        std::vector<std::string> names;
        // A reference whose object is gone gets a name of its own, so an entry left behind shows
        // up in the comparison instead of being dereferenced.
        for (const auto &entry : list)
            names.push_back(entry ? entry->Name() : "<gone>");
        return names;
    }

    game::Contexts contexts;
    FakeBuildings buildingsController{journal};
    FakeNavMesh navMesh{journal};
    FakeDataLoad dataLoad{sceneData};
    FakeGameData gameData;
    int queries = 0;
    std::vector<std::unique_ptr<game::BuildingView>> buildings;
    std::vector<std::unique_ptr<game::CharacterView>> characterViews;
    // Declared last because it takes references to the fakes above; it is built after them and
    // destroyed before them.
    game::SceneResourceController controller{bus,     scope,  dataLoad, characters, gameData, buildingsController,
                                             navMesh, *scenes};
};

TEST_F(LateRegistrationFixture, LevelUpsOfOneFrameLeadToOneCheckInItsLatePhase) {
    game::CharacterView &watcher = Character("watcher", false);
    scenes->FindObjectOfType<ViewCarrier<game::CharacterView>>()->queries = &queries;
    // The watcher is already listed, so the check finds nothing new and the counter shows only how
    // often the scene was searched.
    sceneData.Characters.emplace_back(&watcher);
    Frame();
    EXPECT_EQ(queries, 0) << "no level-up, no check";
    LevelUp();
    LevelUp();
    LevelUp();
    Frame();
    EXPECT_EQ(queries, 1);
    Frame();
    // The request is used up by the first check; a frame without a new signal must not search
    // again.
    EXPECT_EQ(queries, 1);
}

TEST_F(LateRegistrationFixture, NewBuildingIsRegisteredOnceRestoredAndMeshedNextFrame) {
    game::BuildingView &saved = Building("g-saved");
    game::BuildingView &fresh = Building("g-fresh");
    game::BuildingView &ruined = Building("g-ruined");
    Building("g-asleep");
    // Switches off the building created last, g-asleep, which must then appear neither in the
    // journal nor in the inventory.
    scenes->FindObjectsOfType<ViewCarrier<game::BuildingView>>().back()->GameObject().SetActive(false);
    Saved("g-saved", 3, false);
    Saved("g-ruined", 2, true);

    LevelUp();
    Frame();
    // Both new buildings are prepared in one call. Only g-saved has a record to restore, at level
    // 3, while progress runs for both. The record of g-ruined says destroyed, so it takes no part.
    EXPECT_EQ(journal,
              (Journal{"prepare g-saved g-fresh", "restore g-saved level 3", "progress g-saved", "progress g-fresh"}));
    EXPECT_NE(saved.Entity(), nullptr) << "injection creates the entity";
    EXPECT_EQ(ruined.Entity(), nullptr) << "a building saved as destroyed is not registered";
    Frame();
    EXPECT_EQ(journal.back(), "update mesh") << "the mesh is updated one frame later, without signal";

    journal.clear();
    // Both buildings are now in the inventory, so a second signal must neither register them nor
    // update the mesh again, even after the extra frame.
    LevelUp();
    Frame();
    Frame();
    EXPECT_TRUE(journal.empty()) << "nothing new the second time";
    std::vector<game::BuildingView *> listed;
    for (const auto &building : sceneData.Buildings)
        listed.push_back(building.Get());
    EXPECT_EQ(listed, (std::vector<game::BuildingView *>{&saved, &fresh}));
}

TEST_F(LateRegistrationFixture, InjectionRunsTheAfterInjectionHookOnce) {
    auto object = std::make_unique<FakeViewObject>();
    object->name = "Barracks";
    object->guid = "g-hooked";
    auto hooked = std::make_unique<HookedBuilding>(std::move(object));
    // The type is named because deduction would give a carrier of HookedBuilding, a different
    // component type from the building carriers used elsewhere in these tests.
    Carry<game::BuildingView>(*hooked, "Barracks");
    LevelUp();
    Frame();
    EXPECT_EQ(hooked->initCalls, 1);
    EXPECT_NE(hooked->Entity(), nullptr);
    EXPECT_EQ(hooked->guid, "g-hooked");
    // The inventory and the carrier still refer to this view, so the fixture takes it over and
    // keeps it until the end.
    buildings.push_back(std::move(hooked));
}

TEST_F(LateRegistrationFixture, DisposalCancelsThePendingMeshUpdate) {
    Building("g-fresh");
    LevelUp();
    Frame();
    // The frame before has registered the building and left the mesh update waiting. After
    // disposal neither that update nor a further level-up may reach the journal.
    controller.Dispose();
    journal.clear();
    Frame();
    LevelUp();
    Frame();
    EXPECT_TRUE(journal.empty());
}

TEST_F(LateRegistrationFixture, NewEnemiesGoToTheRegistry) {
    game::CharacterView &listed = Character("listed enemy", true);
    Character("woken enemy", true);
    Character("friend", false);
    Character("sleeping enemy", true);
    scenes->FindObjectsOfType<ViewCarrier<game::CharacterView>>().back()->GameObject().SetActive(false);
    sceneData.Characters.emplace_back(&listed);
    LevelUp();
    Frame();
    // Of the four characters only one is reported: the first is already listed, the friend is no
    // enemy, and the last is inactive.
    EXPECT_EQ(journal, Journal{"spawn woken enemy"});
    EXPECT_EQ(sceneData.Characters.size(), 2u);
}

template <class T> class InventoryKinds : public LateRegistrationFixture {
protected:
    // Gives the shared test the inventory list that belongs to T. Each type in Kinds needs its own
    // specialization, since there is no general definition.
    std::vector<engine::ObjectRef<T>> &Listed();
};
template <> std::vector<engine::ObjectRef<game::CollectedResource>> &InventoryKinds<game::CollectedResource>::Listed() {
    return sceneData.CollectedResources;
}
template <> std::vector<engine::ObjectRef<game::RwChestPlacement>> &InventoryKinds<game::RwChestPlacement>::Listed() {
    return sceneData.RwChestPlacements;
}

using Kinds = ::testing::Types<game::CollectedResource, game::RwChestPlacement>;
TYPED_TEST_SUITE(InventoryKinds, Kinds);

TYPED_TEST(InventoryKinds, ActiveOnesAreAddedAndInactiveOrGoneOnesDropped) {
    auto &kept = this->template Placed<TypeParam>("kept");
    auto &usedUp = this->template Placed<TypeParam>("used up");
    auto &gone = this->template Placed<TypeParam>("gone");
    this->template Placed<TypeParam>("woken");
    this->template Placed<TypeParam>("still asleep", false);
    // All three are listed while active. The next steps switch one off and destroy another, so the
    // check meets one entry of each kind: usable, inactive and gone.
    this->Listed() = {&kept, &usedUp, &gone};

    usedUp.GameObject().SetActive(false);
    this->scenes->DestroyImmediate(gone.GameObject());
    this->LevelUp();
    this->Frame();
    // The entry that stays keeps its place and the new one follows it; the object that was
    // inactive from the start is not added.
    EXPECT_EQ(this->Names(this->Listed()), (std::vector<std::string>{"kept", "woken"}));
}

} // namespace
} // namespace level_test
