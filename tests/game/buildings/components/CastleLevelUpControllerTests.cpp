// Castle level-ups from player level-ups: shown at once on the main level,
// kept in the saved game on a travel level and replayed, as the saved list
// itself, 2 s of unscaled time after the save is applied on the main level.

#include "game/buildings/BuildingsControllerFixture.h"

#include "game/buildings/components/CastleLevelUpController.h"
#include "game/core/save/GameDataVo.h"
#include "game/core/signals/AppSignals.h"
#include "game/core/signals/LevelSignals.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace components_test {
namespace {

// Drives the controller through a player service double and the level flag, recording the lists
// sent to the screen and the number of saves. A test sets the flag before loading data, because
// the flag decides whether a saved list is replayed.
class CastleLevelUpControllerTest : public level_test::LevelFixture, public ::testing::Test {
protected:
    CastleLevelUpControllerTest() {
        bus.GetStream<game::SignalUpgradeCastleLevelUpRaw>()
            .Subscribe([this](const game::SignalUpgradeCastleLevelUpRaw &signal) { shown.push_back(signal.Level); })
            .AddTo(taps);
        bus.GetStream<game::SignalSaveGame>().Subscribe([this] { ++saves; }).AddTo(taps);
        // The recorders subscribe first, so nothing sent from here on is missed.
        controller.Initialize();
    }
    // Disposed while the player service and the base's scheduler still exist.
    ~CastleLevelUpControllerTest() override { controller.Dispose(); }

    std::shared_ptr<game::GameDataVo> gameData = std::make_shared<game::GameDataVo>();
    buildings_test::FixedPlayerService playerService;
    // Declared after the player service it refers to, so it is destroyed before it.
    game::CastleLevelUpController controller{bus, playerService, sceneController, scheduler};
    // Keeps the shared pointers and not copies, so tests can tell the saved list from a new one
    // with equal contents.
    std::vector<std::shared_ptr<std::vector<int32_t>>> shown;
    int saves = 0;
};

TEST_F(CastleLevelUpControllerTest, OnATravelLevelLevelUpsAreStoredAndSavedWithoutTheScreen) {
    sceneController.isTravelLevel = true;
    controller.SetLoadedData(gameData, false);

    playerService.LevelUp(4);
    EXPECT_EQ(*gameData->LevelUpRaw, (std::vector<int32_t>{4}));
    EXPECT_EQ(saves, 1);
    playerService.LevelUp(5);
    EXPECT_EQ(*gameData->LevelUpRaw, (std::vector<int32_t>{4, 5}));
    EXPECT_EQ(saves, 2);
    // Waits past the 2 s replay delay, so a late presentation would be caught too.
    Seconds(3.0);
    EXPECT_TRUE(shown.empty()) << "nothing is presented on a travel level";
}

TEST_F(CastleLevelUpControllerTest, OnTheMainLevelALevelUpGoesToTheScreenAtOnce) {
    controller.SetLoadedData(gameData, false);

    playerService.LevelUp(6);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(*shown[0], (std::vector<int32_t>{6}));
    EXPECT_NE(shown[0], gameData->LevelUpRaw) << "a live level-up is not the saved list";
    EXPECT_EQ(saves, 0);
}

TEST_F(CastleLevelUpControllerTest, BackOnTheMainLevelTheSavedListIsReplayedItselfTwoUnscaledSecondsLater) {
    gameData->LevelUpRaw->assign({4, 5});
    time.SetTimeScale(0.0f); // a paused game still replays: the wait counts unscaled time
    controller.SetLoadedData(gameData, false);

    // 1.875 s is short of the delay; another 0.25 s makes 2.125 s and passes it.
    Seconds(1.875);
    EXPECT_TRUE(shown.empty()) << "too early";
    Seconds(0.25);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], gameData->LevelUpRaw) << "the screen empties the saved list as it goes";
    EXPECT_EQ(*shown[0], (std::vector<int32_t>{4, 5}));
    Seconds(3.0);
    EXPECT_EQ(shown.size(), 1u) << "replayed once";
}

TEST_F(CastleLevelUpControllerTest, NothingIsReplayedOnATravelLevelOrForAnEmptyList) {
    controller.SetLoadedData(gameData, false);
    // The first load had an empty list on the main level, the second has a filled one on a travel
    // level. The single wait below covers both.
    sceneController.isTravelLevel = true;
    auto travel = std::make_shared<game::GameDataVo>();
    travel->LevelUpRaw->assign({3});
    controller.SetLoadedData(travel, false);

    Seconds(3.0);
    EXPECT_TRUE(shown.empty());
}

} // namespace
} // namespace components_test
