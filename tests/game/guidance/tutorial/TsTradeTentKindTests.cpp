// The trade-tent step over real tents, the real tent system and the
// leader's real payments.

#include "game/guidance/tutorial/TsEconomySteps.h"

#include "TutorialDoubles.h"
#include "game/economy/trade/TradeTentFixture.h"

#include <gtest/gtest.h>

namespace trade_test {
namespace {

// Construct is called directly in SetUp, with no injector; the goal it sets is 6 wood into Market,
// and Stall is there as the wrong tent.
class TsTradeTentSpendCurrencyTest : public TradeTentFixture {
protected:
    void SetUp() override {
        Row("Market", 1, {{"Wood", 20}, {"Stone", 20}});
        Row("Stall", 1, {{"Wood", 20}});
        market = &StartTent("Market", {0.0f, 0.0f, 0.0f}, 1, {10, 10});
        stall = &StartTent("Stall", {60.0f, 0.0f, 0.0f}, 1);
        step = &kit.Kind<game::TsTradeTentSpendCurrency>("Trade");
        step->tradeTent = market->tent;
        step->currency = Amount(*wood, 6);
        step->targetIndication = market->site.object;
        step->Construct(kit.markers, *system);
    }
    // The leader pays what he holds into the tent, then walks away.
    void Pay(const Tent &tent, const game::CurrencyData &currency, int32_t units) {
        Give(currency, units);
        StandInCollect(tent);
        Settle();
        Leave();
    }

    Tent *market = nullptr;
    Tent *stall = nullptr;
    game::TsTradeTentSpendCurrency *step = nullptr;
    // Made from the base fixture's scene and journal, so it is ready before SetUp makes the step.
    // It is destroyed before them, which ends its subscriptions while the journal still exists.
    tutorial_test::StepKit kit{*scenes, engine::TweenRunner::Main(), journal};
};

TEST_F(TsTradeTentSpendCurrencyTest, CountsOnlyItsCurrencyDeliveredIntoItsTent) {
    step->Activate();
    Tick();
    EXPECT_TRUE(kit.markers.IsLive("Market"));
    // 8 wood is more than the 6 wanted, so a step that ignored which tent was paid would complete
    // here.
    Pay(*stall, *wood, 8);
    ASSERT_EQ(stall->Fill("Wood"), 8);
    EXPECT_FALSE(step->IsComplete()) << "wood into another tent";
    // Likewise for the currency: 10 stone would pass 6 if any units counted.
    Pay(*market, *stone, 10);
    ASSERT_EQ(market->Fill("Stone"), 10);
    EXPECT_FALSE(step->IsComplete()) << "stone into its tent";
    Pay(*market, *wood, 5);
    EXPECT_FALSE(step->IsComplete()) << "5 of 6";
    Pay(*market, *wood, 1);
    EXPECT_TRUE(step->IsComplete());
    EXPECT_EQ(kit.LiveMarkers(), 0u);
}

TEST_F(TsTradeTentSpendCurrencyTest, AnActivationStartsTheCountAgain) {
    step->Activate();
    Tick();
    Pay(*market, *wood, 5);
    step->Complete();
    // Activate does nothing on a complete step, so the flag has to be cleared first.
    step->SetIsComplete(false);
    step->Activate();
    Tick();
    // A count carried over would reach 5 + 5 = 10 and complete; a fresh one stands at 5 and needs
    // 1 more.
    Pay(*market, *wood, 5);
    EXPECT_FALSE(step->IsComplete()) << "the 5 before this activation are not counted";
    Pay(*market, *wood, 1);
    EXPECT_TRUE(step->IsComplete());
}

} // namespace
} // namespace trade_test
