// The resources tab's battle cheats on the shipped first island of a debug
// run: winning moves the leader onto the enemy castle's capture zone, and
// the leader's cheat kills it.

#include "game/buildings/ShippedLevelFixture.h"

#include "game/buildings/IBuildingsController.h"
#include "game/buildings/zones/CompleteLevelTriggerZone.h"
#include "game/buildings/zones/TriggerZone.h"
#include "game/characters/CharacterView.h"
#include "game/characters/registry/ICharactersController.h"
#include "game/screens/console/UiDebugConsoleViewPresenter.h"
#include "game/screens/console/UiDebugResourcesView.h"
#include "game/ui_framework/ToggleState.h"

#include "engine/reactive/Subscription.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Toggle.h"

#include <gtest/gtest.h>

#include <glm/glm.hpp>

#include <vector>

namespace {

float FlatDistance(glm::vec3 a, glm::vec3 b) {
    return glm::length(glm::vec2(a.x - b.x, a.z - b.z));
}

class ShippedConsole : public shipped_test::ShippedLevel {
protected:
    // island_1 as `castle --debug` reaches it, prepared; null when it never got ready.
    engine::Scope *StartDebugIsland() {
        services.isDebugVersion = true;
        LoadGame();
        engine::Scope *main = WaitForPrepared("game_level");
        EXPECT_NE(main, nullptr) << "the main level never got ready";
        if (main == nullptr)
            return nullptr;
        main->Resolve<game::ISceneController>().LoadTravelLevel(0);
        engine::Scope *island = WaitForPrepared("island_1");
        EXPECT_NE(island, nullptr) << "island_1 never got ready";
        if (island != nullptr)
            RunFrames(10);
        return island;
    }
    // The console opened on its resources tab, as a player picks it.
    static game::UiDebugResourcesView *ResourcesTab(engine::Scope &level) {
        auto *console = level.TryResolve<game::UiDebugConsoleViewPresenter>();
        if (console == nullptr || console->View() == nullptr || console->ToggleStates().size() < 4)
            return nullptr;
        console->Show();
        game::ToggleState &tab = *console->ToggleStates()[3].Get();
        tab.Toggle.Get()->SetIsOn(true);
        return dynamic_cast<game::UiDebugResourcesView *>(tab.View.Get());
    }
};

TEST_F(ShippedConsole, WinningPutsTheLeaderOnTheCastleZoneAndKillsEveryEnemy) {
    engine::Scope *island = StartDebugIsland();
    ASSERT_NE(island, nullptr);
    game::UiDebugResourcesView *resources = ResourcesTab(*island);
    ASSERT_NE(resources, nullptr) << "a debug run's island has the console's resources tab";
    auto &characters = island->Resolve<game::ICharactersController>();
    auto *castle = dynamic_cast<game::CompleteLevelTriggerZone *>(
        island->Resolve<game::IBuildingsController>().GetBuildingById("Castle"));
    ASSERT_NE(castle, nullptr) << "island_1's \"Castle\" is its capture zone";
    ASSERT_NE(castle->TriggerZone(), nullptr);
    ASSERT_NE(characters.PlayerMainTransform(), nullptr);
    ASSERT_FALSE(characters.Enemies().empty());
    const glm::vec3 zone = castle->TriggerZone()->GameObject().GetTransform().Position();
    ASSERT_GT(FlatDistance(characters.PlayerMainTransform()->Position(), zone), 5.0f)
        << "the leader starts away from the castle";
    ASSERT_TRUE(resources->buttonWinNow.Get()->GameObject().ActiveSelf()) << "battle cheats show on islands";

    resources->buttonWinNow.Get()->Click();
    const float right = FlatDistance(characters.PlayerMainTransform()->Position(), zone);
    RunFrames(10); // the damage lands through each character's graph

    EXPECT_LT(right, 1.5f) << "snapped onto the mesh at the zone";
    int alive = 0;
    for (const auto &enemy : characters.Enemies())
        alive += enemy.Get() != nullptr && !enemy.Get()->IsDeath() ? 1 : 0;
    EXPECT_EQ(alive, 0) << "enemies left standing";
    ExpectNoError();
}

TEST_F(ShippedConsole, TheLeaderCheatKillsTheLeader) {
    engine::Scope *island = StartDebugIsland();
    ASSERT_NE(island, nullptr);
    game::UiDebugResourcesView *resources = ResourcesTab(*island);
    ASSERT_NE(resources, nullptr);
    auto &characters = island->Resolve<game::ICharactersController>();
    game::CharacterView *leader = characters.PlayerMain();
    ASSERT_NE(leader, nullptr);
    ASSERT_GT(leader->Health.Value(), 0.0f);
    std::vector<game::CharacterView *> deaths;
    float healthAtDeath = 1.0f;
    // A player unit's object goes at its death, so the leader is read only
    // while the registry reports it.
    engine::Subscription watch = characters.OnDeathCharacter().Subscribe([&](game::CharacterView *view) {
        deaths.push_back(view);
        if (view == leader)
            healthAtDeath = view->Health.Value();
    });

    resources->buttonKillMainPlayer.Get()->Click();
    RunFrames(10); // the damage lands through the leader's graph

    EXPECT_LE(healthAtDeath, 0.0f);
    EXPECT_EQ(deaths, std::vector<game::CharacterView *>{leader}) << "the registry sees the leader die, alone";
    watch.Dispose();
    ExpectNoError();
}

} // namespace
