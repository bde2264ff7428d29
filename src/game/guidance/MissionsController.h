#pragma once
// Runs the mission chain of the main level: starts the mission at the saved
// index once the level is ready, restores and saves its progress, shows the
// reward once the camera has presented the buildings the mission unlocked,
// and moves on when the reward is collected. Idle on travel levels and with
// missions switched off.

#include "game/guidance/IMissionsController.h"

#include "game/config/tables/MissionsData.h"

#include "engine/di/Hooks.h"
#include "engine/kernel/Scheduler.h"
#include "engine/reactive/CompositeDisposable.h"
#include "engine/reactive/Subject.h"

#include <functional>
#include <string>
#include <vector>

namespace engine {
class Scope;
class SignalBus;
} // namespace engine

namespace game {

class GameConfig;
class ICameraHighlightController;
class ICurrencyController;
class IGameDataController;
class ILocalizationProvider;
class ISceneController;
struct MissionProgressDto;
class UiMissionsViewPresenter;

class MissionsController final : public IMissionsController, public engine::IInitializable, public engine::IDisposable {
public:
    // `container` makes the mission kinds; `uiMissionsViewPresenter` is null without a panel.
    MissionsController(engine::SignalBus &signalBus, engine::Scope &container, GameConfig &gameConfig,
                       ISceneController &sceneController, IGameDataController &gameDataController,
                       ICurrencyController &currencyController, UiMissionsViewPresenter *uiMissionsViewPresenter,
                       ICameraHighlightController &cameraHighlightController,
                       ILocalizationProvider &localizationProvider, engine::Scheduler &scheduler);
    ~MissionsController() override;
    MissionsController(const MissionsController &) = delete;
    MissionsController &operator=(const MissionsController &) = delete;

    Mission *CurrentMission() const override { return _currentMission; }
    engine::Observable<Mission *> OnCurrentMissionChange() const override {
        return _onCurrentMissionChange.AsObservable();
    }
    engine::Observable<Mission *> OnCurrentMissionComplete() const override {
        return _onCurrentMissionComplete.AsObservable();
    }
    void SetNewMissionIndexDebug(int32_t index) override;
    int32_t GetMaxMissionIndex() const override;
    bool TryGetMissionReward(const MissionData &missionData, CurrencyAmountPtr &reward) const override;
    bool HasMissionData(const std::vector<MissionData> &missionsData, int32_t missionIndex,
                        const MissionData *&missionData) const override;

    void Initialize() override;
    void Dispose() override;

    // The panel and the current mission's marker; nothing calls them.
    void ShowMissionUi();
    void HideMissionUi();

private:
    void LevelStart();
    void ShowReward(const MissionData &missionData, const CurrencyAmountPtr &reward);
    void TryStartNextMission();
    void StartMission(const MissionData &missionData, bool isNewMission);
    Mission *CreateMission(const MissionData &missionData);
    std::string GetMissionCaption(const Mission &mission);
    MissionProgressDto &GetSaveMissionProgress();
    // A fresh record, so a new row never inherits the last one's progress.
    void ResetSaveMissionProgress();
    void UpdateProgress(Mission *mission);
    void CompleteMissionSuccess(Mission *mission);
    void CompleteMissionWithError(Mission *mission, const std::string &error);
    void CompleteMission(Mission *mission);
    void WaitBuildingHighlightComplete(std::function<void()> complete);
    void CancelWaitBuildingHighlight();
    void CollectReward(const CurrencyAmountPtr &reward);
    void ChangeLanguage();
    void SaveGame();

    engine::SignalBus &_signalBus;
    engine::Scope &_container;
    GameConfig &_gameConfig;
    ISceneController &_sceneController;
    IGameDataController &_gameDataController;
    ICurrencyController &_currencyController;
    UiMissionsViewPresenter *_uiMissionsViewPresenter;
    ICameraHighlightController &_cameraHighlightController;
    ILocalizationProvider &_localizationProvider;
    engine::Scheduler &_scheduler;

    engine::Subject<Mission *> _onCurrentMissionChange;
    engine::Subject<Mission *> _onCurrentMissionComplete;
    Mission *_currentMission = nullptr;
    std::vector<MissionData> _missionsData;
    engine::CompositeDisposable _disposable;
    // The current mission's streams, released when the next one starts.
    engine::CompositeDisposable _missionDisposable;
    engine::CallHandle _disposableBuildingsQueueCount;
};

} // namespace game
