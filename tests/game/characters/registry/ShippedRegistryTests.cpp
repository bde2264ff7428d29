// The registry in the shipped main level, under the real level scope and
// buildings service: the leader is registered once the mesh is built and
// before the level start.

#include "game/buildings/ShippedLevelFixture.h"

#include "game/characters/CharacterView.h"
#include "game/characters/registry/ICharactersController.h"
#include "game/core/signals/LevelSignals.h"

#include "engine/reactive/CompositeDisposable.h"
#include "engine/scene/SceneObject.h"
#include "engine/signals/SignalBus.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace shipped_test {
namespace {

TEST_F(ShippedLevel, TheMainLevelRegistersItsLeaderOnceAfterTheMeshAndBeforeTheLevelStart) {
    LoadGame();
    engine::Scope *scope = nullptr;
    ASSERT_TRUE(RunUntil([&] { return (scope = LevelScopeWith<game::ICharactersController>()) != nullptr; }));
    auto &registry = scope->Resolve<game::ICharactersController>();
    auto &bus = scope->Resolve<engine::SignalBus>();
    std::vector<std::string> order;
    engine::CompositeDisposable taps;
    bus.GetStream<game::SignalReBuildNavMesh>().Subscribe([&] { order.push_back("mesh"); }).AddTo(taps);
    bus.GetStream<game::SignalLevelStart>().Subscribe([&] { order.push_back("level start"); }).AddTo(taps);
    registry.OnCreateCharacter()
        .Subscribe([&](game::CharacterView *view) {
            if (view->IsMainPlayer())
                order.push_back("leader");
        })
        .AddTo(taps);
    // The mesh bakes on a worker thread: wait on the wall clock, not a frame count.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (std::count(order.begin(), order.end(), "level start") == 0 && std::chrono::steady_clock::now() < deadline) {
        kernel.RunFrame();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_EQ(std::count(order.begin(), order.end(), "level start"), 1) << ::testing::PrintToString(order);

    EXPECT_EQ(std::count(order.begin(), order.end(), "leader"), 1) << ::testing::PrintToString(order);
    const auto leader = std::find(order.begin(), order.end(), "leader");
    EXPECT_NE(std::find(order.begin(), leader, "mesh"), leader) << "the mesh is built first";
    EXPECT_LT(leader - order.begin(), std::find(order.begin(), order.end(), "level start") - order.begin());
    game::CharacterView *playerMain = registry.PlayerMain();
    ASSERT_NE(playerMain, nullptr);
    // The scene's leader: for now a view over the leader's stand-in object.
    engine::SceneObject *tagged = services.scenes->FindWithTag(game::CharacterView::kTagPlayerLeader);
    ASSERT_NE(tagged, nullptr);
    EXPECT_EQ(registry.PlayerMainTransform(), &tagged->GetTransform());
    EXPECT_TRUE(playerMain->IsMainPlayer());
    EXPECT_TRUE(playerMain->HasInit());
    RunFrames(30);
    ExpectNoError();
}

} // namespace
} // namespace shipped_test
