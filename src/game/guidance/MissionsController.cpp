/*
 * Runs the mission chain of a level: it picks the saved mission row, builds the matching mission
 * object, follows its progress and completion, and moves on to the next row. Control goes from
 * LevelStart to StartMission, from there through the mission's events to CompleteMission, then by
 * way of the camera wait to a reward or straight to TryStartNextMission. The chain's position, the
 * mission progress and the flag for an uncollected reward live in the shared game data, so a
 * restart can resume from them. Initialize must run before the level-prepared signal, because it
 * loads the rows and subscribes to that signal.
 */
#include "game/guidance/MissionsController.h"

#include "game/buildings/upgrades/ICameraHighlightController.h"
#include "game/config/currencies/ICurrencyController.h"
#include "game/config/tables/GameConfig.h"
#include "game/core/save/GameDataVo.h"
#include "game/core/scenes/IGameDataController.h"
#include "game/core/scenes/ISceneController.h"
#include "game/core/signals/AppSignals.h"
#include "game/core/signals/LevelSignals.h"
#include "game/guidance/missions/Mission.h"
#include "game/guidance/missions/MissionBuildBuildingX.h"
#include "game/guidance/missions/MissionGetLevelX.h"
#include "game/guidance/missions/MissionGetXResOfTypeY.h"
#include "game/guidance/missions/MissionGetXResOfTypeYFromZ.h"
#include "game/guidance/missions/MissionSpendXResOfTypeYInZ.h"
#include "game/guidance/missions/MissionUpgradeBuildingXToLevelY.h"
#include "game/guidance/missions/MissionWinBattleXTimes.h"
#include "game/guidance/missions/TargetIndicatorBase.h"
#include "game/screens/hud/UiMissionsViewPresenter.h"
#include "game/ui_framework/ILocalizationProvider.h"

#include "engine/di/Scope.h"
#include "engine/kernel/Log.h"
#include "engine/signals/SignalBus.h"

#include <memory>
#include <utility>

namespace game {

namespace {

constexpr const char *kOwner = "MissionsController";
// Matches no entry of kKinds, so a reset progress record is never restored into a mission.
constexpr const char *kEmptyMissionType = "EmptyMissionType";
constexpr const char *kRewardCollectedPlacement = "ad_interstitial_mission_reward_collected";
// The camera wait polls this often, in frames.
constexpr int kCameraPollFrames = 2;

using Maker = Mission *(*)(engine::Scope &);

// Gives null when the scope cannot supply the type; CreateMission passes that on, and the row is
// then skipped like one of an unknown type.
template <class T> Mission *Make(engine::Scope &container) {
    return container.TryResolve<T>();
}

struct Kind {
    const char *type;
    Maker make;
};

// Ties the type text of a mission row to its maker. The match is exact, so a new mission class
// needs an entry here, or StartMission logs its rows and steps over them.
constexpr Kind kKinds[] = {
    {"BuildBuilding_X", &Make<MissionBuildBuildingX>},
    {"GetLevel_X", &Make<MissionGetLevelX>},
    {"Get_X_ResOfType_Y", &Make<MissionGetXResOfTypeY>},
    {"Get_X_ResOfType_Y_From_Z", &Make<MissionGetXResOfTypeYFromZ>},
    {"Spend_X_ResOfType_Y_In_Z", &Make<MissionSpendXResOfTypeYInZ>},
    {"UpgradeBuilding_X_ToLevel_Y", &Make<MissionUpgradeBuildingXToLevelY>},
    {"WinBattle_X_Times", &Make<MissionWinBattleXTimes>},
};

} // namespace

MissionsController::MissionsController(engine::SignalBus &signalBus, engine::Scope &container, GameConfig &gameConfig,
                                       ISceneController &sceneController, IGameDataController &gameDataController,
                                       ICurrencyController &currencyController,
                                       UiMissionsViewPresenter *uiMissionsViewPresenter,
                                       ICameraHighlightController &cameraHighlightController,
                                       ILocalizationProvider &localizationProvider, engine::Scheduler &scheduler)
    : _signalBus(signalBus), _container(container), _gameConfig(gameConfig), _sceneController(sceneController),
      _gameDataController(gameDataController), _currencyController(currencyController),
      _uiMissionsViewPresenter(uiMissionsViewPresenter), _cameraHighlightController(cameraHighlightController),
      _localizationProvider(localizationProvider), _scheduler(scheduler) {}

// The polling closure captures this, so it must not outlive the controller.
MissionsController::~MissionsController() {
    _disposableBuildingsQueueCount.Cancel();
}

// On a travel level, or with missions disabled, nothing is subscribed and the row list stays
// empty, so the chain stays idle. A missing table is only logged: the subscriptions are still
// made, and LevelStart then finds no row.
void MissionsController::Initialize() {
    if (_sceneController.IsTravelLevel() || !_gameConfig.MissionsEnabled())
        return;
    if (MissionsData *table = _gameConfig.GetMissionsData())
        _missionsData = table->MissionsDatas;
    else
        engine::Log::Error(kOwner, "Initialize error : no missions table");
    _disposable.Add(_signalBus.GetStream<SignalLevelPrepareComplete>().Subscribe([this] { LevelStart(); }));
    if (_uiMissionsViewPresenter != nullptr)
        _disposable.Add(_uiMissionsViewPresenter->OnButtonGetReward().Subscribe(
            [this](const CurrencyAmountPtr &reward) { CollectReward(reward); }));
    _disposable.Add(_localizationProvider.OnChangeLanguage().Subscribe([this] { ChangeLanguage(); }));
}

// Stops incoming signals and mission events before the mission itself is disposed, so its disposal
// cannot drive the chain onward through them.
void MissionsController::Dispose() {
    _disposable.Dispose();
    _missionDisposable.Dispose();
    CancelWaitBuildingHighlight();
    if (_currentMission != nullptr && !_currentMission->IsDispose())
        _currentMission->Dispose();
}

void MissionsController::ShowMissionUi() {
    if (_uiMissionsViewPresenter != nullptr)
        _uiMissionsViewPresenter->Show();
    if (_currentMission != nullptr)
        if (TargetIndicatorBase *indicator = _currentMission->Indicator())
            indicator->Show(true);
}

void MissionsController::HideMissionUi() {
    if (_uiMissionsViewPresenter != nullptr)
        _uiMissionsViewPresenter->Hide();
    if (_currentMission != nullptr)
        if (TargetIndicatorBase *indicator = _currentMission->Indicator())
            indicator->Show(false);
}

// Resumes the chain from the save. An index past the last row means that the chain is finished,
// and nothing starts.
void MissionsController::LevelStart() {
    GameDataVo &data = *_gameDataController.CurrentGameData();
    const MissionData *row = nullptr;
    if (!HasMissionData(_missionsData, data.MissionIndex, row))
        return;
    // The mission was completed earlier but its reward not collected, so the reward is offered
    // again instead of running the mission twice. If the row no longer yields a reward, the chain
    // moves on rather than waiting for a collection that cannot come.
    if (data.HasMissionActiveReward) {
        CurrencyAmountPtr reward;
        if (TryGetMissionReward(*row, reward))
            ShowReward(*row, reward);
        else
            TryStartNextMission();
        return;
    }
    // Mission 0 is announced at every start; a later one restored is not.
    StartMission(*row, data.MissionIndex == 0);
}

// False, with a null reward, when the currency id is unknown or the value is zero or negative.
// Callers take that as a mission without a reward and go straight to the next one.
bool MissionsController::TryGetMissionReward(const MissionData &missionData, CurrencyAmountPtr &reward) const {
    reward = nullptr;
    const CurrencyData *currency = _currencyController.GetCurrencyDataById(missionData.RewardCurrency);
    if (currency == nullptr || missionData.RewardValue <= 0)
        return false;
    reward = std::make_shared<CurrencyAmount>(currency, missionData.RewardValue);
    return true;
}

// On success missionData points into the given list, so it holds only while that list is
// unchanged. A negative index is logged as an error, while one past the end fails silently because
// it is the normal end of the chain.
bool MissionsController::HasMissionData(const std::vector<MissionData> &missionsData, int32_t missionIndex,
                                        const MissionData *&missionData) const {
    missionData = nullptr;
    // Must come before the cast below: -1 as size_t would become a huge value and pass for an
    // ordinary end of the list.
    if (missionIndex < 0) {
        engine::Log::ErrorF(kOwner, "HasMissionData error negative mission index = {0}", missionIndex);
        return false;
    }
    if (static_cast<size_t>(missionIndex) >= missionsData.size())
        return false;
    missionData = &missionsData[static_cast<size_t>(missionIndex)];
    return true;
}

// The last valid index, or -1 while no rows are loaded.
int32_t MissionsController::GetMaxMissionIndex() const {
    return static_cast<int32_t>(_missionsData.size()) - 1;
}

void MissionsController::ShowReward(const MissionData &missionData, const CurrencyAmountPtr &reward) {
    if (_uiMissionsViewPresenter != nullptr)
        _uiMissionsViewPresenter->ShowReward(reward, missionData.AutoCollectReward);
}

// Advances by one row and clears the reward flag, which belonged to the row being left. With five
// rows, finishing index 4 gives next = 5; the lookup fails, 5 is stored, and the next LevelStart
// returns without starting anything.
void MissionsController::TryStartNextMission() {
    GameDataVo &data = *_gameDataController.CurrentGameData();
    data.HasMissionActiveReward = false;
    const int32_t next = data.MissionIndex + 1;
    const MissionData *row = nullptr;
    if (HasMissionData(_missionsData, next, row)) {
        data.MissionIndex = next;
        // Reset before StartMission reads the record: when two missions in a row share a type, the
        // second would otherwise inherit the first one's progress.
        ResetSaveMissionProgress();
        SaveGame();
        StartMission(*row, true);
        return;
    }
    engine::Log::ErrorF(kOwner, "TryStartNextMission error not found mission data for index = {0}", next);
    // Past the last row, so the next start grants nothing again; rows added later continue the chain.
    data.MissionIndex = static_cast<int32_t>(_missionsData.size());
    ResetSaveMissionProgress();
    SaveGame();
}

// Replaces the running mission. isNewMission decides whether the change is announced and the
// analytics record renewed; a mission restored from the save passes false.
void MissionsController::StartMission(const MissionData &missionData, bool isNewMission) {
    CancelWaitBuildingHighlight();
    // Cleared rather than disposed, since the same set takes the new mission's subscriptions
    // below.
    _missionDisposable.Clear();
    // A copy: the row reference may point into the list the mission outlives.
    const MissionData row = missionData;
    Mission *mission = CreateMission(row);
    _currentMission = mission;
    // A row without a usable class is passed over. TryStartNextMission calls back into this
    // method, so a run of such rows is skipped one by one until a mission can be made or the list
    // ends.
    if (mission == nullptr) {
        engine::Log::Error(kOwner, "class not defined for mission type : " + row.MissionType);
        TryStartNextMission();
        return;
    }
    GameDataVo &data = *_gameDataController.CurrentGameData();
    // The analytics record is kept when it already carries this row's number, so announcing
    // mission 0 again after a restart does not wipe what was gathered for it.
    if (isNewMission) {
        _onCurrentMissionChange.OnNext(mission);
        if (data.MissionAnalyticsData == nullptr || data.MissionAnalyticsData->MissionDataNumber != row.Number)
            data.MissionAnalyticsData = std::make_shared<MissionAnalyticsDto>(row.Number);
    }
    // All three subscriptions come before Initialize, because a mission may end inside it and that
    // event would otherwise be missed.
    _missionDisposable.Add(mission->OnCompleteWithError().Subscribe(
        [this, mission](const std::string &error) { CompleteMissionWithError(mission, error); }));
    _missionDisposable.Add(mission->OnComplete().Subscribe([this](Mission *done) { CompleteMissionSuccess(done); }));
    _missionDisposable.Add(
        mission->OnUpdateProgress().Subscribe([this](Mission *updated) { UpdateProgress(updated); }));
    mission->Initialize();
    // Ended inside Initialize: a failure has moved on already; a success is
    // running its done animation, so the panel must not show it again.
    if (mission->HasError() || mission->IsDispose())
        return;
    // Saved progress is applied only when its type matches the row, so a record left by another
    // kind of mission, or a reset one, is ignored.
    const MissionProgressDto &progress = GetSaveMissionProgress();
    if (progress.MissionType.has_value() && *progress.MissionType == row.MissionType)
        mission->SetProgress(progress.Progress);
    if (_uiMissionsViewPresenter != nullptr)
        _uiMissionsViewPresenter->ShowMissionInfo(mission);
    // For a goal that is already met when the mission starts. It comes after the panel is filled,
    // since completion goes on to hide that panel.
    if (mission->CheckCompleteAtStart())
        CompleteMissionSuccess(mission);
}

// Null both for an unknown type and for a type the scope cannot supply. The row is set before the
// caption, because GetMissionCaption reads the type from the mission's row.
Mission *MissionsController::CreateMission(const MissionData &missionData) {
    for (const Kind &kind : kKinds) {
        if (missionData.MissionType != kind.type)
            continue;
        Mission *mission = kind.make(_container);
        if (mission == nullptr)
            return nullptr;
        mission->SetMissionData(missionData);
        mission->SetCaptionTemplate(GetMissionCaption(*mission));
        return mission;
    }
    return nullptr;
}

// The row's type selects a localization key, and the provider turns that key into text.
// ChangeLanguage calls this again, so a running mission gets its template in the new language.
std::string MissionsController::GetMissionCaption(const Mission &mission) {
    const MissionData *row = mission.MissionData();
    const std::string key = _gameConfig.GetMissionCaptionTemplate(row != nullptr ? row->MissionType : std::string());
    return _localizationProvider.Get(key, {});
}

// Creates an empty record when the save has none, so callers need no null check. Do not keep the
// reference across ResetSaveMissionProgress, which replaces the record.
MissionProgressDto &MissionsController::GetSaveMissionProgress() {
    GameDataVo &data = *_gameDataController.CurrentGameData();
    if (data.MissionProgress == nullptr)
        data.MissionProgress = std::make_shared<MissionProgressDto>(kEmptyMissionType, 0.0f);
    return *data.MissionProgress;
}

void MissionsController::ResetSaveMissionProgress() {
    _gameDataController.CurrentGameData()->MissionProgress =
        std::make_shared<MissionProgressDto>(kEmptyMissionType, 0.0f);
}

// Stores the type beside the value, because StartMission compares it before restoring, and
// requests a save on every update.
void MissionsController::UpdateProgress(Mission *mission) {
    if (mission == nullptr || mission->MissionData() == nullptr)
        return;
    MissionProgressDto &progress = GetSaveMissionProgress();
    progress.MissionType = mission->MissionData()->MissionType;
    progress.Progress = mission->GetProgressValue();
    SaveGame();
}

void MissionsController::CompleteMissionSuccess(Mission *mission) {
    const MissionData *row = mission->MissionData();
    engine::Log::InfoF(kOwner, "CompleteMissionSuccess number: {0};", row != nullptr ? row->Number : 0);
    CurrencyAmountPtr reward;
    if (row != nullptr && TryGetMissionReward(*row, reward)) {
        // Saved before the completion animation and the camera wait, so quitting during either
        // still leaves the reward to be offered at the next LevelStart.
        _gameDataController.CurrentGameData()->HasMissionActiveReward = true;
        SaveGame();
    }
    CompleteMission(mission);
}

void MissionsController::CompleteMissionWithError(Mission *mission, const std::string &error) {
    const MissionData *row = mission->MissionData();
    engine::Log::ErrorF(kOwner, "CompleteMissionWithError number: {0}; error : {1}", row != nullptr ? row->Number : 0,
                        error);
    CompleteMission(mission);
}

// Common end of both outcomes. A failed mission skips the panel animation and the reward and only
// waits for the camera before moving on.
void MissionsController::CompleteMission(Mission *mission) {
    // Sent before the analytics record is dropped, so subscribers can still read it during this
    // call.
    _onCurrentMissionComplete.OnNext(mission);
    _gameDataController.CurrentGameData()->MissionAnalyticsData = nullptr;
    if (mission->HasError()) {
        WaitBuildingHighlightComplete([this] { TryStartNextMission(); });
        return;
    }
    // Row and reward are copied into the callback, which runs after the animation and the camera
    // wait and so does not depend on the mission still holding its row.
    const MissionData row = mission->MissionData() != nullptr ? *mission->MissionData() : MissionData{};
    CurrencyAmountPtr reward;
    const bool hasReward = TryGetMissionReward(row, reward);
    auto afterCamera = [this, row, reward, hasReward] {
        if (hasReward)
            ShowReward(row, reward);
        else
            TryStartNextMission();
    };
    if (_uiMissionsViewPresenter == nullptr) {
        WaitBuildingHighlightComplete(afterCamera);
        return;
    }
    _uiMissionsViewPresenter->ShowFxDone();
    _uiMissionsViewPresenter->HideMissionInfo([this, afterCamera] { WaitBuildingHighlightComplete(afterCamera); });
}

// Delays the callback until the highlight queue is empty and the camera has stopped moving; both
// are needed, since the last building may have left the queue while the camera still travels. Only
// one wait is held at a time: a new one cancels the earlier one, whose callback then never runs.
void MissionsController::WaitBuildingHighlightComplete(std::function<void()> complete) {
    CancelWaitBuildingHighlight();
    _disposableBuildingsQueueCount = _scheduler.EveryNFrames(kCameraPollFrames, [this, complete = std::move(complete)] {
        if (_cameraHighlightController.BuildingsQueueCount() != 0 || _cameraHighlightController.HasMoveProcess())
            return;
        CancelWaitBuildingHighlight();
        complete();
    });
}

void MissionsController::CancelWaitBuildingHighlight() {
    _disposableBuildingsQueueCount.Cancel();
    _disposableBuildingsQueueCount = {};
}

// Ignores the amount passed in and credits nothing here; it clears the pending flag and advances
// the chain. The interstitial is requested last, after the next mission has been started.
void MissionsController::CollectReward(const CurrencyAmountPtr &) {
    _gameDataController.CurrentGameData()->HasMissionActiveReward = false;
    SaveGame();
    TryStartNextMission();
    _signalBus.Fire(SignalShowInterstitial{kRewardCollectedPlacement});
}

void MissionsController::ChangeLanguage() {
    if (_currentMission != nullptr)
        _currentMission->SetCaptionTemplate(GetMissionCaption(*_currentMission));
}

// The jump goes through the usual LevelStart, so only index 0 is announced as new, and an index
// outside the list starts no mission.
void MissionsController::SetNewMissionIndexDebug(int32_t index) {
    if (_currentMission != nullptr && !_currentMission->IsDispose())
        _currentMission->Dispose();
    GameDataVo &data = *_gameDataController.CurrentGameData();
    data.MissionIndex = index;
    ResetSaveMissionProgress();
    SaveGame();
    data.HasMissionActiveReward = false;
    LevelStart();
}

void MissionsController::SaveGame() {
    _signalBus.Fire(SignalSaveGame{});
}

} // namespace game
