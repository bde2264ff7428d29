// The shipped main level under the real application and level scopes, run
// headless in-process as the program runs it: its buildings are injected
// and each gets its entity, its view record and its guid, with no error.

#include "game/buildings/ShippedLevelFixture.h"

#include "game/battle/MapGuid.h"
#include "game/buildings/components/BuildingView.h"
#include "game/buildings/components/LevelView.h"
#include "game/buildings/components/OcBallista.h"
#include "game/config/tables/BuildingData.h"
#include "game/config/tables/GameConfig.h"
#include "game/core/ecs/GameEntity.h"
#include "game/core/signals/LevelSignals.h"

#include "engine/nav/NavSurface.h"
#include "engine/reactive/CompositeDisposable.h"
#include "engine/signals/SignalBus.h"

#include <algorithm>
#include <chrono>
#include <map>
#include <set>
#include <string>
#include <thread>

namespace shipped_test {
namespace {

// Waits for the injected buildings, lets the game run on, then follows the links of each one: view
// to definition, view to entity and back, view to guid and view to look.
TEST_F(ShippedLevel, EveryBuildingGetsItsEntityRecordAndGuidWithoutAnError) {
    LoadGame();
    engine::SceneManager &scenes = *services.scenes;

    std::vector<game::BuildingView *> buildings;
    // The count and the entities are tested together, since a view can be found before its entity
    // is assigned. The list is captured by reference, so after the wait it holds the result of the
    // last search.
    RunUntil([&] {
        buildings = scenes.FindObjectsOfType<game::BuildingView>(true);
        return buildings.size() == 16 && std::all_of(buildings.begin(), buildings.end(),
                                                     [](game::BuildingView *b) { return b->Entity() != nullptr; });
    });
    RunFrames(30); // what follows the injection must not log an error either

    ASSERT_EQ(buildings.size(), 16u);
    std::map<std::string, game::BuildingView *> byDefinition;
    for (game::BuildingView *building : buildings) {
        ASSERT_NE(building->BuildingData(), nullptr) << building->Name();
        byDefinition[building->BuildingData()->Id()] = building;
        game::GameEntity *entity = building->Entity();
        ASSERT_NE(entity, nullptr) << building->Name();
        // Checked before the record is read in the next line, which relies on its presence.
        ASSERT_TRUE(entity->hasBuildingView());
        EXPECT_EQ(entity->buildingView().BuildingView.Get(), building);
        const auto *mapGuid = building->GetComponent<game::MapGuid>();
        ASSERT_NE(mapGuid, nullptr);
        // Tested apart from the comparison below, because two empty guids would also be equal.
        EXPECT_FALSE(building->Guid().empty());
        EXPECT_EQ(building->Guid(), mapGuid->Guid());
        ASSERT_NE(building->LevelView(), nullptr);
        // The ballista's look follows the ballista level, not its building level.
        const int32_t looks = building->GetComponent<game::OcBallista>() != nullptr
                                  ? appScope->Resolve<game::GameConfig>().BallistaMaxLevel()
                                  : building->BuildingData()->MaxLevel();
        // Index 0 is the building site, so a building with a maximum level of 3 needs four
        // entries, 0 to 3.
        EXPECT_EQ(building->LevelView()->LevelsCount(), looks + 1)
            << building->Name() << ": a site and a look per level";
    }
    // Sixteen views and sixteen different ids mean that each definition is used exactly once: a
    // duplicate would overwrite its map entry and leave another id missing.
    EXPECT_EQ(byDefinition.count("Castle"), 1u);
    EXPECT_EQ(byDefinition.count("Sawmill"), 1u);
    EXPECT_EQ(byDefinition.count("Quarry"), 1u);
    EXPECT_EQ(byDefinition.count("Farm"), 1u);
    EXPECT_EQ(byDefinition.count("Keep"), 1u);
    EXPECT_EQ(byDefinition.count("Workshop"), 1u);
    EXPECT_EQ(byDefinition.count("Barracks"), 1u);
    EXPECT_EQ(byDefinition.count("Camp"), 1u);
    EXPECT_EQ(byDefinition.count("Forge"), 1u);
    EXPECT_EQ(byDefinition.count("Ballista"), 1u);
    EXPECT_EQ(byDefinition.count("Market"), 1u);
    EXPECT_EQ(byDefinition.count("House"), 1u);
    EXPECT_EQ(byDefinition.count("Stall"), 1u);
    EXPECT_EQ(byDefinition.count("Depot"), 1u);
    EXPECT_EQ(byDefinition.count("Carthouse"), 1u);
    EXPECT_EQ(byDefinition.count("Recycler"), 1u);
    ExpectNoError();
}

// A new profile: the castle is built at level 1 and the sawmill, which needs
// it, unlocked; the level starts once its mesh is built.
TEST_F(ShippedLevel, MainLevelStartsAfterItsMeshWithTheCastleBuilt) {
    LoadGame();
    engine::SceneManager &scenes = *services.scenes;
    engine::CompositeDisposable taps;
    std::vector<std::string> journal;
    std::set<engine::SignalBus *> tapped; // each scene scope's bus, once
    // The mesh bakes on a worker thread: wait on the wall clock, not a frame count.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    // The search for contexts is repeated after each frame because scopes appear while scenes
    // load. The loop ends at the first start signal or at the deadline, and the assertions below
    // tell the two apart.
    while (std::count(journal.begin(), journal.end(), "start") == 0 && std::chrono::steady_clock::now() < deadline) {
        kernel.RunFrame();
        // Gives the worker thread time to bake instead of spinning through frames.
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        for (engine::SceneContext *context : scenes.FindObjectsOfType<engine::SceneContext>(true)) {
            engine::Scope *level = context->Container();
            auto *bus = level != nullptr ? level->TryResolve<engine::SignalBus>() : nullptr;
            // The insert has to come last. A bus seen before it declares the signal is then not
            // marked as tapped and gets another chance on a later frame.
            if (bus == nullptr || !bus->IsDeclared<game::SignalLevelStart>() || !tapped.insert(bus).second)
                continue;
            bus->GetStream<game::SignalLevelStart>()
                .Subscribe([&] {
                    // The surfaces are read inside the handler, so the journal holds their state
                    // at the moment of the signal: "start", then one line for each surface.
                    journal.push_back("start");
                    for (engine::NavSurface *surface : scenes.FindObjectsOfType<engine::NavSurface>(true))
                        journal.push_back(surface->HasData() ? "mesh built" : "mesh missing");
                })
                .AddTo(taps);
        }
    }
    ASSERT_FALSE(tapped.empty()) << "no level scope";
    ASSERT_EQ(std::count(journal.begin(), journal.end(), "start"), 1) << "SignalLevelStart within a minute";
    // One line is the start and at least one more must come from a surface. Without this check a
    // level with no surface would pass the next one unnoticed.
    EXPECT_GE(journal.size(), 2u) << "the level has a navigation surface";
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "mesh missing"), 0) << "the mesh is built before the start";

    std::map<std::string, game::BuildingView *> byDefinition;
    for (game::BuildingView *building : scenes.FindObjectsOfType<game::BuildingView>(true))
        byDefinition[building->BuildingData()->Id()] = building;
    // The lookups below use operator[], which adds a null pointer for an unknown id, so the full
    // set is required first.
    ASSERT_EQ(byDefinition.size(), 16u);
    EXPECT_EQ(byDefinition["Castle"]->Level(), 1);
    EXPECT_TRUE(byDefinition["Castle"]->IsActive());
    EXPECT_FALSE(byDefinition["Sawmill"]->IsLocked());
    // Unlocked does not mean built: the sawmill may be built now but is still at level 0.
    EXPECT_EQ(byDefinition["Sawmill"]->Level(), 0);
    EXPECT_TRUE(byDefinition["Quarry"]->IsLocked()) << "it needs the sawmill";
    EXPECT_TRUE(byDefinition["Farm"]->IsLocked()) << "it needs the castle at 2";
    EXPECT_TRUE(byDefinition["Market"]->IsLocked()) << "it needs the quarry";
    EXPECT_TRUE(byDefinition["Ballista"]->IsLocked()) << "it needs the barracks";
    // These are the far end of a chain: castle, sawmill, quarry, market. Only its first link is
    // met on a new profile, so everything from the quarry on stays locked.
    for (const char *marketBuilding : {"House", "Stall", "Depot", "Recycler"})
        EXPECT_TRUE(byDefinition[marketBuilding]->IsLocked()) << marketBuilding << " needs the market";
    ExpectNoError();
    // The handlers capture the journal and the scene manager by reference, so they are cut off
    // while both still exist.
    taps.Dispose();
}

} // namespace
} // namespace shipped_test
