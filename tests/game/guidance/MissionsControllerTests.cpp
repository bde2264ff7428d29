// The mission chain over real mission kinds: starts, progress records,
// rewards after the camera wait, restarts on a save round trip, skips and
// the end of the table.

#include "../ui_framework/LanguageTexts.h"
#include "missions/MissionsFixture.h"

#include "game/core/save/JsonSerializerSettings.h"
#include "game/core/save/SaveRecordJson.h"
#include "game/core/signals/AppSignals.h"
#include "game/core/signals/LevelSignals.h"
#include "game/guidance/MissionsController.h"
#include "game/guidance/missions/MissionBuildBuildingX.h"
#include "game/guidance/missions/MissionGetLevelX.h"
#include "game/guidance/missions/MissionGetXResOfTypeY.h"
#include "game/guidance/missions/MissionWinBattleXTimes.h"
#include "game/screens/hud/UiMissionsViewPresenter.h"

#include <gmock/gmock.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace missions_test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// A camera whose queue and fly the test sets.
class CameraQueue final : public game::ICameraHighlightController {
public:
    // A waiting building or a running move is each enough to hold up the chain, so the two are
    // separate fields and a test can set one while the other stays clear.
    int32_t queued = 0;
    bool moving = false;
    int32_t BuildingsQueueCount() const override { return queued; }
    bool HasMoveProcess() const override { return moving; }
    void AddInQueue(game::BuildingView &, ArrivalAction, std::function<void()>) override {}
    void MoveCameraToMainPlayer(std::function<void()>) override {}
    // The completion runs inside the call and the returned tween is empty, so whatever continues
    // on arrival has finished before this returns and needs no frame.
    engine::Tween MoveCameraToTarget(engine::Transform &, std::function<void()> complete) override {
        if (complete)
            complete();
        return {};
    }
    void SpawnVfxUpgradeAvailable(game::GameEntity &) override {}
    void InputPlayerBlocked(bool) override {}
};

// The panel's calls go to the journal; its done animation ends when the test says.
class RecordingPanel final : public game::UiMissionsViewPresenter {
public:
    RecordingPanel(Journal &journal, engine::SignalBus &bus, game::GameConfig &config,
                   game::ICurrencyController &currencies, game::ITargetCameraController &camera)
        : UiMissionsViewPresenter(bus, config, nullptr, nullptr, currencies, camera), _journal(journal) {}
    // Keeps a raw pointer to the mission that is not cleared when the mission ends; read it only
    // while that mission is still the running one.
    void ShowMissionInfo(game::Mission *mission) override {
        shown = mission;
        _journal.push_back("show " + std::to_string(mission->MissionData()->Number) + " " + mission->GetCaption());
    }
    // The callback is stored instead of called, so the chain stands still after "done animation"
    // until EndAnimation runs.
    void HideMissionInfo(std::function<void()> complete) override {
        _journal.push_back("done animation");
        _animationEnd = std::move(complete);
    }
    // The suffix appears only for rows that collect by themselves: 25 Gold reads "reward Gold 25",
    // or "reward Gold 25 auto" with the flag set.
    void ShowReward(const game::CurrencyAmountPtr &reward, bool autoCollect) override {
        _journal.push_back("reward " + reward->Id() + " " + std::to_string(reward->Amount()) +
                           (autoCollect ? " auto" : ""));
    }
    void ShowFxDone() override { _journal.push_back("fx done"); }
    void EndAnimation() {
        // Moved out before the call, so if the callback starts another done animation its new
        // callback is stored without being overwritten here.
        auto end = std::move(_animationEnd);
        // A moved-from std::function has no specified content; the explicit null lets a second
        // call without a new animation fail on the check below.
        _animationEnd = nullptr;
        ASSERT_TRUE(end) << "no done animation plays";
        end();
    }
    // Sends the reward through the base class's button stream as a press would, without checking
    // that a reward was shown. The idle test relies on that to prove nobody listens.
    void Collect(const game::CurrencyAmountPtr &reward) { _onButtonGetReward.OnNext(reward); }

    game::Mission *shown = nullptr;

private:
    Journal &_journal;
    std::function<void()> _animationEnd;
};

// Takes the row by value, so a shared constant such as kLevel5 can be given a reward for one test
// and stay unchanged for the others.
game::MissionData Rewarded(game::MissionData row, const std::string &currency, int32_t value,
                           bool autoCollect = false) {
    row.RewardCurrency = currency;
    row.RewardValue = value;
    row.AutoCollectReward = autoCollect;
    return row;
}

// Runs the real controller and real missions against the fixture's service doubles. Announcements,
// panel calls and endings land in one journal, so a test checks their order as well as their
// presence. Rows go into the table first, then Launch starts a controller on the current record.
class MissionChainTest : public MissionsFixture {
protected:
    MissionChainTest() {
        kinds = scope.CreateChild("Missions");
        // Transient, so each resolve makes a fresh mission with no progress left from an earlier
        // one. The lambdas capture the fixture and read its services only when a mission is made.
        kinds->Bind<game::MissionBuildBuildingX>().Transient().FromMethod([this](engine::Scope &) {
            return std::make_unique<game::MissionBuildBuildingX>(buildingsService, *markers, camera, currencies,
                                                                 scenes.get());
        });
        kinds->Bind<game::MissionGetLevelX>().Transient().FromMethod([this](engine::Scope &) {
            return std::make_unique<game::MissionGetLevelX>(playerService, *markers, camera, currencies, scenes.get());
        });
        kinds->Bind<game::MissionGetXResOfTypeY>().Transient().FromMethod([this](engine::Scope &) {
            return std::make_unique<game::MissionGetXResOfTypeY>(bus, currencies, registryDouble, collectables,
                                                                 gameData, *markers, camera, scenes.get());
        });
        kinds->Bind<game::MissionWinBattleXTimes>().Transient().FromMethod([this](engine::Scope &) {
            return std::make_unique<game::MissionWinBattleXTimes>(gameData, *markers, camera, currencies, scenes.get());
        });
        kinds->Build();
        // The caption key is "caption_" plus the type, which the test texts prefix with the
        // language: GetLevel_X is shown as "en:caption_GetLevel_X".
        for (const char *type : {"GetLevel_X", "Get_X_ResOfType_Y", "WinBattle_X_Times", "BuildBuilding_X"})
            table.MissionTypeInfos.push_back({type, std::string("caption_") + type});
        // The config gets the address of the member, so rows assigned after this constructor, or
        // appended between two launches, are seen by the next controller.
        resources.assets[game::GameConfig::PathMissionsData] = &table;
        // Counts the requests to save, not any writing; tests compare against a count taken just
        // before the step they check.
        bus.GetStream<game::SignalSaveGame>().Subscribe([this] { ++saves; }).AddTo(taps);
        bus.GetStream<game::SignalShowInterstitial>()
            .Subscribe([this](const game::SignalShowInterstitial &ad) { interstitials.push_back(ad.Place); })
            .AddTo(taps);
        // GetLevel_X and WinBattle_X_Times fail their validation without a start battle zone in
        // the scene, so one is placed for the whole fixture.
        StartBattleZone();
    }
    // The controller refers to the kinds scope, so it is disposed and destroyed before that scope
    // is. A test that never launched has no controller, hence the null check.
    ~MissionChainTest() override {
        if (controller)
            controller->Dispose();
        controller.reset();
        kinds->Dispose();
    }

    // A new controller on the saved record, started as the level does.
    void Launch() {
        // The previous controller stops before its successor is built; otherwise two of them could
        // answer the same bus and panel and double the journal entries.
        if (controller)
            controller->Dispose();
        controller = std::make_unique<game::MissionsController>(bus, *kinds, config, sceneController, gameData,
                                                                currencies, &panel, camera, texts, scheduler);
        // Subscribed ahead of Initialize and the level signal, so that announcements made while
        // the chain starts are in the journal too.
        controller->OnCurrentMissionChange()
            .Subscribe([this](game::Mission *mission) {
                journal.push_back("announce " + std::to_string(mission->MissionData()->Number));
            })
            .AddTo(taps);
        // The suffix records whether the analytics record still exists at the moment the end is
        // announced; the controller drops it afterwards, so a later look could not tell.
        controller->OnCurrentMissionComplete()
            .Subscribe([this](game::Mission *mission) {
                journal.push_back("end " + std::to_string(mission->MissionData()->Number) +
                                  (gameData.data->MissionAnalyticsData != nullptr ? " with analytics" : ""));
            })
            .AddTo(taps);
        controller->Initialize();
        bus.Fire(game::SignalLevelPrepareComplete{});
    }
    // The game closed and opened again: the record through its JSON text.
    void Restart() {
        // Going through text, not a copied object, means a field the JSON does not carry is lost
        // here just as it would be for a player.
        const std::string text =
            game::SaveRecordJson<game::GameDataVo>::ToJson(*gameData.data, game::JsonSerializerSettings{});
        std::string error;
        auto loaded = game::SaveRecordJson<game::GameDataVo>::FromJson(text, error);
        // A failed assert leaves only this helper, with the old record and controller in place;
        // the calling test carries on but is marked failed.
        ASSERT_NE(loaded, nullptr) << error;
        gameData.data = loaded;
        Launch();
    }
    // Ends the done animation and lets the camera wait pass.
    void FinishMission() {
        panel.EndAnimation();
        // The camera wait looks for the first time on the second frame, so two frames are the
        // least that let the chain go on.
        Frames(2);
    }
    // Announces a gain on the stream only; it sets no balance.
    void Added(const std::string &id, int32_t units) { currencies.addStream.OnNext(currencies.Amount(id, units)); }

    // Hides the inherited member of the same name, which is a different kind of camera. The panel
    // needs the inherited one, so the next line names it in full.
    CameraQueue camera;
    RecordingPanel panel{journal, bus, config, currencies, special_zones_test::SpecialZonesFixture::camera};
    ui_test::LanguageTexts texts;
    game::MissionsData table;
    // Declared ahead of the controller, so even plain member destruction would remove the
    // controller first.
    std::unique_ptr<engine::Scope> kinds;
    std::unique_ptr<game::MissionsController> controller;
    int saves = 0;
    std::vector<std::string> interstitials;
};

// A row's Number is its label, not its place: kLevel3 carries 2 and is still found at index 0 when
// it stands first in a table.
const game::MissionData kWood10 = Rewarded(MissionsFixture::Row(1, "Get_X_ResOfType_Y", "10", "Wood"), "Gold", 25);
const game::MissionData kLevel3 = Rewarded(MissionsFixture::Row(2, "GetLevel_X", "3"), "Wood", 40);
// Has no reward, so a chain that reaches its end has nothing to collect.
const game::MissionData kLevel5 = MissionsFixture::Row(3, "GetLevel_X", "5");

TEST_F(MissionChainTest, ANewProfileStartsTheFirstRowAnnouncedAndStoresEachProgressEvent) {
    table.MissionsDatas = {kWood10, kLevel3};
    Launch();
    EXPECT_THAT(Take(), ElementsAre("announce 1", "show 1 en:caption_Get_X_ResOfType_Y"));
    ASSERT_NE(gameData.data->MissionAnalyticsData, nullptr);
    EXPECT_EQ(gameData.data->MissionAnalyticsData->MissionDataNumber, 1);
    EXPECT_EQ(controller->CurrentMission(), panel.shown);
    // The highest valid index, not the number of rows: two rows give 1.
    EXPECT_EQ(controller->GetMaxMissionIndex(), 1);

    const int before = saves;
    // 4 of the 10 Wood asked for is stored as 0.4, under the mission's type, and this one gain
    // requests exactly one save.
    Added("Wood", 4);
    ASSERT_NE(gameData.data->MissionProgress, nullptr);
    EXPECT_EQ(gameData.data->MissionProgress->MissionType.value_or(""), "Get_X_ResOfType_Y");
    EXPECT_FLOAT_EQ(gameData.data->MissionProgress->Progress, 0.4f);
    EXPECT_EQ(saves, before + 1);
}

TEST_F(MissionChainTest, ARewardWaitsForTheCameraIsKeptOverARestartAndItsCollectionMovesOn) {
    table.MissionsDatas = {kWood10, kLevel3};
    Launch();
    Take();
    Added("Wood", 10);
    EXPECT_THAT(Take(), ElementsAre("end 1 with analytics", "fx done", "done animation"));
    // The end was announced "with analytics", and the record is gone by now: it is cleared after
    // the announcement, not before.
    EXPECT_EQ(gameData.data->MissionAnalyticsData, nullptr);
    EXPECT_TRUE(gameData.data->HasMissionActiveReward);

    // No poll passes while a building waits for the camera or the camera moves.
    camera.queued = 1;
    panel.EndAnimation();
    // Six frames hold three looks at the camera, on frames 2, 4 and 6. They are refused first for
    // the queued building and then, in the next six, for the moving camera.
    Frames(6);
    camera.queued = 0;
    camera.moving = true;
    Frames(6);
    EXPECT_THAT(Take(), IsEmpty());
    camera.moving = false;
    Frames(2);
    EXPECT_THAT(Take(), ElementsAre("reward Gold 25"));

    // The pending flag is in the saved record, so the reward is offered again straight away, with
    // no done animation and no camera wait.
    Restart();
    EXPECT_THAT(Take(), ElementsAre("reward Gold 25"));
    // The index moves only on collection; had it moved at completion, the restart would have lost
    // the reward of row 0.
    EXPECT_EQ(gameData.data->MissionIndex, 0);

    const int before = saves;
    // Collecting clears the flag, moves the index, starts the next row and asks for an ad, all
    // within this call.
    panel.Collect(currencies.Amount("Gold", 25));
    // Mission 1 is restored at a later index, so it is announced as new only by the move.
    EXPECT_THAT(Take(), ElementsAre("announce 2", "show 2 en:caption_GetLevel_X"));
    EXPECT_EQ(gameData.data->MissionIndex, 1);
    EXPECT_FALSE(gameData.data->HasMissionActiveReward);
    EXPECT_GE(saves, before + 2);
    EXPECT_THAT(interstitials, ElementsAre("ad_interstitial_mission_reward_collected"));
}

TEST_F(MissionChainTest, TheCameraWaitPollsEveryOtherFrameFromTheSecond) {
    // The first row pays nothing, so after the wait the chain goes straight to the next row and
    // the frame on which that happens can be read from the journal.
    table.MissionsDatas = {MissionsFixture::Row(1, "GetLevel_X", "2"), kLevel5};
    Launch();
    Take();
    playerService.LevelUp(2);
    Take();
    panel.EndAnimation();
    // The first frame after the animation makes no look at the camera, even though the camera is
    // idle already.
    Frame();
    EXPECT_THAT(Take(), IsEmpty());
    Frame();
    EXPECT_THAT(Take(), ElementsAre("announce 3", "show 3 en:caption_GetLevel_X"));
}

TEST_F(MissionChainTest, AnInvalidPendingRewardSkipsToTheNextRow) {
    table.MissionsDatas = {Rewarded(kWood10, "Unknown", 25), kLevel3};
    // Sets up a profile that closed with a reward pending, over a row whose currency no longer
    // resolves. There is nothing to pay, so the chain must move on and not wait for a collection
    // that cannot come.
    gameData.data->HasMissionActiveReward = true;
    Launch();
    EXPECT_THAT(Take(), ElementsAre("announce 2", "show 2 en:caption_GetLevel_X"));
    EXPECT_EQ(gameData.data->MissionIndex, 1);
}

TEST_F(MissionChainTest, ARowFailingValidationIsNeverShownAndTheNextFollowsTheCamera) {
    // "five" is no number, so the mission ends in an error while it starts. It is announced and
    // ended, but the panel gets no show, no effect and no done animation.
    table.MissionsDatas = {MissionsFixture::Row(7, "GetLevel_X", "five"), kLevel3};
    camera.queued = 2;
    Launch();
    EXPECT_THAT(Take(), ElementsAre("announce 7", "end 7 with analytics"));
    EXPECT_TRUE(log.Contains("[MissionsController] CompleteMissionWithError number: 7; error : "));
    // Looks on frames 2 and 4 are both refused by the queue, so a failed row waits for the camera
    // just as a finished one does.
    Frames(4);
    EXPECT_THAT(Take(), IsEmpty());
    camera.queued = 0;
    Frames(2);
    EXPECT_THAT(Take(), ElementsAre("announce 2", "show 2 en:caption_GetLevel_X"));
}

TEST_F(MissionChainTest, AnUnknownTypeIsSkippedAtOnce) {
    // Type names are matched with their case. A row without a class is not announced at all, and
    // the next one starts during Launch without a camera wait.
    table.MissionsDatas = {MissionsFixture::Row(1, "getlevel_x", "2"), kLevel3};
    Launch();
    EXPECT_TRUE(log.Contains("[MissionsController] class not defined for mission type : getlevel_x"));
    EXPECT_THAT(Take(), ElementsAre("announce 2", "show 2 en:caption_GetLevel_X"));
    EXPECT_EQ(gameData.data->MissionIndex, 1);
}

TEST_F(MissionChainTest, AGoalMetAtStartIsShownThenCompletes) {
    // Level 1 means the Mill is already built. This kind reports that only after it has been
    // shown, which is why "show 4" comes before "end 4".
    Building("Mill", 1, Zone::Build);
    table.MissionsDatas = {Rewarded(MissionsFixture::Row(4, "BuildBuilding_X", "Mill"), "Wood", 40), kLevel5};
    Launch();
    EXPECT_THAT(Take(), ElementsAre("announce 4", "show 4 en:caption_BuildBuilding_X", "end 4 with analytics",
                                    "fx done", "done animation"));
    FinishMission();
    EXPECT_THAT(Take(), ElementsAre("reward Wood 40"));
    EXPECT_TRUE(log.Contains("[MissionsController] CompleteMissionSuccess number: 4;"));
}

TEST_F(MissionChainTest, AGoalMetInsideInitializeIsNotShownOverItsDoneAnimation) {
    // The level is reached before the mission starts, so it completes while initializing. A show
    // after that would cover the done animation, hence no "show 2" in the journal.
    playerService.player.SetLevel(3);
    table.MissionsDatas = {kLevel3, kLevel5};
    Launch();
    EXPECT_THAT(Take(), ElementsAre("announce 2", "end 2 with analytics", "fx done", "done animation"));
    FinishMission();
    EXPECT_THAT(Take(), ElementsAre("reward Wood 40"));
}

TEST_F(MissionChainTest, SavedProgressIsRestoredOnlyUnderItsOwnType) {
    table.MissionsDatas = {kLevel3, kWood10};
    gameData.data->MissionIndex = 1;
    // Index 1 is the Wood row, but the record names GetLevel_X, so its 0.5 must not be applied and
    // the text stays at 0/10.
    gameData.data->MissionProgress = std::make_shared<game::MissionProgressDto>("GetLevel_X", 0.5f);
    Launch();
    EXPECT_THAT(Take(), ElementsAre("show 1 en:caption_Get_X_ResOfType_Y"));
    EXPECT_EQ(panel.shown->GetProgressText(), "0/10");

    // The same 0.5 under the row's own type is applied on the next start: half of 10 reads 5/10.
    gameData.data->MissionProgress = std::make_shared<game::MissionProgressDto>("Get_X_ResOfType_Y", 0.5f);
    Restart();
    EXPECT_EQ(panel.shown->GetProgressText(), "5/10");
}

TEST_F(MissionChainTest, ALanguageChangeRecaptionsTheRunningMission) {
    table.MissionsDatas = {kLevel5};
    Launch();
    texts.ChangeLanguage("ja");
    EXPECT_EQ(controller->CurrentMission()->CaptionTemplate(), "ja:caption_GetLevel_X");
}

// One reason for the chain to stay idle.
struct IdleRow {
    const char *name;
    bool travelLevel;
    bool missionsOn;
};

// GoogleTest finds this by argument-dependent lookup and prints the row's name; without it a
// failing row would be shown as raw bytes.
void PrintTo(const IdleRow &row, std::ostream *out) {
    *out << row.name;
}

class MissionChainIdleTest : public MissionChainTest, public ::testing::WithParamInterface<IdleRow> {};

TEST_P(MissionChainIdleTest, NothingStartsOrListens) {
    sceneController.isTravelLevel = GetParam().travelLevel;
    Settings(std::string(R"({"missionsEnabled": )") + (GetParam().missionsOn ? "true" : "false") + "}");
    table.MissionsDatas = {kLevel3};
    Launch();
    texts.ChangeLanguage("ja");
    // A press with no mission running. An empty interstitial list and an unchanged index show that
    // the controller did not subscribe to the button.
    panel.Collect(currencies.Amount("Gold", 1));
    EXPECT_THAT(Take(), IsEmpty());
    EXPECT_EQ(controller->CurrentMission(), nullptr);
    EXPECT_THAT(interstitials, IsEmpty());
    EXPECT_EQ(gameData.data->MissionIndex, 0);
}

// Each row turns on one cause alone: a travel level with missions enabled, then a normal level
// with missions disabled.
INSTANTIATE_TEST_SUITE_P(Idle, MissionChainIdleTest,
                         ::testing::Values(IdleRow{"TravelLevel", true, true}, IdleRow{"MissionsOff", false, false}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(MissionChainTest, ANegativeSavedIndexIsLoggedAndStartsNothing) {
    table.MissionsDatas = {kLevel3};
    gameData.data->MissionIndex = -3;
    Launch();
    EXPECT_THAT(Take(), IsEmpty());
    EXPECT_TRUE(log.Contains("[MissionsController] HasMissionData error negative mission index = -3"));
    const game::MissionData *row = nullptr;
    // The lookup is also asked directly: a negative index gives false and leaves the out pointer
    // null, so a caller has no row to read.
    EXPECT_FALSE(controller->HasMissionData(table.MissionsDatas, -1, row));
    EXPECT_EQ(row, nullptr);
}

TEST_F(MissionChainTest, TheSecondOfTwoResourceRowsStartsAtZero) {
    // Same type as the row before it, so the type check on saved progress cannot tell them apart.
    // Unless the move clears the record, the second row would open at 10/10.
    const game::MissionData second = Rewarded(MissionsFixture::Row(2, "Get_X_ResOfType_Y", "10", "Wood"), "Gold", 5);
    table.MissionsDatas = {kWood10, second, kLevel5};
    Launch();
    Added("Wood", 10);
    FinishMission();
    Take();
    panel.Collect(currencies.Amount("Gold", 25));
    EXPECT_THAT(Take(), ElementsAre("announce 2", "show 2 en:caption_Get_X_ResOfType_Y"));
    EXPECT_EQ(panel.shown->GetProgressText(), "0/10");
    EXPECT_FALSE(gameData.data->HasMissionActiveReward);
}

TEST_F(MissionChainTest, TheLastRewardIsPaidOnceAndARestartGrantsNothing) {
    table.MissionsDatas = {kLevel3};
    playerService.player.SetLevel(3);
    Launch();
    FinishMission();
    EXPECT_THAT(Take(),
                ElementsAre("announce 2", "end 2 with analytics", "fx done", "done animation", "reward Wood 40"));
    panel.Collect(currencies.Amount("Wood", 40));
    // Collecting moves the index to 1, one past the only row. That index is kept, with the pending
    // flag cleared, so a restart has nothing left to pay.
    EXPECT_TRUE(log.Contains("[MissionsController] TryStartNextMission error not found mission data for index = 1"));
    EXPECT_EQ(gameData.data->MissionIndex, 1);
    EXPECT_FALSE(gameData.data->HasMissionActiveReward);

    // Emptied so that the last check sees only what the restarted controller logs, not the success
    // logged before.
    log.Clear();
    Restart();
    Frames(4);
    EXPECT_THAT(Take(), IsEmpty());
    EXPECT_FALSE(log.Contains("CompleteMissionSuccess"));

    // A row added later continues the chain.
    table.MissionsDatas.push_back(kLevel5);
    // The saved index 1 now points at a row. It was restored and not reached by a move, so it is
    // shown without an announcement.
    Restart();
    EXPECT_THAT(Take(), ElementsAre("show 3 en:caption_GetLevel_X"));
}

TEST_F(MissionChainTest, TheDebugJumpStartsTheAskedRowAfresh) {
    const game::MissionData wood = MissionsFixture::Row(3, "Get_X_ResOfType_Y", "10", "Wood");
    table.MissionsDatas = {kWood10, kLevel3, wood};
    Launch();
    // Leaves 0.4 stored under the same type as the row jumped to; 0/10 after the jump proves that
    // the jump discards it.
    Added("Wood", 4);
    Take();
    // Takes a zero-based index: 2 is the third row, numbered 3.
    controller->SetNewMissionIndexDebug(2);
    EXPECT_THAT(Take(), ElementsAre("show 3 en:caption_Get_X_ResOfType_Y"));
    EXPECT_EQ(gameData.data->MissionIndex, 2);
    EXPECT_EQ(panel.shown->GetProgressText(), "0/10");
}

TEST_F(MissionChainTest, OnlyAKnownCurrencyAboveZeroIsAReward) {
    table.MissionsDatas = {kLevel5};
    Launch();
    game::CurrencyAmountPtr reward;
    EXPECT_TRUE(controller->TryGetMissionReward(Rewarded(kLevel5, "Gold", 3), reward));
    ASSERT_NE(reward, nullptr);
    EXPECT_EQ(reward->Amount(), 3);
    // A refusal also empties the out pointer, so the 3 Gold from the call before cannot be
    // mistaken for this row's reward.
    EXPECT_FALSE(controller->TryGetMissionReward(Rewarded(kLevel5, "Gold", 0), reward));
    EXPECT_EQ(reward, nullptr);
    EXPECT_FALSE(controller->TryGetMissionReward(Rewarded(kLevel5, "Unknown", 3), reward));
}

} // namespace
} // namespace missions_test
