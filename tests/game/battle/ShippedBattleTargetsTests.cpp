// island_1's battle pieces under the program's own scopes: the level loads
// without an error, and its targets, tower and progress work as a player
// meets them.

#include "game/buildings/ShippedLevelFixture.h"

#include "game/battle/IBattleController.h"
#include "game/battle/IProgressBattleController.h"
#include "game/buildings/components/BuildingView.h"
#include "game/buildings/components/OcBuildingTarget.h"
#include "game/characters/CharacterView.h"
#include "game/characters/registry/ICharactersController.h"
#include "game/config/currencies/LootAnimation.h"
#include "game/core/ecs/GameEntity.h"
#include "game/core/scenes/ISceneController.h"
#include "game/core/signals/LevelSignals.h"

#include "game/screens/support/ScreenShot.h"

#include "engine/camera/Camera.h"
#include "engine/reactive/CompositeDisposable.h"
#include "engine/signals/SignalBus.h"
#include "engine/ui/UiEventSystem.h"

#include <gmock/gmock.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace shipped_test {
namespace {

// Adds to the shipped level the trip to the first island, a journal of building signals and
// lookups by object name. The journal holds names in place of guids, so a test can state the
// expected order in readable words.
class ShippedIsland : public ShippedLevel {
protected:
    // Loads the main level, then travels to island_1 and waits for its start.
    engine::Scope *LoadIsland() {
        LoadGame();
        engine::Scope *main = nullptr;
        RunUntil([&] { return (main = LevelScopeWith<game::IProgressBattleController>()) != nullptr; }, 600);
        if (main == nullptr)
            return nullptr;
        RunFrames(5);
        main->Resolve<game::ISceneController>().LoadTravelLevel(0);
        engine::Scope *island = nullptr;
        // The wait is limited by real time and not by a number of frames. The short sleep after
        // each frame leaves time to work on other threads, which frames run without a pause could
        // outpace.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(90);
        bool started = false;
        while (!started && std::chrono::steady_clock::now() < deadline) {
            kernel.RunFrame();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            engine::Scope *scope = LevelScopeWith<game::IProgressBattleController>();
            // The main level's scope offers the same interface and may still be found for some
            // frames, so IsTravelLevel tells the two apart. Comparing with island keeps a scope
            // that was already seen from being subscribed again, which would double each journal
            // entry.
            if (scope != nullptr && scope != island && scope->Resolve<game::ISceneController>().IsTravelLevel()) {
                island = scope;
                auto &bus = island->Resolve<engine::SignalBus>();
                bus.GetStream<game::SignalLevelStart>().Subscribe([&] { started = true; }).AddTo(taps);
                // The journal is attached as soon as the island's scope is seen and not after its
                // start, so building signals fired during the start are recorded too.
                Tap(bus);
            }
        }
        return started ? island : nullptr;
    }
    void Tap(engine::SignalBus &bus) {
        bus.GetStream<game::SignalBuildingDestroyInProcess>()
            .Subscribe([this](const game::SignalBuildingDestroyInProcess &signal) {
                journal.push_back("in process " + Name(signal.Guid));
            })
            .AddTo(taps);
        bus.GetStream<game::SignalBuildingDestroyComplete>()
            .Subscribe([this] { journal.push_back("destroy complete"); })
            .AddTo(taps);
        bus.GetStream<game::SignalBuildingLevelUp>()
            .Subscribe([this](const game::SignalBuildingLevelUp &signal) {
                journal.push_back("level up " + signal.Building->engine::Component::GameObject().Name());
            })
            .AddTo(taps);
    }
    game::BuildingView *Building(const std::string &name) const {
        for (game::BuildingView *view : services.scenes->FindObjectsOfType<game::BuildingView>(true))
            if (view->engine::Component::GameObject().Name() == name)
                return view;
        return nullptr;
    }
    // Counts the pieces lying at this moment, whatever their source. A test that wants the loot of
    // one event takes the difference of two counts.
    size_t LyingLoot() const {
        size_t count = 0;
        for (game::LootAnimation *piece : services.scenes->FindObjectsOfType<game::LootAnimation>(false))
            count += piece != nullptr ? 1 : 0;
        return count;
    }
    std::string Name(const std::string &guid) const {
        for (game::BuildingView *view : services.scenes->FindObjectsOfType<game::BuildingView>(true))
            if (view->Guid() == guid)
                return view->engine::Component::GameObject().Name();
        // A guid that belongs to no building is returned as it is, so an unexpected signal still
        // shows up in the journal.
        return guid;
    }

    std::vector<std::string> journal;
    engine::CompositeDisposable taps;
};

// One hit on the barricade has to bring down the linked camp, unlock the shrine, drop the loot and
// raise the progress. No frame runs between the hit and these checks, so the whole chain must
// finish inside ApplyDamage.
TEST_F(ShippedIsland, TheLinkedPairFallsOnceRaisesTheShrineAndGivesItsStars) {
    engine::Scope *island = LoadIsland();
    ASSERT_NE(island, nullptr) << "island_1 did not start";
    RunFrames(10);
    ExpectNoError();
    auto &progress = island->Resolve<game::IProgressBattleController>();
    game::BuildingView *barricade = Building("Enemy_Barricade");
    game::BuildingView *shrine = Building("Shrine");
    ASSERT_NE(barricade, nullptr);
    ASSERT_NE(shrine, nullptr);
    ASSERT_TRUE(shrine->IsLocked());

    const size_t lootBefore = LyingLoot();
    auto *target = barricade->engine::Component::GameObject().GetComponent<game::OcBuildingTarget>();
    target->ApplyDamage(game::DamageData{target->MaxHealth(), nullptr});
    // 25 and 15 gold, each in at most 10 piles; the camp's experience is credited, not dropped.
    const size_t dropped = LyingLoot() - lootBefore;
    // Two gold rewards with at least one pile each give the lower bound of 2, and ten piles each
    // give the upper bound of 20.
    EXPECT_GE(dropped, 2u);
    EXPECT_LE(dropped, 20u);
    // The order shows the nesting: the shrine rises first, then the camp goes through its whole
    // fall before the barricade reports its own. Each building appears once, so the link between
    // the two does not set off a second fall.
    EXPECT_THAT(journal, ::testing::ElementsAre("level up Shrine", "in process Enemy_Camp", "destroy complete",
                                                "in process Enemy_Barricade", "destroy complete"));
    EXPECT_FALSE(shrine->IsLocked());
    EXPECT_EQ(shrine->Level(), 1);
    // Start health: barricade 40, camp 60, tower 80, the guards' barracks 80 and the enemies; the pair is 100
    // of it.
    float enemies = 0.0f;
    // Sums maximum health, not current health, because progress is measured against the health at
    // the start. Entries whose unit is gone are skipped.
    for (const auto &enemy : island->Resolve<game::ICharactersController>().Enemies())
        if (enemy.Get() != nullptr)
            enemies += enemy.Get()->MaxHealth();
    EXPECT_NEAR(progress.GetCurrentProgress(), 100.0f * 100.0f / (260.0f + enemies), 1e-3f);
    // The pair is 100 out of 260 plus the enemies, so at most about 38 percent. The first star
    // needs 25 percent, that is a total of 400 or less: with enemies worth 140 it is just reached,
    // with 141 it is not.
    const float percent = 100.0f * 100.0f / (260.0f + enemies);
    EXPECT_EQ(progress.GetCurrentStarsCount(), percent >= 50.0f ? 2 : percent >= 25.0f ? 1 : 0);
    RunFrames(30);
    ExpectNoError();
}

TEST_F(ShippedIsland, TheTowerShootsTheLeaderWithinItsReach) {
    engine::Scope *island = LoadIsland();
    ASSERT_NE(island, nullptr) << "island_1 did not start";
    game::CharacterView *leader = island->Resolve<game::ICharactersController>().PlayerMain();
    game::BuildingView *tower = Building("Enemy_Tower");
    ASSERT_NE(leader, nullptr);
    ASSERT_NE(tower, nullptr);
    int hits = 0;
    leader->OnDamage()
        .Subscribe([&](const game::DamageData &hit) { hits += hit.Damaging == tower ? 1 : 0; })
        .AddTo(taps);
    RunFrames(60);
    EXPECT_EQ(hits, 0) << "the leader starts out of reach";
    leader->GetTransform().SetPosition(tower->GetTransform().Position() + glm::vec3(4.0f, 0.0f, 0.0f));
    RunFrames(240); // 4 s: a shot at once, then one every 1.5 s
    // Shots at 0, 1.5 and 3 seconds fit into the 4 seconds. Asking for two leaves room for one
    // that has not landed in time.
    EXPECT_GE(hits, 2);
}

// Reddish: the enemy's walls. Greyish: the rubble left behind.
bool IsReddish(screens_test::ShotRgb c) {
    // Red must lead both other channels by more than 30: (121, 90, 60) passes and (120, 90, 60)
    // does not.
    return c.r > c.g + 30 && c.r > c.b + 30;
}
bool IsGreyish(screens_test::ShotRgb c) {
    // Only neighbouring channels are compared, so red and blue may lie up to 48 apart, as in (148,
    // 124, 100). Reddish needs red more than 30 above green and greyish less than 25, so no colour
    // passes both tests.
    return std::abs(c.r - c.g) < 25 && std::abs(c.g - c.b) < 25;
}

TEST_F(ShippedIsland, TheFallenBarricadeLeavesItsRubbleOnScreen) {
    std::string error;
    // Asked before the island is loaded, so a machine without an offscreen window skips the test
    // without the long load.
    if (!screens_test::ScreenShot::Available(error))
        GTEST_SKIP() << "no offscreen window: " << error;
    engine::Scope *island = LoadIsland();
    ASSERT_NE(island, nullptr) << "island_1 did not start";
    // The leader walked up past the battle start zone, where the camera frames the barricade.
    game::CharacterView *leader = island->Resolve<game::ICharactersController>().PlayerMain();
    ASSERT_NE(leader, nullptr);
    auto &battle = island->Resolve<game::IBattleController>();
    // Waits for the level's preparation to end before the leader is moved, but for no more than
    // 600 frames.
    for (int frame = 0; frame < 600 && !battle.IsLevelPrepareComplete(); ++frame)
        RunFrames(1);
    leader->GetTransform().SetPosition(glm::vec3(0.0f, 0.0f, -8.0f));
    RunFrames(120); // the camera follows
    game::BuildingView *barricade = Building("Enemy_Barricade");
    ASSERT_NE(barricade, nullptr);
    const glm::vec3 wall = barricade->GetTransform().Position() + glm::vec3(0.0f, 0.2f, 0.0f); // the rubble's centre
    engine::UiEventSystem events(*services.scenes);

    screens_test::ShotFrame before =
        screens_test::ScreenShot::Take("island_1_before_fall", *services.scenes, events, *services.content);
    engine::Camera *camera = engine::Camera::Main(*services.scenes);
    ASSERT_NE(camera, nullptr);
    // The screen point is worked out once, before the fall, and used for both pictures. The leader
    // must stay where he is in between: if the camera moved, the second check would look at
    // another spot of the ground.
    const glm::vec3 probe = camera->WorldToScreenPoint(wall);
    ASSERT_GT(before.width, 0);
    EXPECT_TRUE(IsReddish(before.At(glm::vec2(probe))))
        << screens_test::Describe(before.At(glm::vec2(probe))) << " at " << probe.x << ", " << probe.y;

    auto *target = barricade->engine::Component::GameObject().GetComponent<game::OcBuildingTarget>();
    // Damage equal to the maximum health fells the barricade in one hit, whatever health it has
    // left.
    target->ApplyDamage(game::DamageData{target->MaxHealth(), nullptr});
    RunFrames(120); // the collapse plays out and removes itself
    screens_test::ShotFrame after =
        screens_test::ScreenShot::Take("island_1_after_fall", *services.scenes, events, *services.content);
    // This pixel was reddish before, and no colour is both reddish and greyish, so passing here
    // means that the picture really changed at this spot.
    EXPECT_TRUE(IsGreyish(after.At(glm::vec2(probe)))) << screens_test::Describe(after.At(glm::vec2(probe)));
    ExpectNoError();
}

} // namespace
} // namespace shipped_test
