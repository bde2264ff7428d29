// The shipped main level's trade tent under the real application and level
// scopes: once built, the leader's stop in its collect zone fills it from his
// balance, the counter shows the fill and the piles grow.

#include "game/buildings/ShippedLevelFixture.h"

#include "game/battle/IBattleController.h"
#include "game/battle/formations/StockFormation.h"
#include "game/buildings/components/BuildingView.h"
#include "game/buildings/zones/TriggerZone.h"
#include "game/characters/registry/ICharactersController.h"
#include "game/config/currencies/ICurrencyController.h"
#include "game/config/tables/BuildingData.h"
#include "game/core/ecs/GameEntity.h"
#include "game/core/providers/IBuildingsProvider.h"
#include "game/economy/trade/ITradeTentAddedReactiveSystem.h"
#include "game/economy/trade/OcTradeTent.h"
#include "game/screens/common/UiBuildingMarketCapacityView.h"
#include "game/screens/common/UiCurrencyView.h"

#include "engine/physics/PhysicsSystem.h"
#include "engine/ui/Text.h"

namespace shipped_test {
namespace {

// Adds up the items on the tent's display piles, counting a null pile entry as zero. The test
// compares one count from before the payment with one from after it, so the starting number may be
// anything.
size_t PiledItems(const game::OcTradeTent &tent) {
    size_t count = 0;
    for (const auto &pile : tent.StockFormations())
        count += pile ? pile->lootAnimations.size() : 0;
    return count;
}

TEST_F(ShippedLevel, TheLeadersStopInTheBuiltTentsCollectZoneFillsItAndThePilesGrow) {
    LoadGame();
    // Zone contacts need the physics step the program runs each fixed frame.
    phases.push_back(kernel.AddPhaseCallback(engine::FramePhase::FixedUpdate, engine::PhaseOrder::kScene + 1,
                                             "PhysicsSystem", [this] { services.physics->FixedStep(); }));
    engine::Scope *scope = nullptr;
    // Each try looks the scope up again and checks it for null before resolving anything from it.
    // The wait lasts until a tent is listed, because the code below takes the first entry of that
    // list.
    ASSERT_TRUE(RunUntil([&] {
        scope = LevelScopeWith<game::ITradeTentAddedReactiveSystem>();
        return scope != nullptr && !scope->TryResolve<game::IBuildingsProvider>()->GeTradeTents().empty();
    }));
    auto &characters = *scope->TryResolve<game::ICharactersController>();
    ASSERT_TRUE(RunUntil([&] { return characters.PlayerMain() != nullptr; }, 4000)) << "the level never started";
    // A lead-in: the camera introduction ends before the level is prepared.
    auto &battle = *scope->TryResolve<game::IBattleController>();
    ASSERT_TRUE(RunUntil([&] { return battle.IsLevelPrepareComplete(); }, 600)) << "the level never got ready";
    RunFrames(60);
    auto &buildings = *scope->TryResolve<game::IBuildingsProvider>();
    auto &currencies = *scope->TryResolve<game::ICurrencyController>();
    ASSERT_EQ(buildings.GeTradeTents().size(), 1u) << "the main level has one trade tent";
    game::GameEntity &entity = *buildings.GeTradeTents()[0];
    game::BuildingView &view = *entity.buildingView().BuildingView;
    game::OcTradeTent &tent = *entity.tradeTent().Data;
    EXPECT_EQ(view.BuildingData()->Id(), "Market");
    EXPECT_FALSE(tent.CollectTriggerZone()->GameObject().ActiveSelf()) << "unbuilt on a new profile";

    // Setting the level builds the tent directly, with no building price to pay first. The two
    // frames give the zones time to switch on before the assertion reads them.
    view.SetLevel(1);
    RunFrames(2);
    ASSERT_TRUE(tent.CollectTriggerZone()->GameObject().ActiveSelf());
    game::UiCurrencyView *counter = tent.UiBuildingMarketCapacityView()->Currencies["Wood"].Get();
    ASSERT_NE(counter, nullptr);
    EXPECT_EQ(counter->MaxProgress(), 60);
    // Ten is well below the counter's maximum of 60, so capacity cannot cut the payment short: the
    // fill has to reach 10 and the balance has to drop to 0.
    const int32_t wood = 10;
    currencies.SetCurrency(std::make_shared<game::CurrencyAmount>(currencies.GetCurrencyDataById("Wood"), wood));
    // Counted after the build and before the leader enters the zone, so a rise can only come from
    // what happens during his stop.
    const size_t piledBefore = PiledItems(tent);

    engine::Transform *leader = characters.PlayerMainTransform();
    ASSERT_NE(leader, nullptr);
    const glm::vec3 stop = tent.CollectTriggerZone()->GetTransform().Position();
    // The result of this wait is not asserted. If the limit runs out first, the expectations below
    // still run and show how far the fill, the balance and the text got.
    RunUntil(
        [&] {
            // Set again on every check, so the leader is held at the zone's centre until the whole
            // amount has arrived.
            leader->SetPosition(stop);
            return counter->AccumulatedProgressAmount == wood;
        },
        600);

    EXPECT_EQ(counter->AccumulatedProgressAmount, wood) << "the whole balance went in";
    EXPECT_EQ(currencies.GetAmount("Wood"), 0);
    EXPECT_EQ(counter->textAmount->text, std::to_string(wood));
    EXPECT_GT(PiledItems(tent), piledBefore) << "the piles grow";
    EXPECT_TRUE(tent.UiBuildingMarketCapacityView()->GameObject().ActiveSelf()) << "the canvas shows";
    ExpectNoError();
}

} // namespace
} // namespace shipped_test
