#pragma once
// The battle flow of a level, main or travel: it brings the transferred
// army onto an island, counts the level's time, plays the camera
// introduction and announces that the level is ready; then it records the
// end of a battle, respawns the leader, runs the defeat countdown of an
// island whose army is gone, stores the stars and sends the level and
// mission analytics events.

#include "game/battle/IBattleController.h"
#include "game/core/signals/EventData.h"

#include "engine/di/Hooks.h"
#include "engine/reactive/CompositeDisposable.h"
#include "engine/reactive/Subject.h"
#include "engine/tween/Tween.h"

#include <glm/vec3.hpp>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace engine {
class Scheduler;
class SignalBus;
class Time;
class TweenRunner;
} // namespace engine

namespace game {

class GameConfig;
class IApplicationState;
class IBallistaAddedReactiveSystem;
class IBootstrap;
class IBuildingsController;
class IBuildingsProvider;
class ICharactersController;
class IGameDataController;
class IInputProvider;
class IMissionsController;
class IPlayerService;
class IProductionAdvanceCharacterExecuteSystem;
class IProgressBattleController;
class ISceneController;
class ITargetCameraController;
class IUiCharactersIndicatorViewPresenter;
class Mission;
class UiLevelNumberViewPresenter;
class UiLoadingClouds;
class UiLoadingView;
struct ArmyTransferVo;
struct GameDataVo;

// What the flow shows and hides; each may be missing from a level.
struct BattleControllerViews {
    IInputProvider *input = nullptr;
    UiLoadingView *loadingView = nullptr;
    UiLoadingClouds *loadingClouds = nullptr;
    UiLevelNumberViewPresenter *levelNumber = nullptr;
    IUiCharactersIndicatorViewPresenter *charactersIndicator = nullptr;
};

class BattleController final : public IBattleController, public engine::IInitializable, public engine::IDisposable {
public:
    static constexpr const char *kFailCause = "ArmyDeathTimeout";
    static constexpr const char *kDeathPlacement = "ad_interstitial_event_death";

    BattleController(engine::SignalBus &signalBus, ISceneController &sceneController,
                     IGameDataController &gameDataController, GameConfig &gameConfig,
                     ITargetCameraController &targetCameraController, ICharactersController &charactersController,
                     IBuildingsProvider &buildingsProvider, IBuildingsController &buildingsController,
                     IProductionAdvanceCharacterExecuteSystem &productionAdvanceCharacter,
                     IProgressBattleController &progressBattleController,
                     IBallistaAddedReactiveSystem &ballistaAddedReactiveSystem, IMissionsController &missionsController,
                     IApplicationState &applicationState, IPlayerService &playerService, IBootstrap &bootstrap,
                     engine::Time &time, engine::Scheduler &scheduler, engine::TweenRunner &tweens,
                     IInputProvider *input, UiLoadingView *loadingView, UiLoadingClouds *loadingClouds,
                     UiLevelNumberViewPresenter *levelNumber, IUiCharactersIndicatorViewPresenter *charactersIndicator);
    ~BattleController() override;

    void Initialize() override;
    void Dispose() override;

    // IBattleController
    bool IsLevelPrepareComplete() const override { return _isLevelPrepareComplete; }
    bool IsBattleComplete() const override { return _isBattleComplete; }
    engine::Observable<engine::Unit> OnTravelLose() const override { return _onTravelLose.AsObservable(); }
    bool IsBattleWinInTravel() const override { return _isBattleWinInTravel; }
    void SaveCompleteLevelStarsCount() override;

    // Stops the level timer.
    void LevelTimerReset();

    // Whole seconds the level timer has counted.
    int32_t AccumulatedLevelTimeSeconds() const { return _accumulatedLevelTimeSeconds; }
    // The last mission-completion parameters, as sent.
    const EventData &MissionCompleteAnalyticsParams() const { return _missionCompleteAnalyticsParams; }

private:
    // Level start.
    void OnLevelStart();
    void CheckArmyTransfer();
    void TransferEntry(const ArmyTransferVo &entry);
    void StartLevelTimer();
    void ShowLevelTransition();
    void CameraIntroduction();
    std::optional<glm::vec3> IntroductionPoint();
    void LevelPrepared();

    // End of a battle and of the level.
    void OnBattleWin();
    void OnBattleLose();
    void BattleComplete();
    void OnLevelComplete();
    void OnGamePause(bool pause);
    void OnApplicationPause(bool paused);

    // Defeat countdown.
    void OnPlayersSoldiersOver();
    void StartDefeatTimer();
    void TravelLose();
    void SendFailEvents();

    // Mission analytics.
    void OnMissionChange(const Mission *mission);
    void OnMissionComplete(const Mission *mission);
    EventData MissionEvent(const Mission *mission) const;
    void FillMissionCompleteAnalyticsParams();

    GameDataVo &Data() const;
    void Send(std::string eventName, EventData data);
    engine::Tween Unscaled(float seconds, std::function<void()> callback);

    engine::SignalBus &_signalBus;
    ISceneController &_sceneController;
    IGameDataController &_gameDataController;
    GameConfig &_gameConfig;
    ITargetCameraController &_targetCameraController;
    ICharactersController &_charactersController;
    IBuildingsProvider &_buildingsProvider;
    IBuildingsController &_buildingsController;
    IProductionAdvanceCharacterExecuteSystem &_productionAdvanceCharacter;
    IProgressBattleController &_progressBattleController;
    IBallistaAddedReactiveSystem &_ballistaAddedReactiveSystem;
    IMissionsController &_missionsController;
    IApplicationState &_applicationState;
    IPlayerService &_playerService;
    IBootstrap &_bootstrap;
    engine::Time &_time;
    engine::Scheduler &_scheduler;
    engine::TweenRunner &_tweens;
    BattleControllerViews _views;

    bool _isLevelPrepareComplete = false;
    bool _isBattleComplete = false;
    bool _isBattleWinInTravel = false;
    engine::Subject<engine::Unit> _onTravelLose;
    engine::Sequence _levelTween;
    int32_t _accumulatedLevelTimeSeconds = 0;
    engine::Tween _defeatTimerTween;
    // Waits for the running salvo's end before a countdown starts.
    engine::CompositeDisposable _ballistaWait;
    EventData _missionCompleteAnalyticsParams;
    glm::vec3 _spawnPoint{0.0f};
    // Read by the pending delays, so none runs into a disposed flow.
    std::shared_ptr<bool> _isAlive = std::make_shared<bool>(true);
    engine::CompositeDisposable _disposable;
};

} // namespace game
