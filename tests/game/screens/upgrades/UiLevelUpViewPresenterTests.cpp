// The castle level-up screen on its shipped template over buildings made in
// the test: what a closed level unlocks, builds and upgrades and through
// which path, the waiting levels shown one after another, the saved list
// emptied once, and a travel level where nothing listens.

#include "game/screens/hud/HudFixture.h"
#include "game/screens/upgrades/UpgradePanelFakes.h"

#include "game/buildings/components/BuildingView.h"
#include "game/buildings/components/OcUnlockByCastleLevelUp.h"
#include "game/buildings/components/OcUpgradeByCastleLevelUp.h"
#include "game/buildings/upgrades/ICameraHighlightController.h"
#include "game/buildings/zones/IBuildTriggerZoneAddedReactiveSystem.h"
#include "game/buildings/zones/OcBuildTrigger.h"
#include "game/core/ecs/GameContext.h"
#include "game/core/ecs/GameEntity.h"
#include "game/core/providers/NullBuildingsProvider.h"
#include "game/core/save/GameDataVo.h"
#include "game/monetisation/MonetisationFixture.h"
#include "game/screens/upgrades/UiLevelUpViewPresenter.h"

#include "engine/kernel/Log.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace upgrades_test {
namespace {

// What a test says about one building; a test names just the fields that matter to it. The
// defaults give an unlocked building of level 1 with no castle-level component and no build zone:
// -1 fails the >= 0 checks in Building, so neither component is added.
struct BuildingSetup {
    int32_t level = 1;
    bool locked = false;
    int32_t unlockAt = -1;  // with the unlock-by-level component when >= 0
    int32_t upgradeAt = -1; // with the upgrade-by-level component when >= 0
    // Read only together with upgradeAt: without the upgrade component there is nothing to carry
    // the flag.
    bool eachLevel = false;
    bool buildZone = false;
};

// Gathers what the screen causes into one journal, so a test can compare the order of unlocks,
// builds, upgrades and saves and not just their number. Tests call Make first, then add buildings,
// then send levels, close the screen and run the camera by hand.
class LevelUpScreen : public screens_test::HudFixture, public ::testing::Test {
protected:
    // BuildZones writes through its journal pointer without a null check, so it is set before any
    // test can reach Build. The saved list starts as an empty vector because Replay assigns into
    // it rather than creating one.
    LevelUpScreen() {
        zones.journal = &journal;
        gameData.gameData->LevelUpRaw = std::make_shared<std::vector<int32_t>>();
        subscriptions.push_back(bus.GetStream<game::SignalSaveGame>().Subscribe(
            [this](const game::SignalSaveGame &) { journal.push_back("save"); }));
    }

    // Sets both view and screen; Shown and Captions read through view, so they need this call
    // first. A test that wants a travel level sets the flag before calling it.
    game::UiLevelUpViewPresenter &Make() {
        view = PlaceView<game::UiLevelUpView>("Ui/Views/UiLevelUpView");
        return *(screen = &Start<game::UiLevelUpViewPresenter>(*view, *services.gameConfig, sceneController, buildings,
                                                               gameData, rules, zones, camera));
    }

    // Makes a scene object and an entity that know each other and files the entity in the lists
    // CastleBuildings hands out. Those lists are returned by reference, so buildings added after
    // Make still count when a level is closed.
    game::GameEntity &Building(const std::string &name, const BuildingSetup &setup) {
        engine::SceneObject &object = scenes->CreateObject(name);
        auto &building = object.AddComponent<game::BuildingView>();
        // Level and lock are written before the journal listens below, so the starting state
        // leaves no line in it.
        building.level = setup.level;
        building.isLocked = setup.locked;
        game::GameEntity &entity = *context.CreateEntity();
        entity.AddBuildingView(&building);
        building.Link(entity);
        building.OnUnlock().Subscribe([this, name](game::LevelView *) { journal.push_back("unlock " + name); });
        // The line carries the level reached: a Mill going from 1 to 2 writes "level Mill 2".
        building.OnLevelUp().Subscribe(
            [this, name](int32_t level) { journal.push_back("level " + name + " " + std::to_string(level)); });
        if (setup.unlockAt >= 0) {
            auto &unlock = object.AddComponent<game::OcUnlockByCastleLevelUp>();
            unlock.requiredLevel = setup.unlockAt;
            entity.AddUnlockByCastleLevelUp(&unlock);
            // One entity may stand in both lists, as the Farm does when it has both unlockAt and
            // upgradeAt.
            buildings.unlock.push_back(&entity);
        }
        if (setup.upgradeAt >= 0) {
            auto &upgrade = object.AddComponent<game::OcUpgradeByCastleLevelUp>();
            upgrade.requiredLevel = setup.upgradeAt;
            upgrade.shouldUpgradeEachLevel = setup.eachLevel;
            entity.AddUpgradeByCastleLevelUp(&upgrade);
            buildings.upgrade.push_back(&entity);
        }
        // The build trigger decides the path of an upgrade: with it the upgrade waits for the
        // camera, without it the upgrade happens as the screen closes.
        if (setup.buildZone)
            entity.AddBuildTrigger(&object.AddComponent<game::OcBuildTrigger>());
        return entity;
    }

    // Sends the levels in a list of their own, so the saved list in the game data is not the one
    // the screen works through.
    void Signal(std::vector<int32_t> levels) {
        bus.Fire(game::SignalUpgradeCastleLevelUpRaw{std::make_shared<std::vector<int32_t>>(std::move(levels))});
    }
    void Replay(std::vector<int32_t> levels) {
        *gameData.gameData->LevelUpRaw = std::move(levels);
        // The signal carries the saved vector itself, not a copy. A level the screen takes off is
        // therefore gone from the save data too, which the tests on the saved list rely on.
        bus.Fire(game::SignalUpgradeCastleLevelUpRaw{gameData.gameData->LevelUpRaw});
    }
    std::string Shown() const { return view->IsShow() ? view->textLevel->GetText() : "hidden"; }
    std::vector<std::string> Captions() const {
        std::vector<std::string> captions;
        for (auto *item : view->collectionLevelUpUnlockedGenericUpgradeItem->GetItems())
            captions.push_back(item->textCaption->GetText());
        return captions;
    }
    // Counts whole lines that match exactly, so "save" does not count a line that merely contains
    // it.
    int Count(const std::string &line) const {
        return static_cast<int>(std::count(journal.begin(), journal.end(), line));
    }

    game::GameContext context;
    CastleBuildings buildings;
    monetisation_test::FakeGameData gameData;
    NamedRules rules;
    BuildZones zones;
    CameraRun camera;
    // Both pointers are null until Make has run.
    game::UiLevelUpView *view = nullptr;
    game::UiLevelUpViewPresenter *screen = nullptr;
    // Filled by the bus, the buildings and the build zones alike, which is what makes their
    // relative order visible.
    std::vector<std::string> journal;
    std::vector<engine::Subscription> subscriptions;
};

TEST_F(LevelUpScreen, OnATravelLevelNothingListens) {
    // Set before Make, so the presenter already finds a travel level when it starts.
    sceneController.isTravelLevel = true;
    Make();
    Signal({2});
    EXPECT_FALSE(view->GameObject().ActiveSelf());
}

TEST_F(LevelUpScreen, TheScreenShowsTheFirstLevelWithItsRowsLocalised) {
    Make();
    // Two levels are sent, but the rows of level 4 must not be mixed in with those of level 3.
    Signal({3, 4});
    EXPECT_EQ(Shown(), "3");
    EXPECT_EQ(Captions(), (std::vector<std::string>{"text of level_up_caption_3"})) << "the first level's rows";
}

TEST_F(LevelUpScreen, ALockedBuildingIsUnlockedOnTheCameraRunOrBuiltWhenItIsAlsoALevelZeroBuildZone) {
    Make();
    Building("Tower", {.level = 1, .locked = true, .unlockAt = 2});
    // The Farm qualifies twice at level 2, once to be unlocked and once to be upgraded, yet it may
    // leave a single line. Its level 0 and its build zone turn that line into a build.
    Building("Farm", {.level = 0, .locked = true, .unlockAt = 2, .upgradeAt = 2, .buildZone = true});
    Building("Later", {.level = 1, .locked = true, .unlockAt = 5});
    Signal({2});
    view->buttonClose->Click();
    EXPECT_FALSE(view->IsShow());
    EXPECT_TRUE(journal.empty()) << "nothing happens before the camera arrives";
    // Run performs the arrivals first and the return actions after them, so "save" has to come
    // last.
    camera.Run();
    EXPECT_EQ(journal, (std::vector<std::string>{"unlock Tower", "build Farm", "save"}))
        << "the farm is built, not unlocked as well; the later building waits";
}

// Mill matches level 3 exactly, Wall matches too but is refused by the rules, Well ignores its 9
// because of eachLevel, and Gate's 9 does not match. At level 4 Mill stays quiet, so a required
// level that has passed does not fire again.
TEST_F(LevelUpScreen, UpgradesFollowTheRulesTheRequiredLevelOrEveryLevel) {
    Make();
    Building("Mill", {.level = 1, .upgradeAt = 3, .buildZone = true});
    game::GameEntity &refused = Building("Wall", {.level = 1, .upgradeAt = 3, .buildZone = true});
    rules.refused.insert(&refused);
    Building("Well", {.level = 1, .upgradeAt = 9, .eachLevel = true});
    Building("Gate", {.level = 1, .upgradeAt = 9});
    Signal({3});
    view->buttonClose->Click();
    EXPECT_EQ(journal, (std::vector<std::string>{"level Well 2"})) << "no build zone: upgraded at once";
    camera.Run();
    EXPECT_EQ(journal, (std::vector<std::string>{"level Well 2", "level Mill 2", "save"}));
    // Cleared so the second close is judged alone. Well went from 1 to 2 above and now reaches 3,
    // and with no camera visit waiting the save follows in the same click.
    journal.clear();
    Signal({4});
    view->buttonClose->Click();
    EXPECT_EQ(journal, (std::vector<std::string>{"level Well 3", "save"})) << "every level; nothing queued";
}

TEST_F(LevelUpScreen, TwoWaitingLevelsComeInTurnThenTheSavedListIsEmptyAndSaved) {
    Make();
    Building("Mill", {.level = 1, .upgradeAt = 2, .buildZone = true});
    Building("Barn", {.level = 1, .upgradeAt = 3, .buildZone = true});
    // Mill answers to level 2 and Barn to level 3, so both closes have a camera run to wait for.
    Replay({2, 3});
    EXPECT_EQ(Shown(), "2");
    view->buttonClose->Click();
    EXPECT_EQ(Shown(), "hidden") << "the next level waits for the camera run";
    camera.Run();
    EXPECT_EQ(Shown(), "3");
    // Level 3 is still in the saved list here; the save comes once, after the last level is done.
    EXPECT_EQ(Count("save"), 0);
    view->buttonClose->Click();
    camera.Run();
    EXPECT_EQ(Shown(), "hidden");
    EXPECT_TRUE(gameData.gameData->LevelUpRaw->empty());
    EXPECT_EQ(Count("save"), 1);
}

TEST_F(LevelUpScreen, ALevelWithNothingToApplyCompletesAtOnceAndLeavesTheSavedList) {
    Make();
    // There are no buildings at all, so both closes must finish without a camera run to carry them
    // on.
    Replay({6, 7});
    view->buttonClose->Click();
    EXPECT_EQ(Shown(), "7") << "the next level opens at once";
    view->buttonClose->Click();
    EXPECT_TRUE(gameData.gameData->LevelUpRaw->empty()) << "a reload replays nothing";
    EXPECT_EQ(Count("save"), 1);
    EXPECT_TRUE(camera.visits.empty());
}

TEST_F(LevelUpScreen, AnImmediateUpgradeAndACameraRunCompleteTheCloseOnce) {
    Make();
    Building("Well", {.level = 1, .upgradeAt = 2});
    Building("Mill", {.level = 1, .upgradeAt = 2, .buildZone = true});
    // The third level makes a double completion visible: if the Well and the camera run both
    // finished the close, 2 and 5 would be removed and {6} left instead of {5, 6}.
    Replay({2, 5, 6});
    view->buttonClose->Click();
    EXPECT_EQ(Shown(), "hidden") << "the immediate upgrade does not complete the close";
    camera.Run();
    EXPECT_EQ(Shown(), "5");
    EXPECT_EQ(*gameData.gameData->LevelUpRaw, (std::vector<int32_t>{5, 6})) << "one level removed, not two";
    EXPECT_EQ(Captions(), (std::vector<std::string>{"text of level_up_caption_5"}));
}

TEST_F(LevelUpScreen, TheTestHookLogsTheLevelAndWritesTheKeysAsTheyAre) {
    Make();
    // Created before the call so that it is there to catch the line ShowLevelTest logs.
    engine::LogCapture log;
    screen->ShowLevelTest(4);
    EXPECT_TRUE(log.Contains("UiLevelUpView level = 4; levelData count = 1"));
    // The bare key, without the "text of" prefix that the fixture's texts put before a translated
    // caption.
    EXPECT_EQ(Captions(), (std::vector<std::string>{"level_up_caption_4"}));
}

} // namespace
} // namespace upgrades_test
