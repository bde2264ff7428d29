// The shipped main level's recycler and market exchange under the real
// application and level scopes: once built, the leader's stop in the
// recycler's drop zone turns his Wood into Gold, and its panel lists it.

#include "game/buildings/ShippedLevelFixture.h"

#include "game/battle/IBattleController.h"
#include "game/buildings/components/BuildingView.h"
#include "game/buildings/zones/TriggerZone.h"
#include "game/characters/registry/ICharactersController.h"
#include "game/config/currencies/ICurrencyController.h"
#include "game/config/tables/BuildingData.h"
#include "game/core/ecs/GameEntity.h"
#include "game/core/ecs/ObjectComponents.h"
#include "game/core/providers/IBuildingsProvider.h"
#include "game/economy/production/IResourceExchangerAddedReactiveSystem.h"
#include "game/screens/common/UiCurrencyView.h"
#include "game/screens/common/UiWorldCanvasViews.h"

#include "engine/physics/PhysicsSystem.h"
#include "engine/ui/Text.h"

namespace shipped_test {
namespace {

// The test goes through the loaded level's own objects: it waits until the level is prepared,
// checks the market's exchange rows, then builds the recycler and holds the leader in its drop
// zone until the Gold has arrived.
TEST_F(ShippedLevel, TheBuiltRecyclerTurnsTheLeadersWoodIntoGoldAndTheMarketCarriesItsExchange) {
    engine::Scope *scope = StartLevelWith<game::IResourceExchangerAddedReactiveSystem>();
    ASSERT_NE(scope, nullptr);
    auto &characters = *scope->TryResolve<game::ICharactersController>();
    ASSERT_TRUE(RunUntil([&] { return scope->TryResolve<game::IBattleController>()->IsLevelPrepareComplete(); }, 600))
        << "the level never got ready";
    auto &buildings = *scope->TryResolve<game::IBuildingsProvider>();
    auto &currencies = *scope->TryResolve<game::ICurrencyController>();

    game::GameEntity *market = buildings.GetMarketEntity();
    ASSERT_NE(market, nullptr) << "the market carries the exchange";
    game::OcResourceExchanger &exchanger = *market->resourceExchanger().Data;
    EXPECT_EQ(market->buildingView().BuildingView->BuildingData()->Id(), "Market");
    ASSERT_FALSE(exchanger.ResourceExchangeData().empty());
    // Both ends of a row must resolve to a known currency and the rate must be positive, since a
    // rate of zero would pay nothing for what is handed in.
    for (const game::ResourceExchangeData &row : exchanger.ResourceExchangeData()) {
        EXPECT_NE(currencies.GetCurrencyDataById(row.SourceCurrency), nullptr) << row.SourceCurrency;
        EXPECT_NE(currencies.GetCurrencyDataById(row.TargetCurrency), nullptr) << row.TargetCurrency;
        EXPECT_GT(row.Rate, 0.0f);
    }
    EXPECT_FALSE(exchanger.ActivateTriggerZone()->GameObject().ActiveSelf()) << "unbuilt on a new profile";

    game::BuildingView *view = buildings.GetBuildingViewById("Recycler");
    ASSERT_NE(view, nullptr) << "the main level has a recycler";
    game::GameEntity &entity = *view->Entity();
    ASSERT_TRUE(entity.hasResourcesDispose());
    game::OcResourcesDispose &dispose = *entity.resourcesDispose().Data;
    game::UiResourcesDisposeView &panel = *dispose.UiResourcesDisposeView();
    EXPECT_FALSE(dispose.DropTriggerZone()->GameObject().ActiveSelf()) << "unbuilt on a new profile";
    EXPECT_FALSE(panel.GameObject().ActiveSelf());

    // The level is set directly instead of being paid for, and two frames pass before the zones
    // are expected to be active.
    view->SetLevel(1);
    RunFrames(2);
    ASSERT_TRUE(dispose.DropTriggerZone()->GameObject().ActiveSelf());
    ASSERT_TRUE(dispose.ActivateUiTriggerZone()->GameObject().ActiveSelf());
    const int32_t wood = 12;
    // Wood is set to exactly 12, so the end state is known: 0 Wood and 12 more Gold.
    currencies.SetCurrency(std::make_shared<game::CurrencyAmount>(currencies.GetCurrencyDataById("Wood"), wood));
    // The starting Gold is read rather than assumed, which keeps the check independent of what a
    // new profile owns.
    const int32_t gold = currencies.GetAmount("Gold");

    engine::Transform *leader = characters.PlayerMainTransform();
    ASSERT_NE(leader, nullptr);
    const glm::vec3 stop = dispose.DropTriggerZone()->GetTransform().Position();
    // Remembers that the panel showed 12 at some moment, because its text may have changed or the
    // panel closed by the time the last Gold is paid.
    bool hasListed = false;
    // The result is not checked here; if the limit runs out first, the balance checks below fail
    // and show how far the exchange got.
    RunUntil(
        [&] {
            // The condition puts the leader back on the spot each time it is evaluated, so nothing
            // else that moves him can end the stop.
            leader->SetPosition(stop);
            hasListed = hasListed || (panel.IsShow() && panel.textCurrencyExchangeCount->text == "12");
            return currencies.GetAmount("Gold") == gold + wood;
        },
        900);

    EXPECT_EQ(currencies.GetAmount("Wood"), 0);
    EXPECT_EQ(currencies.GetAmount("Gold"), gold + wood) << "a level-1 recycler pays one Gold per Wood";
    EXPECT_TRUE(hasListed) << "the panel listed the exchange as he arrived";
    ExpectNoError();
}

} // namespace
} // namespace shipped_test
