/*
 * Runs the system that opens an island when its opener building is seen at level one, and checks
 * what gets registered, in which order, and that nothing is registered twice. The fixture builds a
 * closed island whose contents are not yet in the scene inventory, and its doubles write to one
 * shared journal, so the order across different collaborators can be compared as a single list. A
 * test calls Opener first, then Execute, and makes later level changes through SetLevel on the
 * opener. Contents that the inventory already lists must be passed over.
 */
#include "../core/level/LateRegistrationDoubles.h"
#include "../core/level/LevelFixture.h"

#include "game/battle/MapGuid.h"
#include "game/battle/OpenIslandAddedReactiveSystem.h"
#include "game/buildings/components/BuildingViewInjection.h"
#include "game/buildings/components/OcCastle.h"
#include "game/buildings/components/OcOpenIsland.h"
#include "game/buildings/zones/CompleteLevelTriggerZone.h"
#include "game/config/collectables/CollectedResource.h"
#include "game/config/collectables/ICollectedResourceController.h"
#include "game/core/ecs/Contexts.h"
#include "game/core/ecs/GameContext.h"
#include "game/core/level/SceneInventory.h"
#include "game/core/save/LevelVo.h"
#include "game/monetisation/RwChestPlacement.h"

#include "engine/di/Injectors.h"

#include <gtest/gtest.h>

namespace level_test {
namespace {

// A global because AddComponent creates the collectable without arguments, so it cannot be handed
// the journal through its constructor as the other doubles are.
Journal *gCollectableJournal = nullptr; // injection of the test collectable writes here

// A collectable whose injection is visible.
class CountedCollectable final : public game::CollectedResource, public engine::IInitAfterInject {
public:
    // Called as part of injection, so the journal entry shows that the collectable was injected
    // and at what point.
    void InitAfterInject() override {
        if (gCollectableJournal != nullptr)
            gCollectableJournal->push_back("collectable " + GameObject().Name());
    }
};

class IslandCharacters final : public game::NullCharactersController {
public:
    explicit IslandCharacters(Journal &journal) : _journal(journal) {}
    void SpawnCharacterFromSaveData(game::CharacterView &character) override {
        _journal.push_back("spawn " + character.GameObject()->Name());
    }
    void CheckBattleComplete() override { _journal.push_back("check battle"); }

private:
    Journal &_journal;
};

// Of this interface the tests look at CheckRwChest alone; the other methods give empty answers.
class ChestRegistry final : public game::ICollectedResourceController {
public:
    explicit ChestRegistry(Journal &journal) : _journal(journal) {}
    // Nothing in this double sends a value through the subject, so a subscriber hears of no
    // repair.
    engine::Observable<game::CollectedResource *> OnRepair() const override { return _repair.AsObservable(); }
    void CheckRwChest(game::RwChestPlacement &spot) override {
        _journal.push_back("chest " + spot.GameObject().Name());
    }
    game::CollectedResource *GetNearestMiningResource(const glm::vec3 &) override { return nullptr; }
    game::CollectedResource *GetNearestMiningResourceByType(const glm::vec3 &, std::string_view) override {
        return nullptr;
    }
    // Returns a reference, so the empty list has to be a member; a local one would be gone when
    // the caller reads it.
    const ResourceList &GetNearestMiningResourcesByAngleRange(const glm::vec3 &, const glm::vec3 &, float,
                                                              float) override {
        return _none;
    }

private:
    Journal &_journal;
    ResourceList _none;
    engine::Subject<game::CollectedResource *> _repair;
};

// A closed island: its opener and castle stand outside, its content sits
// under one root that the opener's show list switches on.
class IslandFixture : public LevelFixture, public ::testing::Test {
protected:
    IslandFixture() {
        // The context is bound before the scope is built, and the injections are registered before
        // Opener makes the first use of them.
        scope.Bind<game::GameContext>().FromInstance(&contexts.game());
        scope.Build();
        game::RegisterBuildingInjection<game::BuildingView>();
        engine::Injectors::Shared().Register<CountedCollectable>();
        gCollectableJournal = &journal;
        gameData.gameData->LevelVo = std::make_shared<game::LevelVo>();

        engine::SceneObject &castleObject = scenes->CreateObject("Castle");
        castle = &castleObject.AddComponent<game::OcCastle>();
        zone = &castleObject.AddComponent<game::CompleteLevelTriggerZone>();
        // The castle's zone is listed from the start, unlike the buildings under the island root,
        // which the system has to add.
        sceneData.Buildings.emplace_back(zone);

        content = &scenes->CreateObject("IslandContent");
        // Switched off before the contents are placed, so they stay inactive in the hierarchy
        // until the opener's show list turns this root on.
        content->SetActive(false);
        barracks = &Building("Barracks", content);
        tower = &Building("Tower", content);
        hut = &Building("Hut", content);
        raider = &Character("Raider");
        chestSpot = &Under<game::RwChestPlacement>("ChestSpot");
        ore = &Under<CountedCollectable>("Ore");
        // The three buildings take different paths: Barracks has a record to restore at level 2,
        // Tower has one marked destroyed, and Hut has none. The keys must match the "guid-" plus
        // name that Building assigns, or the records are not found.
        Saved("guid-Barracks", 2, false);
        Saved("guid-Tower", 1, true);
    }
    // Cleared so that the global does not point at this fixture's journal after the fixture is
    // gone.
    ~IslandFixture() override { gCollectableJournal = nullptr; }

    // The opener at `level`, listed and injected as the level start leaves it.
    game::OcOpenIsland &Opener(int32_t level) {
        game::BuildingView &view = Building("Opener", nullptr);
        // Written straight to the field, before the injection, so the system meets it as a
        // restored level and not as a change made through SetLevel.
        view.level = level;
        // The qualified call selects the GameObject that belongs to the component base class.
        auto &island = view.engine::Component::GameObject().AddComponent<game::OcOpenIsland>();
        island.castle = castle;
        island.showGameObjects.emplace_back(content);
        sceneData.Buildings.emplace_back(&view);
        // Comes last, when the level, the castle link and the show list are already set.
        game::SceneInventory::InjectBuilding(scope, view, "test");
        opener = &view;
        return island;
    }
    game::BuildingView &Building(const std::string &name, engine::SceneObject *parent) {
        engine::SceneObject &object = scenes->CreateObject(name);
        if (parent != nullptr)
            object.GetTransform().SetParent(&parent->GetTransform(), false);
        object.AddComponent<game::MapGuid>().SetGuid("guid-" + name);
        return object.AddComponent<game::BuildingView>();
    }
    game::CharacterView &Character(const std::string &name) {
        // The view itself lives in characterViews, outside the scene. What sits under the island
        // root is a carrier component that points to it, and that is how the character can be
        // found among the contents.
        auto object = std::make_unique<FakeViewObject>();
        object->name = name;
        // The vector holds pointers, so the returned reference stays good when more characters are
        // added and the vector grows.
        auto &character = *characterViews.emplace_back(std::make_unique<game::CharacterView>(std::move(object)));
        character.standIn.isEnemy = true;
        auto &carrier = Under<ViewCarrier<game::CharacterView>>(name);
        carrier.view = &character;
        return character;
    }
    template <class T> T &Under(const std::string &name) {
        engine::SceneObject &object = scenes->CreateObject(name);
        object.GetTransform().SetParent(&content->GetTransform(), false);
        return object.AddComponent<T>();
    }
    void Saved(const std::string &guid, int level, bool isDestroy) {
        auto record = std::make_shared<game::BuildingVo>();
        record->Level = level;
        record->IsDestroy = isDestroy;
        gameData.gameData->LevelVo->BuildingVo->Set(guid, record);
    }
    // Counts entries instead of testing for presence, so a building listed twice shows up as 2.
    int Listed(const game::BuildingView &view) const {
        return static_cast<int>(std::count_if(sceneData.Buildings.begin(), sceneData.Buildings.end(),
                                              [&](const auto &entry) { return entry == &view; }));
    }

    game::Contexts contexts;
    IslandCharacters islandCharacters{journal};
    FakeBuildings buildingsController{journal};
    FakeNavMesh navMesh{journal};
    FakeDataLoad dataLoad{sceneData};
    FakeGameData gameData;
    ChestRegistry chests{journal};
    std::vector<std::unique_ptr<game::CharacterView>> characterViews;
    game::OcCastle *castle = nullptr;
    game::CompleteLevelTriggerZone *zone = nullptr;
    engine::SceneObject *content = nullptr;
    game::BuildingView *barracks = nullptr;
    game::BuildingView *tower = nullptr;
    game::BuildingView *hut = nullptr;
    game::BuildingView *opener = nullptr;
    game::CharacterView *raider = nullptr;
    game::RwChestPlacement *chestSpot = nullptr;
    CountedCollectable *ore = nullptr;
    // Declared last because it takes references to the members above. It is constructed before the
    // fixture's constructor body runs, so at that moment the scope is not yet built and the island
    // does not exist.
    game::OpenIslandAddedReactiveSystem system{
        contexts.game(), dataLoad, islandCharacters, buildingsController, navMesh, gameData, scope, chests, *scenes};
};

TEST_F(IslandFixture, OpeningRegistersTheIslandOnceInOrder) {
    game::OcOpenIsland &island = Opener(1);
    system.Execute();

    EXPECT_TRUE(island.IsActivate);
    EXPECT_TRUE(content->ActiveInHierarchy());
    EXPECT_EQ(zone->openIsland.Get(), &island) << "the castle's capture zone knows its island";
    // The mesh is built after the saved buildings are restored or destroyed and before the raider
    // spawns, and the battle check closes the sequence. Hut leaves no entry, which is why its
    // entity is checked separately.
    EXPECT_EQ(journal, (Journal{"collectable Ore", "chest ChestSpot", "restore guid-Barracks level 2",
                                "destroy from save guid-Tower", "build mesh", "spawn Raider", "check battle"}));
    EXPECT_NE(hut->Entity(), nullptr) << "a building without a record is registered as authored";
    EXPECT_EQ(Listed(*barracks), 1);
    EXPECT_EQ(Listed(*hut), 1);
    EXPECT_EQ(sceneData.Characters.size(), 1u);
    EXPECT_EQ(sceneData.RwChestPlacements.size(), 1u);

    // Emptied so that the last check sees entries from the second round alone. Going to level 2
    // and back reaches level 1 again, which must not open the island a second time.
    journal.clear();
    opener->SetLevel(2);
    opener->SetLevel(1);
    system.Execute();
    EXPECT_TRUE(journal.empty()) << "an open island stays open and registers nothing again";
}

TEST_F(IslandFixture, WhatTheInventoryListsIsNotHandledAgain) {
    // One item of each kind is listed beforehand, and their four entries drop out of the journal.
    // Tower is not listed, so it is still destroyed, and the mesh build and battle check still
    // run.
    sceneData.Buildings.emplace_back(barracks);
    sceneData.Characters.emplace_back(raider);
    sceneData.RwChestPlacements.emplace_back(chestSpot);
    sceneData.CollectedResources.emplace_back(ore);
    Opener(1);
    system.Execute();
    EXPECT_EQ(journal, (Journal{"destroy from save guid-Tower", "build mesh", "check battle"}));
    // Nothing in this test injects Barracks, so a missing entity proves that the system left it
    // alone.
    EXPECT_EQ(barracks->Entity(), nullptr) << "a listed building is not injected a second time";
}

// `restoredLevel` is in place before the first Execute; `laterLevels` are applied in order after
// it.
struct LevelRow {
    const char *name;
    int32_t restoredLevel;
    std::vector<int32_t> laterLevels;
    bool opens;
};

void PrintTo(const LevelRow &row, std::ostream *out) {
    *out << row.name;
}

class IslandOpenLevel : public IslandFixture, public ::testing::WithParamInterface<LevelRow> {};

TEST_P(IslandOpenLevel, OpensOnlyWhenSeenAtLevelOne) {
    const LevelRow &row = GetParam();
    game::OcOpenIsland &island = Opener(row.restoredLevel);
    system.Execute();
    // Execute is not called again, so an island that opens here does so in direct response to
    // SetLevel.
    for (int32_t level : row.laterLevels)
        opener->SetLevel(level);
    EXPECT_EQ(island.IsActivate, row.opens);
    EXPECT_EQ(content->ActiveInHierarchy(), row.opens);
    // The battle check ends the registration, so its count tells whether that ran once or not at
    // all.
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "check battle"), row.opens ? 1 : 0);
    EXPECT_EQ(zone->openIsland.Get(), &island) << "the castle is linked whether or not the island opens";
}

// The level must be exactly 1, not at least 1: the row that goes from 0 to 2 and 3 stays closed,
// as does the one restored at 2.
INSTANTIATE_TEST_SUITE_P(Rows, IslandOpenLevel,
                         ::testing::Values(LevelRow{"RestoredAtLevelOneOpensAtFirstProcessing", 1, {}, true},
                                           LevelRow{"RaisedToLevelOneLaterOpens", 0, {1}, true},
                                           LevelRow{"RestoredAtLevelTwoNeverOpens", 2, {}, false},
                                           LevelRow{"SkippingLevelOneNeverOpens", 0, {2, 3}, false},
                                           LevelRow{"UnbuiltStaysClosed", 0, {}, false}),
                         [](const ::testing::TestParamInfo<LevelRow> &info) { return std::string(info.param.name); });

} // namespace
} // namespace level_test
