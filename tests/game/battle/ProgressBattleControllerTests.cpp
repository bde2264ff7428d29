/*
 * Drives a ProgressBattleController with deaths, building hits and currency gains, and checks the
 * percentages, stars and collected amounts it reports. A test first sets up its enemies and
 * buildings, then calls Start, which initializes the controller, subscribes the recording lists,
 * runs the systems and fires the level start. What exists by then makes up the start health; units
 * added later can add progress but do not enlarge that total. Deaths and gains go in through the
 * signal bus and the fake currency stream, and the results are read from the lists or the getters.
 */
#include "BattleTargetsFixture.h"

#include "game/battle/ProgressBattleController.h"

#include <gmock/gmock.h>

namespace battle_test {
namespace {

using ::testing::ElementsAre;

class ProgressBattleControllerTests : public BattleTargetsFixture {
protected:
    ProgressBattleControllerTests() {
        sceneController.isTravelLevel = true;
        sceneController.currentLevelIndex = 0;
    }
    // This body runs while percents and starEvents still exist. They are declared after progress,
    // so they are destroyed before it.
    ~ProgressBattleControllerTests() override { progress.Dispose(); }

    // The lists are subscribed before SignalLevelStart is fired, so anything emitted from the
    // level start on is recorded.
    void Start() {
        progress.Initialize();
        progress.OnUpdateProgress().Subscribe([this](float percent) { percents.push_back(percent); }).AddTo(taps);
        progress.OnUpdateStarsCount().Subscribe([this](int32_t stars) { starEvents.push_back(stars); }).AddTo(taps);
        RunSystems();
        bus.Fire(game::SignalLevelStart{0});
    }
    // An enemy unit worth the fixture's 80 health.
    game::CharacterView &Enemy(const std::string &name) {
        game::CharacterView &unit = Unit(name, {.isEnemy = true});
        battleCharacters.enemies.push_back(&unit);
        return unit;
    }
    void Death(game::CharacterView &unit) { bus.Fire(game::SignalCharacterDeath{&unit, false}); }
    game::BuildingView &Worth(const std::string &name, float health, bool isNonDestructable = false) {
        return Target(name, {}, [&](game::OcBuildingTarget &target) {
            target.maxHealth = health;
            target.isNonDestructable = isNonDestructable;
        });
    }
    void Gain(const game::CurrencyData &currency, int32_t units) {
        battleCurrency.gains.OnNext(Amount(currency, units));
    }
    static std::vector<std::string> Texts(const std::vector<game::CurrencyAmountPtr> &amounts) {
        std::vector<std::string> texts;
        for (const game::CurrencyAmountPtr &amount : amounts)
            texts.push_back(amount->ToString());
        return texts;
    }

    game::ProgressBattleController progress{
        bus, sceneController, targetBuildingProvider, buildingsProvider, battleCharacters, battleCurrency, config};
    std::vector<float> percents;
    std::vector<int32_t> starEvents;
};

// The start health is 320, so each 80 lost is 25 percent: one star at 25, two at 50, still two at
// 75, three at 100. If the statue's 500 counted, the total would be 820 and the first death would
// give under 10 percent and no star.
TEST_F(ProgressBattleControllerTests, StarsComeAtAQuarterHalfAndOnlyEverything) {
    // 80 + 80 + 80 of units and 80 of a building: each is a quarter.
    game::CharacterView &a = Enemy("A");
    game::CharacterView &b = Enemy("B");
    game::CharacterView &c = Enemy("C");
    game::BuildingView &fort = Worth("Fort", 80.0f);
    Worth("Statue", 500.0f, true); // non-destructible: not part of the start health
    Start();
    Death(a);
    EXPECT_EQ(progress.GetCurrentStarsCount(), 1);
    Death(b);
    EXPECT_EQ(progress.GetCurrentStarsCount(), 2);
    Death(c);
    EXPECT_EQ(progress.GetCurrentStarsCount(), 2);
    Hit(fort, 80.0f);
    EXPECT_EQ(progress.GetCurrentStarsCount(), 3);
    EXPECT_THAT(percents, ElementsAre(25.0f, 50.0f, 75.0f, 100.0f));
    EXPECT_THAT(starEvents, ElementsAre(1, 2, 3));
    EXPECT_FLOAT_EQ(progress.GetCurrentProgress(), 100.0f);
}

// The start health is the 80 of "A" alone, so the two deaths give 80/80 and then 160/80, which is
// 200 percent. The jump from zero to three stars is one event with the value 3, not three events.
TEST_F(ProgressBattleControllerTests, LaterDeathsEmitProgressButNoStarAndProgressMayPassEverything) {
    game::CharacterView &a = Enemy("A");
    Start();
    game::CharacterView &late = Enemy("Late"); // joined after the start, as a revived guard does
    Death(a);
    Death(late);
    EXPECT_THAT(percents, ElementsAre(100.0f, 200.0f));
    EXPECT_THAT(starEvents, ElementsAre(3));
}

// Two lookups fail here: a guid that no building has, and the guid of a real building whose target
// record was removed from its entity first. Neither may emit even a repeated percentage.
TEST_F(ProgressBattleControllerTests, AnUnknownGuidOrAGoneRecordChangesNothing) {
    Enemy("A");
    game::BuildingView &fort = Worth("Fort", 80.0f);
    Start();
    bus.Fire(game::SignalBuildingDestroyInProcess{"no-such-guid"});
    EntityOf(fort).RemoveBuildingTarget();
    bus.Fire(game::SignalBuildingDestroyInProcess{fort.Guid()});
    EXPECT_TRUE(percents.empty());
    EXPECT_EQ(progress.GetCurrentStarsCount(), 0);
}

// Nothing worth health exists at the start, so a plain 80/0 would be infinite. The death still
// emits one progress event, with the value 0.
TEST_F(ProgressBattleControllerTests, AStartHealthOfZeroGivesNoProgressAndNoStar) {
    Start();
    game::CharacterView &late = Enemy("Late");
    Death(late);
    EXPECT_THAT(percents, ElementsAre(0.0f));
    EXPECT_TRUE(starEvents.empty());
    EXPECT_EQ(progress.GetCurrentStarsCount(), 0);
}

TEST_F(ProgressBattleControllerTests, OnTheMainLevelNothingIsMeasured) {
    // Overrides the constructor's travel level before Start, so the controller meets the main
    // level from its initialization on.
    sceneController.isTravelLevel = false;
    game::CharacterView &a = Enemy("A");
    Start();
    Death(a);
    Gain(*gold, 5);
    EXPECT_TRUE(percents.empty());
    EXPECT_TRUE(progress.GetCollectedResources().empty());
}

// The second gold gain is added to the first entry, 10 + 20 = 30, and gold stays ahead of wood.
// After the stop a gain neither raises an existing entry (99 gold) nor opens a new one (4 xp). No
// island row is set in this test, so the list with the reward is the same.
TEST_F(ProgressBattleControllerTests, TheTallyKeepsFirstGainOrderAndStopsWhenAsked) {
    Start();
    Gain(*gold, 10);
    Gain(*wood, 7);
    Gain(*gold, 20);
    progress.StopCollectResource();
    Gain(*gold, 99);
    Gain(*xp, 4);
    EXPECT_THAT(Texts(progress.GetCollectedResources()), ElementsAre("Gold : 30", "Wood : 7"));
    EXPECT_THAT(Texts(progress.GetCollectedResourcesWithReward()), ElementsAre("Gold : 30", "Wood : 7"));
}

// No star is earned here, so the Stars_0 columns apply. The reward's currencies come first in
// column order, with the tally added: gold 100 + 30 = 130, wood 5 from the reward alone. Gems,
// which were only collected, follow with 7.
TEST_F(ProgressBattleControllerTests, TheRewardMergesWithTheTallyInOneReusedList) {
    game::IslandsScheme row;
    row.RewardCurrency1 = "Gold";
    row.RC1_Stars_0 = 100;
    row.RewardCurrency2 = "Wood";
    row.RC2_Stars_0 = 5;
    islands.TableData = {row};
    Start();
    Gain(*gold, 30);
    Gain(*gems, 7);
    const std::vector<game::CurrencyAmountPtr> &merged = progress.GetCollectedResourcesWithReward();
    EXPECT_THAT(Texts(merged), ElementsAre("Gold : 130", "Wood : 5", "Gems : 7"));
    Gain(*gems, 1);
    const std::vector<game::CurrencyAmountPtr> &again = progress.GetCollectedResourcesWithReward();
    // Each call refills the same list, so the earlier reference shows the new gems as well, and a
    // caller who needs the old amounts must copy them. Gold is still 130: the reward is not added
    // a second time.
    EXPECT_EQ(&again, &merged);
    EXPECT_THAT(Texts(merged), ElementsAre("Gold : 130", "Wood : 5", "Gems : 8"));
}

} // namespace
} // namespace battle_test
