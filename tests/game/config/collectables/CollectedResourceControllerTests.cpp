/*
 * Checks the registry that lists a level's collectable objects, relays their regrowth, answers
 * nearest and cone queries, and saves and restores rewarded chests. The tests inject scene
 * objects, which announce themselves on a shared signal bus, and give the registry the scene data
 * and then the loaded game. The registry keeps its list inside the scene data it was handed, so
 * the tests read their own sceneData to see what is registered. Collectables destroyed for good
 * are carried by guid in the game data, which is how one level's result reaches the next.
 */
#include "CollectablesFixture.h"

#include "game/config/collectables/CollectedResourceController.h"
#include "game/core/save/GameDataVo.h"
#include "game/core/save/JsonSerializerSettings.h"
#include "game/core/save/LevelVo.h"
#include "game/core/save/SaveRecordJson.h"
#include "game/core/scenes/SceneLoadedDto.h"
#include "game/monetisation/RwChestPlacement.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace collectables_test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class CollectedResourceControllerTest : public CollectablesFixture {
protected:
    CollectedResourceControllerTest() { NewLevel(); }
    // Runs before the base fixture is torn down, so the registry is disposed while the bus and
    // scenes it was built on still exist.
    ~CollectedResourceControllerTest() override { _registry->Dispose(); }

    // A fresh level scope's registry over an empty inventory.
    void NewLevel() {
        // The old registry is closed before the scene data is cleared and a new one starts on the
        // same bus. On the first call, from the constructor, there is none to close.
        if (_registry)
            _registry->Dispose();
        sceneData = game::SceneLoadedDto{};
        _registry = std::make_unique<game::CollectedResourceController>(bus, *scenes);
        _registry->Initialize();
        // The raw pointer must be refreshed here, because the assignment above deleted the
        // registry it pointed to.
        registry = _registry.get();
    }

    // The level start: the loader injects the scene's collectables, then
    // hands over the inventory and the saved game.
    void StartLevel(const std::vector<game::InteractiveObject *> &objects) {
        for (game::InteractiveObject *object : objects)
            Inject(*object);
        registry->SetSceneData(sceneData);
        registry->SetLoadedData(gameData, false);
    }
    // Reads the registry's list back from sceneData in list order, which the tests compare too. An
    // entry whose object no longer exists becomes "<gone>" instead of being dereferenced.
    std::vector<std::string> Registered() const {
        std::vector<std::string> names;
        for (const auto &entry : sceneData.CollectedResources)
            names.push_back(entry ? entry->Name() : "<gone>");
        return names;
    }
    static std::vector<std::string> NamesOf(const std::vector<game::CollectedResource *> &list) {
        std::vector<std::string> names;
        for (const game::CollectedResource *resource : list)
            names.push_back(resource->Name());
        return names;
    }
    // Turns a null result into text, so a query that finds nothing can be compared by name like
    // the others.
    static std::string NameOf(const game::CollectedResource *resource) {
        return resource != nullptr ? resource->Name() : "<none>";
    }

    game::SceneLoadedDto sceneData;
    std::shared_ptr<game::GameDataVo> gameData = std::make_shared<game::GameDataVo>();
    game::CollectedResourceController *registry = nullptr;

private:
    std::unique_ptr<game::CollectedResourceController> _registry;
};

// ---- registration ----

TEST_F(CollectedResourceControllerTest, RegistersCollectablesOnlyOnceAndOnlyAfterTheInventory) {
    ScriptedObject &early = Injected("early");
    // The object was announced before the registry had any scene data, so that signal adds
    // nothing.
    EXPECT_THAT(Registered(), IsEmpty());
    registry->SetSceneData(sceneData);
    ScriptedObject &late = Injected("late");
    Inject(late); // injected again when an island opens
    EXPECT_THAT(Registered(), ElementsAre("late"));

    // The loaded game brings in "early", which missed its signal. It lands behind "late", and
    // "late" is not added a second time.
    registry->SetLoadedData(gameData, false);
    EXPECT_THAT(Registered(), ElementsAre("late", "early"));

    bus.Fire(game::SignalCollectedResourceDestroy{&early});
    bus.Fire(game::SignalCollectedResourceDestroy{&early}); // no longer registered
    EXPECT_THAT(Registered(), ElementsAre("late"));
    // Destroying the scene object is enough to unregister it; the test fires no destroy signal by
    // hand here.
    scenes->DestroyImmediate(late.GameObject());
    EXPECT_THAT(Registered(), IsEmpty());
}

TEST_F(CollectedResourceControllerTest, RelaysEachRegisteredRepairOnceWhileTheObjectLives) {
    auto &leader = Leader();
    ScriptedObject &tree = Injected("tree");
    registry->SetSceneData(sceneData);
    ScriptedObject &bush = Injected("bush");
    registry->SetLoadedData(gameData, false); // relays the tree, and not the bush a second time
    std::vector<std::string> repaired;
    registry->OnRepair()
        .Subscribe([&repaired](game::CollectedResource *r) { repaired.push_back(r->Name()); })
        .AddTo(taps);

    tree.ApplyDamage(10.0f, leader.view.get());
    bush.ApplyDamage(10.0f, leader.view.get());
    // Ten seconds of regrowth plus one frame of 0.125 s, so both waits have run out.
    Seconds(10.125);
    EXPECT_THAT(repaired, ElementsAre("tree", "bush"));

    // A regrowth that outlives its scene object's relay reaches nobody.
    repaired.clear();
    bush.RepairResource();
    // Only the tree's relay ends with its object. The bush still reports, which gives the second
    // "bush" below.
    scenes->DestroyImmediate(tree.GameObject());
    bush.RepairResource();
    EXPECT_THAT(repaired, ElementsAre("bush", "bush"));
}

TEST_F(CollectedResourceControllerTest, ACollectableDestroyedForGoodStaysGoneAfterSaveAndReload) {
    auto &leader = Leader();
    // Builds the same four objects for both levels, at fixed indices: 0 rock, 1 tree, 2 island
    // rock, 3 island tree. The flag decides whether the two island objects start active.
    auto levelScene = [&](bool isIslandOpen) {
        PlaceOptions closed;
        closed.isActive = isIslandOpen;
        std::vector<game::InteractiveObject *> objects;
        for (const char *name : {"rock", "tree"})
            objects.push_back(Place(name).object);
        objects.push_back(Place("island rock", closed).object);
        objects.push_back(Place("island tree", closed).object);
        // Without regrowth, a collect destroys the object for good, and that is what puts its guid
        // into the saved list.
        for (game::InteractiveObject *object : objects)
            object->shouldRepair = false;
        return objects;
    };
    std::vector<game::InteractiveObject *> first = levelScene(true);
    StartLevel(first);
    first[0]->ApplyDamage(100.0f, leader.view.get());
    first[2]->ApplyDamage(100.0f, leader.view.get());
    EXPECT_THAT(*gameData->LevelVo->CollectedResourceDestroyed, ElementsAre("guid-rock", "guid-island rock"));

    // Through the save file's text into a fresh level with the island closed.
    std::string error;
    gameData = game::SaveRecordJson<game::GameDataVo>::FromJson(
        game::SaveRecordJson<game::GameDataVo>::ToJson(*gameData, game::JsonSerializerSettings::WithCustomResolver()),
        error);
    ASSERT_NE(gameData, nullptr) << error;
    // The first level's objects must be gone at once, since the second level places objects with
    // the same names and guids.
    for (game::InteractiveObject *object : first)
        scenes->DestroyImmediate(object->GameObject());
    NewLevel();
    std::vector<game::InteractiveObject *> second = levelScene(false);
    // These references turn false when their object is destroyed, so they can still be tested
    // after the rocks are gone, where a plain pointer would dangle.
    engine::ObjectRef<engine::SceneObject> rock = &second[0]->GameObject();
    engine::ObjectRef<engine::SceneObject> islandRock = &second[2]->GameObject();
    engine::ObjectRef<engine::SceneObject> islandTree = &second[3]->GameObject();
    StartLevel(second);
    // Both rocks are left out as destroyed, and the island tree is left out while its island is
    // closed, although its object survives.
    EXPECT_THAT(Registered(), ElementsAre("tree"));
    Frame();
    EXPECT_FALSE(rock);
    EXPECT_FALSE(islandRock) << "a destroyed collectable on a closed island came back";
    EXPECT_TRUE(islandTree);
}

// ---- nearest queries ----

TEST_F(CollectedResourceControllerTest, NearestQueriesSkipSpentAndMissingObjectsAndKeepTheFirstOnATie) {
    auto &leader = Leader();
    // Both "spent" and "gone" stand 1 unit from the origin, nearer than the tied pair at 3 units,
    // so a query that failed to skip them would return the wrong name.
    ScriptedObject &spent = Injected("spent", glm::vec3(1, 0, 0));
    ScriptedObject &gone = Injected("gone", glm::vec3(0, 0, 1));
    Injected("first", glm::vec3(3, 0, 0));
    Injected("second", glm::vec3(-3, 0, 0));
    Injected("far", glm::vec3(0, 0, 9));
    registry->SetSceneData(sceneData);
    registry->SetLoadedData(gameData, false);
    spent.ApplyDamage(100.0f, leader.view.get());
    gone.GameObject().SetActive(false); // deactivated, then destroyed while still listed
    sceneData.CollectedResources.emplace_back(nullptr);
    scenes->Destroy(gone.GameObject());
    // Destroy is deferred, so a frame must pass before the listed object is really gone.
    Frame();

    const glm::vec3 origin(0.0f);
    EXPECT_EQ(NameOf(registry->GetNearestMiningResource(origin)), "first");
    EXPECT_EQ(NameOf(registry->GetNearestMiningResourceByType(origin, "Wood")), "first");
    EXPECT_EQ(NameOf(registry->GetNearestMiningResourceByType(origin, "Berries")), "<none>");
    // The cone query does not ask whether an object can be collected, so the spent one at distance
    // 1 is returned. "first" lies in the same direction, but its 3 units exceed the range of 2.
    EXPECT_THAT(NamesOf(registry->GetNearestMiningResourcesByAngleRange(origin, {1, 0, 0}, 2.0f, 90.0f)),
                ElementsAre("spent"));
}

TEST_F(CollectedResourceControllerTest, QueriesOnAnEmptyRegistryFindNothing) {
    registry->SetSceneData(sceneData);
    EXPECT_EQ(registry->GetNearestMiningResource({}), nullptr);
    EXPECT_EQ(registry->GetNearestMiningResourceByType({}, "Wood"), nullptr);
    EXPECT_THAT(registry->GetNearestMiningResourcesByAngleRange({}, {0, 0, 1}, 5.0f, 90.0f), IsEmpty());
}

TEST_F(CollectedResourceControllerTest, ByTypeFindsTheShownVariantsCurrencyAndOnlyActiveObjects) {
    auto &leader = Leader();
    PlaceOptions options;
    FakeVariable *variant = nullptr;
    options.position = glm::vec3(5, 0, 0);
    options.decorate = [&](engine::SceneObject &root) {
        engine::SceneObject &look = scenes->CreateObject("berry look");
        look.GetTransform().SetParent(&root.GetTransform(), false);
        look.SetActive(false);
        variant = &root.AddComponent<FakeVariable>();
        variant->levelView = &look.AddComponent<FakeLevelView>();
        // A roll from 0 to 99 is at most 99, so the variant appears at the first regrowth.
        variant->chance = 99;
        variant->collectedCurrency = std::make_shared<game::CurrencyAmount>(berries, 3);
    };
    ScriptedObject &bush = *Place("bush", options).object;
    bush.repairTime = kFrame;
    ScriptedObject &sleeping = Injected("sleeping berries", glm::vec3(1, 0, 0));
    sleeping.collectedCurrency = std::make_shared<game::CurrencyAmount>(berries, 3);
    StartLevel({&bush});
    // The sleeping object is listed, yields berries and is nearer than the bush, 1 unit against 5,
    // so only its inactive state can keep it out of the result.
    sceneData.CollectedResources.emplace_back(&sleeping);
    sleeping.GameObject().SetActive(false);

    EXPECT_EQ(registry->GetNearestMiningResourceByType({}, "Berries"), nullptr);
    bush.ApplyDamage(1.0f, leader.view.get());
    Frame();
    Frame();
    ASSERT_TRUE(bush.IsInteractiveObjectVariableActive());
    // The bush now answers to the variant's currency and no longer to its own wood, as the next
    // check shows.
    EXPECT_EQ(NameOf(registry->GetNearestMiningResourceByType({}, "Berries")), "bush");
    EXPECT_EQ(registry->GetNearestMiningResourceByType({}, "Wood"), nullptr);
}

TEST_F(CollectedResourceControllerTest, ACone90TakesObjectsUnder45DegreesUpToTheRange) {
    struct Spot {
        const char *name;
        glm::vec3 position;
    };
    const float kRange = 10.0f;
    // A 90 degree cone reaches 45 degrees to each side, and that edge is excluded while the range
    // itself is included. "44 degrees" sits at x = 5 * tan(44) = 4.83 and z = 5. "at the point"
    // has no direction from the origin and still counts.
    const std::vector<Spot> spots = {
        {"ahead", {0, 0, 5}},        {"at the range", {0, 0, kRange}},
        {"at the point", {0, 0, 0}}, {"44 degrees", {std::tan(glm::radians(44.0f)) * 5.0f, 0, 5}},
        {"exactly 45", {5, 0, 5}},   {"50 degrees", {std::tan(glm::radians(50.0f)) * 5.0f, 0, 5}},
        {"behind", {0, 0, -5}},      {"beyond the range", {0, 0, 10.01f}},
    };
    for (const Spot &spot : spots)
        Injected(spot.name, spot.position);
    registry->SetSceneData(sceneData);
    registry->SetLoadedData(gameData, false);
    // The direction has length 2 on purpose: it must not need to be normalised by the caller.
    const auto &cone = registry->GetNearestMiningResourcesByAngleRange({}, {0, 0, 2}, kRange, 90.0f);
    EXPECT_THAT(NamesOf(cone), ElementsAre("ahead", "at the range", "at the point", "44 degrees"));
}

TEST_F(CollectedResourceControllerTest, ASecondListQueryOverwritesTheFirstResult) {
    Injected("north", glm::vec3(0, 0, 5));
    Injected("south", glm::vec3(0, 0, -5));
    registry->SetSceneData(sceneData);
    registry->SetLoadedData(gameData, false);
    // The result is a reference to a list the registry reuses, so it holds only until the next
    // query. A caller that needs it longer must copy it.
    const auto &first = registry->GetNearestMiningResourcesByAngleRange({}, {0, 0, 1}, 10.0f, 90.0f);
    ASSERT_THAT(NamesOf(first), ElementsAre("north"));
    registry->GetNearestMiningResourcesByAngleRange({}, {0, 0, -1}, 10.0f, 90.0f);
    EXPECT_THAT(NamesOf(first), ElementsAre("south"));
    // The query by type fills the same list with its candidates, here both wood objects, although
    // it returns a single one.
    registry->GetNearestMiningResourceByType({}, "Wood");
    EXPECT_THAT(NamesOf(first), ElementsAre("north", "south"));
}

// ---- rewarded chests ----

class FakeChest final : public game::RwChestPlacement {
public:
    std::string guid;
    game::RwChestVo state;
    std::vector<game::RwChestVo> restored;

    std::string Guid() const override { return guid; }
    // Each call returns a new copy, so changing state later does not alter what was handed out.
    std::shared_ptr<game::RwChestVo> GetData() const override { return std::make_shared<game::RwChestVo>(state); }
    void SetData(const game::RwChestVo &data) override { restored.push_back(data); }
};

TEST_F(CollectedResourceControllerTest, ChestStatesAreWrittenOnRequestAndHandedBackToTheirSpot) {
    auto &spot = scenes->CreateObject("chest spot").AddComponent<FakeChest>();
    spot.guid = "chest-1";
    spot.state.CurrentIndex = 2;
    spot.state.IsActive = true;
    auto &stranger = scenes->CreateObject("other spot").AddComponent<FakeChest>();
    stranger.guid = "chest-2";
    sceneData.RwChestPlacements.emplace_back(&spot);
    registry->SetSceneData(sceneData);
    registry->SetLoadedData(gameData, false);

    registry->SaveRwChests();
    EXPECT_THAT(journal, ElementsAre("save"));
    ASSERT_TRUE(gameData->LevelVo->RwChests->Contains("chest-1"));

    registry->CheckRwChest(spot);
    // No state was saved under "chest-2", so this spot must not receive any data, not even a
    // default one.
    registry->CheckRwChest(stranger);
    ASSERT_EQ(spot.restored.size(), 1u);
    EXPECT_EQ(spot.restored[0].CurrentIndex, 2);
    EXPECT_TRUE(spot.restored[0].IsActive);
    EXPECT_THAT(stranger.restored, IsEmpty());
}

} // namespace
} // namespace collectables_test
