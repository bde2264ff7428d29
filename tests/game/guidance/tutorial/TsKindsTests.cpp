/*
 * Checks when the currency, pickup, upgrade and market steps complete, and what they log when a
 * target or currency is missing. Small doubles stand in for the bank, the leader's stack, the
 * upgrade list and the sell panel, each with a subject that the test fires by hand. Stored amounts
 * and events are separate, so a test that gains currency must both raise the balance and report
 * the gain. Settings that a step checks at injection are given before Construct, and the others at
 * the latest before activation.
 */
#include "game/guidance/tutorial/TsBuildingSteps.h"
#include "game/guidance/tutorial/TsEconomySteps.h"

#include "TutorialFixture.h"

#include "game/config/currencies/RecordingCurrencyController.h"

#include "game/buildings/upgrades/NullUpgradeSequenceController.h"
#include "game/buildings/zones/TriggerZone.h"
#include "game/characters/registry/NullCharactersController.h"
#include "game/config/collectables/CollectedResource.h"
#include "game/guidance/missions/ITargetIndicatorsController.h"
#include "game/guidance/missions/TargetIndicatorView.h"
#include "game/screens/IUiItemSellViewPresenter.h"

#include "engine/kernel/Log.h"

#include <gtest/gtest.h>

#include <map>

namespace tutorial_test {
namespace {

class Bank final : public currency_test::RecordingCurrencyController {
public:
    // Read by GetAmount only. Changing a balance reports nothing, and firing adds changes no
    // balance.
    std::map<std::string, int32_t> balances;
    engine::Subject<game::CurrencyAmountPtr> adds;
    engine::Observable<game::CurrencyAmountPtr> OnCurrencyAdd() const override { return adds.AsObservable(); }
    // An id without an entry counts as zero. Using find keeps the lookup const and adds no entry
    // to the map.
    int32_t GetAmount(const std::string &id) const override {
        auto found = balances.find(id);
        return found != balances.end() ? found->second : 0;
    }
    // The id is looked up in the currency table. The tests use "Unknown" to get an amount whose
    // currency the steps reject.
    game::CurrencyAmountPtr Amount(const std::string &id, int32_t units) const {
        return std::make_shared<game::CurrencyAmount>(GetCurrencyDataById(id), units);
    }
};

class Leader final : public game::NullCharactersController {
public:
    // What the leader carries, keyed by currency id. Like the bank's balances, it is independent
    // of the stacked events.
    std::map<std::string, int32_t> stack;
    engine::Subject<game::CurrencyAmountPtr> stacked;
    engine::Observable<game::CurrencyAmountPtr> OnStack() const override { return stacked.AsObservable(); }
    int32_t GetStackAmount(const game::CurrencyData &currency) const override {
        auto found = stack.find(currency.Id());
        return found != stack.end() ? found->second : 0;
    }
};

class Upgrades final : public game::NullUpgradeSequenceController {
public:
    // Left as it is until a test assigns a list. The upgrade test fills it after Construct, so the
    // step has to read it on activation.
    game::SavedList<std::shared_ptr<game::UpgradeSequenceDto>> saved;
    engine::Subject<game::CharacterUpgradeEventData> upgraded;
    engine::Observable<game::CharacterUpgradeEventData> OnCharacterUpgrade() const override {
        return upgraded.AsObservable();
    }
    game::SavedList<std::shared_ptr<game::UpgradeSequenceDto>> UpgradesCharacter() const override { return saved; }
};

class SellPanel final : public game::IUiItemSellViewPresenter {
public:
    engine::Subject<game::CurrencyExchangeData> exchanges;
    engine::Observable<game::CurrencyExchangeData> OnExchange() const override { return exchanges.AsObservable(); }
};

class TsKindsTest : public TutorialKindsTest {
protected:
    bool HasMarker(const std::string &at) const { return markers.IsLive(at); }

    Bank bank;
    Leader leader;
};

// One row of the currency test, where the step wants 10 Wood. The holdings are in place before
// activation, and the gain arrives afterwards.
struct CurrencyCase {
    const char *name;
    int32_t banked;
    int32_t stacked;
    bool countOnPickup;
    bool completesAtOnce;
    // A gain of 0 is still reported, to show that an event alone does not complete the step.
    int32_t gain;        // then gained into the bank
    bool completesAfter; // once that gain arrived
};

class TsCheckCurrencyTest : public TsKindsTest, public ::testing::WithParamInterface<CurrencyCase> {};

TEST_P(TsCheckCurrencyTest, CountsTheBankAndTheStack) {
    const CurrencyCase &row = GetParam();
    auto &step = Kind<game::TsCheckCurrency>("Wood");
    step.Construct(markers, bank, leader);
    step.currency = bank.Amount("Wood", 10);
    step.countOnPickup = row.countOnPickup;
    // Set before Run, because without countOnPickup the step compares bank plus stack with its
    // target on activation.
    bank.balances["Wood"] = row.banked;
    leader.stack["Wood"] = row.stacked;
    Run(step);
    EXPECT_EQ(step.IsComplete(), row.completesAtOnce);
    // 50 Stone is far more than the 10 wanted, so a step that ignored the currency's id would
    // complete here.
    bank.adds.OnNext(bank.Amount("Stone", 50));
    if (!row.completesAtOnce) {
        EXPECT_FALSE(step.IsComplete()) << "another currency counts for nothing";
    }
    // The balance goes up before the event, so a step that reads the bank in its handler sees the
    // new sum. With 5 banked, 4 stacked and a gain of 1 it finds 10.
    bank.balances["Wood"] += row.gain;
    bank.adds.OnNext(bank.Amount("Wood", row.gain));
    EXPECT_EQ(step.IsComplete(), row.completesAfter);
}

// Holdings of 6 + 4 meet the 10 at once, while 5 + 4 = 9 waits and needs 1 more. With
// countOnPickup the 50 already banked count for nothing, and only gains after activation add up: 9
// falls short and 10 is enough.
INSTANTIATE_TEST_SUITE_P(Holdings, TsCheckCurrencyTest,
                         ::testing::Values(CurrencyCase{"SixBankedFourStacked", 6, 4, false, true, 0, true},
                                           CurrencyCase{"NineWaitsForTheNextGain", 5, 4, false, false, 1, true},
                                           CurrencyCase{"NineAndAnEmptyGainWaits", 5, 4, false, false, 0, false},
                                           CurrencyCase{"PickupIgnoresHoldings", 50, 0, true, false, 9, false},
                                           CurrencyCase{"PickupCountsGains", 50, 0, true, false, 10, true}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(TsKindsTest, CheckCurrencyCountsPickupsOntoTheStackAndKeepsItsSumAcrossActivations) {
    auto &step = Kind<game::TsCheckCurrency>("Wood");
    step.Construct(markers, bank, leader);
    step.currency = bank.Amount("Wood", 10);
    step.countOnPickup = true;
    Run(step);
    leader.stacked.OnNext(bank.Amount("Wood", 6));
    // Only 6 of 10 have been gathered, so the step is completed by hand. After the reset, 4 more
    // make 10, which works only if the earlier 6 were kept.
    step.Complete();
    step.SetIsComplete(false);
    Run(step);
    leader.stacked.OnNext(bank.Amount("Wood", 4));
    EXPECT_TRUE(step.IsComplete()) << "the gains before the second activation still count";
}

TEST_F(TsKindsTest, CheckCurrencyWithAnInvalidCurrencyLogsAndStaysActive) {
    engine::LogCapture log;
    auto &step = Kind<game::TsCheckCurrency>("Nothing");
    step.Construct(markers, bank, leader);
    // The rejected currency is noticed at activation. The step logs it and stays active, unlike
    // the market step, which completes in the same case.
    step.currency = bank.Amount("Unknown", 10);
    Run(step);
    EXPECT_TRUE(log.Contains("Nothing tutorial step error currency not valid"));
    EXPECT_TRUE(step.IsActive());
    EXPECT_FALSE(step.IsComplete());
}

TEST_F(TsKindsTest, MissingTargetsCompleteWithTheirWarning) {
    engine::LogCapture log;
    auto &zone = Kind<game::TsTriggerZoneActivate>("Zone");
    zone.Construct(markers);
    auto &collect = Kind<game::TsTakeCollectedResource>("Collect");
    collect.Construct(markers);
    auto &destroy = Kind<game::TsDestroyBuilding>("Destroy");
    destroy.Construct(markers);
    // None of the three has its target set. Each completes on activation so that the tutorial is
    // not held up, and leaves one warning, which gives the exact count of 3 below.
    for (game::TutorialStep *step : std::vector<game::TutorialStep *>{&zone, &collect, &destroy})
        Run(*step);
    EXPECT_TRUE(zone.IsComplete());
    EXPECT_TRUE(collect.IsComplete());
    EXPECT_TRUE(destroy.IsComplete());
    EXPECT_TRUE(log.Contains("problem in TsTriggerZoneActivate triggerZone is null"));
    EXPECT_TRUE(log.Contains("problem in TakeCollectedResource collectedResource is null"));
    EXPECT_TRUE(log.Contains("tutorial step problem : buildingViewDestroy is null Destroy"));
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 3u);
}

TEST_F(TsKindsTest, ACollectableMarksItselfAndCompletesWhenCollected) {
    engine::SceneObject &pile = scenes->CreateObject("Pile");
    auto &resource = pile.AddComponent<game::CollectedResource>();
    auto &step = Kind<game::TsTakeCollectedResource>("Collect");
    step.Construct(markers);
    // The resource is the only thing the step is given to point at, so its own object carries the
    // marker.
    step.collectedResource = &resource;
    Run(step);
    EXPECT_TRUE(HasMarker("Pile"));
    EXPECT_FALSE(step.IsComplete());
}

TEST_F(TsKindsTest, UnitUpgradeCompletesAtActivationOnlyAfterAnEarlierUpgrade) {
    Upgrades upgrades;
    engine::SceneObject &post = scenes->CreateObject("Upgrade post");
    auto &step = Kind<game::TsUnitUpgrade>("Upgrade");
    step.targetForIndicator = &post.GetTransform();
    step.shouldCheckOnActivate = true;
    step.Construct(markers, upgrades);
    // An empty list, in contrast to the one with an entry further down. With shouldCheckOnActivate
    // set, it is the list's content that decides whether the step completes at once.
    upgrades.saved = std::make_shared<std::vector<std::shared_ptr<game::UpgradeSequenceDto>>>();
    Run(step);
    EXPECT_FALSE(step.IsComplete()) << "an empty list is a fresh profile";
    EXPECT_TRUE(HasMarker("Upgrade post"));
    // The event carries default data, and the step still completes, so it does not ask which
    // upgrade was made.
    upgrades.upgraded.OnNext({});
    EXPECT_TRUE(step.IsComplete());
    Frame();
    EXPECT_FALSE(HasMarker("Upgrade post")) << "the marker goes with the completion";

    step.SetIsComplete(false);
    // One entry is enough to count as an earlier upgrade, even a null one. The same step is run
    // again and this time completes without an event.
    upgrades.saved->push_back(nullptr);
    Run(step);
    EXPECT_TRUE(step.IsComplete());
}

TEST_F(TsKindsTest, UnitUpgradeWithoutTargetLogsAtInjectionAndStillCompletes) {
    engine::LogCapture log;
    Upgrades upgrades;
    auto &step = Kind<game::TsUnitUpgrade>("Upgrade");
    // The marker target is checked here, at injection, and its absence costs only the marker: the
    // step still listens and completes on the first upgrade.
    step.Construct(markers, upgrades);
    EXPECT_TRUE(log.Contains("tutorial step Upgrade error : not set targetForIndicator : skip show"));
    Run(step);
    upgrades.upgraded.OnNext({});
    EXPECT_TRUE(step.IsComplete());
}

TEST_F(TsKindsTest, MarketSellAddsUpTheSpentAmountsOfItsCurrency) {
    SellPanel panel;
    engine::SceneObject &market = scenes->CreateObject("Market");
    auto &step = Kind<game::TsCheckMarketSell>("Sell");
    // Currency and marker target are set before Construct because this step checks both at
    // injection.
    step.currency = bank.Amount("Wood", 10);
    step.targetForIndicator = &market.GetTransform();
    step.Construct(markers, panel);
    Run(step);
    EXPECT_TRUE(HasMarker("Market"));
    // The second amount is the one spent. 20 Stone is ignored, 6 Wood is short of 10, and the next
    // 4 Wood complete the sum. The Gold received plays no part.
    panel.exchanges.OnNext({bank.Amount("Gold", 3), bank.Amount("Stone", 20)});
    panel.exchanges.OnNext({bank.Amount("Gold", 3), bank.Amount("Wood", 6)});
    EXPECT_FALSE(step.IsComplete());
    panel.exchanges.OnNext({bank.Amount("Gold", 2), bank.Amount("Wood", 4)});
    EXPECT_TRUE(step.IsComplete());
}

TEST_F(TsKindsTest, MarketSellWithAnInvalidCurrencyLogsTwiceAndCompletes) {
    engine::LogCapture log;
    SellPanel panel;
    auto &step = Kind<game::TsCheckMarketSell>("Sell");
    step.currency = bank.Amount("Unknown", 10);
    step.Construct(markers, panel);
    Run(step);
    EXPECT_TRUE(step.IsComplete());
    EXPECT_TRUE(log.Contains("tutorial step Sell error : not set targetForIndicator : skip show"));
    // Lines are counted because the same message is expected from two places, and a plain Contains
    // would not notice if one of them fell silent.
    size_t invalid = 0;
    for (const engine::LogLine &line : log.Lines())
        if (line.text.find("tutorial step Sell error : currency is not valid") != std::string::npos)
            ++invalid;
    EXPECT_EQ(invalid, 2u) << "once at injection, once at the set-up";
}

} // namespace
} // namespace tutorial_test
