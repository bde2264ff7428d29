/*
 * Pins the list of signals that each bus declares and checks how a level bus works on top of the
 * application bus. The first two tests compare names and order exactly, so adding, removing or
 * moving a declaration means changing the list here. The rest build an application bus, open level
 * buses over it and fire signals to see who hears them. A signal fired on the level bus reaches
 * application observers, while a subscription made through a level bus ends with that level.
 */
#include "game/core/signals/AppSignals.h"
#include "game/core/signals/LevelSignals.h"

#include "engine/kernel/Log.h"
#include "engine/signals/SignalBus.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace game {
namespace {

// Declarations are listed in the order they were made, so moving one in DeclareAppSignals fails
// this test even when the set is the same.
TEST(SignalCatalogue, AppBusListsTheTenSignalsInOrder) {
    engine::SignalBus bus;
    DeclareAppSignals(bus);
    EXPECT_EQ(bus.Declarations(),
              (std::vector<std::string>{"SignalSaveGame", "SignalButtonClick", "SignalShowView", "SignalHideView",
                                        "SignalHideAllUi", "SignalRestoreHiddenUi", "SignalPlaySoundFx",
                                        "SignalAnalyticsCustomSend", "SignalShowInterstitial", "SignalShowRewarded"}));
}

TEST(SignalCatalogue, LevelBusListsTheThirtySignalsInOrder) {
    engine::SignalBus app;
    DeclareAppSignals(app);
    // The level bus is built over the application bus but lists only its own signals; the ten
    // inherited ones do not appear in the expected names.
    engine::SignalBus level(app);
    DeclareLevelSignals(level);
    EXPECT_EQ(level.Declarations(), (std::vector<std::string>{"SignalCharacterDeath",
                                                              "SignalBuildingActivate",
                                                              "SignalBuildingBuild",
                                                              "SignalBuildingBuildPrepare",
                                                              "SignalBuildingLevelUp",
                                                              "SignalBuildingDestroyInProcess",
                                                              "SignalBuildingDestroyComplete",
                                                              "SignalBuildingDestroyAllEnemies",
                                                              "SignalBuildingCastleMainDestroy",
                                                              "SignalLevelStart",
                                                              "SignalLevelComplete",
                                                              "SignalBattleComplete",
                                                              "SignalCompleteTutorialSteps",
                                                              "SignalGamePause",
                                                              "SignalHpLeaderLimit",
                                                              "SignalLevelPrepareComplete",
                                                              "SignalShowResourceIndicator",
                                                              "SignalShowSingleDamageIndicator",
                                                              "SignalShowMultiplyDamageIndicator",
                                                              "SignalCollectedResourceDestroyGuid",
                                                              "SignalCollectedResourceDestroy",
                                                              "SignalCollectedResourceCreate",
                                                              "SignalPlayersSoldiersOver",
                                                              "SignalPlayFeedback",
                                                              "SignalUpgradeCastleLevelUpRaw",
                                                              "SignalReBuildNavMesh",
                                                              "SignalUpgradeAvailable",
                                                              "SignalBuildingUpgrade",
                                                              "SignalStartBuildingUpgrade",
                                                              "SignalPremiumEnable"}));
    EXPECT_EQ(app.Declarations().size(), 10u) << "level signals must not land in the application bus";
}

// An application scope with a level scope on top, as the game composes them.
class ScopedBuses : public testing::Test {
protected:
    // The log member is already capturing when this body runs, so a message logged by the
    // declarations would show up in the tests that expect an empty log.
    ScopedBuses() { DeclareAppSignals(app); }

    // Each call gives a new level bus over the same application bus. The caller owns it, and as a
    // local of the test it is gone before the application bus it refers to.
    std::unique_ptr<engine::SignalBus> StartLevel() {
        auto level = std::make_unique<engine::SignalBus>(app);
        DeclareLevelSignals(*level);
        return level;
    }

    engine::SignalBus app;
    engine::LogCapture log;
};

// Covers an application signal fired on its own bus and through the level, then two level signals.
// Having no observer is normal and must not log anything.
TEST_F(ScopedBuses, SignalsWithoutObserversDoNothing) {
    auto level = StartLevel();
    app.Fire(SignalHideView{});
    level->Fire(SignalHideView{});
    level->Fire(SignalReBuildNavMesh{});
    level->Fire<SignalHpLeaderLimit>(true);
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(ScopedBuses, LevelFireOfAnAppSignalReachesAppObservers) {
    int saves = 0;
    // Subscribed before the level exists, so the level bus has to pass the signal on to observers
    // that were there first.
    app.GetStream<SignalSaveGame>().Subscribe([&] { ++saves; });
    auto level = StartLevel();
    level->Fire(SignalSaveGame{});
    // Ending the level must leave the application's own subscription alive for the next fire.
    level.reset();
    app.Fire(SignalSaveGame{});
    // One save comes through the level and one directly. A total of exactly two also shows that
    // the level's fire was not delivered twice.
    EXPECT_EQ(saves, 2);
}

TEST_F(ScopedBuses, ObserversOfOneLevelNeverHearTheNext) {
    std::vector<std::string> heard;
    auto first = StartLevel();
    first->GetStream<SignalLevelStart>().Subscribe(
        [&](const SignalLevelStart &s) { heard.push_back(fmt::format("level {}", s.LevelIndex)); });
    // An application signal observed through the level's bus. This is the case that could leak,
    // because the application bus that carries the signal outlives the level.
    first->GetStream<SignalSaveGame>().Subscribe([&] { heard.push_back("save"); });
    first->Fire<SignalLevelStart>(1);
    // The level is disposed and then destroyed before the next one starts, so two level buses are
    // never alive together in this test.
    first->Dispose();
    first.reset();

    auto second = StartLevel();
    second->Fire<SignalLevelStart>(2);
    second->Fire(SignalSaveGame{});
    // Only the first level's own fire was heard. A leftover subscription would add "level 2" or
    // "save" after it.
    EXPECT_EQ(heard, std::vector<std::string>{"level 1"});
    EXPECT_TRUE(log.Lines().empty()) << "a new level declares its signals afresh";
}

// Covers a list held through a shared pointer on the level bus, and an analytics event that is
// fired on the level and observed on the application bus.
TEST_F(ScopedBuses, FieldsArriveAsFired) {
    auto level = StartLevel();
    std::vector<int32_t> levels;
    std::string text;
    level->GetStream<SignalUpgradeCastleLevelUpRaw>().Subscribe(
        [&](const SignalUpgradeCastleLevelUpRaw &s) { levels = *s.Level; });
    app.GetStream<SignalAnalyticsCustomSend>().Subscribe(
        [&](const SignalAnalyticsCustomSend &s) { text = s.ToString(); });
    // This form of Fire takes the signal's fields and builds the signal from them, so their order
    // has to match the signal's own.
    level->Fire<SignalUpgradeCastleLevelUpRaw>(std::make_shared<std::vector<int32_t>>(std::vector<int32_t>{3, 4}));
    level->Fire<SignalAnalyticsCustomSend>("game_start", EventData{{"count", 2}});
    EXPECT_EQ(levels, (std::vector<int32_t>{3, 4}));
    EXPECT_EQ(text, "EventName: game_start, EventData: count=2");
}

} // namespace
} // namespace game
