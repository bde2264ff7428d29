// The shipped main level under the real application and level scopes: the
// providers find the castle that expands and the workshop that upgrades the
// leader, whose zone stays off until it is built.

#include "game/buildings/ShippedLevelFixture.h"

#include "game/buildings/components/BuildingView.h"
#include "game/buildings/components/OcCharacterUpgrade.h"
#include "game/config/tables/BuildingData.h"
#include "game/core/ecs/GameEntity.h"
#include "game/core/providers/IBuildingsProvider.h"

#include "engine/di/SceneContext.h"

namespace shipped_test {
namespace {

// The castle marks the main castle's expansion and stands for the player's
// level, and the workshop upgrades the leader; on a new profile the workshop
// is not built, so its zone is off.
TEST_F(ShippedLevel, ProvidersFindTheCastleAsExpansionAndPlayerLevelAndTheWorkshopWithItsZoneOff) {
    LoadGame();
    engine::SceneManager &scenes = *services.scenes;
    game::IBuildingsProvider *provider = nullptr;
    RunUntil([&] {
        for (engine::SceneContext *context : scenes.FindObjectsOfType<engine::SceneContext>(true)) {
            engine::Scope *level = context->Container();
            provider = level != nullptr ? level->TryResolve<game::IBuildingsProvider>() : nullptr;
            if (provider != nullptr && provider->GetCharacterUpgradeEntity() != nullptr)
                return true;
        }
        return false;
    });
    RunFrames(30);

    ASSERT_NE(provider, nullptr) << "no level scope";
    game::BuildingView *castle = provider->GetCastleExpandMain();
    ASSERT_NE(castle, nullptr);
    EXPECT_EQ(castle->BuildingData()->Id(), "Castle");
    game::GameEntity *characterLevel = provider->GetCharacterLevelEntity();
    ASSERT_NE(characterLevel, nullptr) << "a requirement on the castle reads as the player's level";
    EXPECT_EQ(characterLevel->buildingView().BuildingView.Get(), castle);
    game::GameEntity *workshop = provider->GetCharacterUpgradeEntity();
    ASSERT_NE(workshop, nullptr);
    game::BuildingView *view = workshop->buildingView().BuildingView.Get();
    EXPECT_EQ(view->Name(), "Building_Workshop");
    EXPECT_EQ(view->Level(), 0);
    EXPECT_FALSE(view->IsLocked()) << "the built castle unlocks it";
    game::TriggerZone *zone = workshop->buildingCharacterUpgrade().Data->ActivateTriggerZone();
    ASSERT_NE(zone, nullptr);
    EXPECT_FALSE(zone->GameObject().ActiveSelf());
    ExpectNoError();
}

} // namespace
} // namespace shipped_test
