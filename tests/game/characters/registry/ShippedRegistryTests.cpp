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
#include <string>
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
    ASSERT_TRUE(RunUntil([&] { return std::count(order.begin(), order.end(), "level start") > 0; }, 600))
        << ::testing::PrintToString(order);

    EXPECT_EQ(std::count(order.begin(), order.end(), "leader"), 1) << ::testing::PrintToString(order);
    const auto leader = std::find(order.begin(), order.end(), "leader");
    EXPECT_NE(std::find(order.begin(), leader, "mesh"), leader) << "the mesh is built first";
    EXPECT_LT(leader - order.begin(), std::find(order.begin(), order.end(), "level start") - order.begin());
    game::CharacterView *playerMain = registry.PlayerMain();
    ASSERT_NE(playerMain, nullptr);
    EXPECT_EQ(&static_cast<engine::Component *>(playerMain)->GameObject(),
              services.scenes->FindWithTag(game::CharacterView::kTagPlayerLeader));
    EXPECT_EQ(registry.PlayerMainTransform(), &playerMain->GetTransform());
    RunFrames(30);
    ExpectNoError();
}

} // namespace
} // namespace shipped_test
