/*
 * Sends player level-ups on as a signal on the main level and stores them in the saved game on a
 * travel level. Initialize subscribes to live level-ups and SetLoadedData schedules the saved
 * ones; both paths end in CastleLevelUp, which checks the kind of level at the moment it runs. The
 * loaded save has to be handed over before a level-up on a travel level can be stored.
 */
#include "game/buildings/components/CastleLevelUpController.h"

#include "game/config/currencies/IPlayerService.h"
#include "game/core/save/GameDataVo.h"
#include "game/core/scenes/ISceneController.h"
#include "game/core/signals/AppSignals.h"
#include "game/core/signals/LevelSignals.h"

#include "engine/kernel/Log.h"
#include "engine/kernel/Scheduler.h"
#include "engine/signals/SignalBus.h"

namespace game {
namespace {
constexpr const char *kOwner = "CastleLevelUpController";
}

CastleLevelUpController::CastleLevelUpController(engine::SignalBus &signalBus, IPlayerService &playerService,
                                                 ISceneController &sceneController, engine::Scheduler &scheduler)
    : _signalBus(signalBus), _playerService(playerService), _sceneController(sceneController), _scheduler(scheduler) {}

void CastleLevelUpController::Initialize() {
    // CastleLevelUp takes a list, so a single level is wrapped in one: reaching level 7 passes
    // {7}.
    _playerService.OnLevelUp()
        .Subscribe([this](int32_t level) { CastleLevelUp(std::make_shared<std::vector<int32_t>>(1, level)); })
        .AddTo(_disposable);
}

void CastleLevelUpController::SetLoadedData(const std::shared_ptr<GameDataVo> &gameData, bool) {
    // Kept even when the method returns early, because on a travel level CastleLevelUp appends to
    // this save.
    _gameData = gameData;
    if (_gameData == nullptr || _sceneController.IsTravelLevel())
        return;
    if (_gameData->LevelUpRaw == nullptr || _gameData->LevelUpRaw->empty())
        return;
    // The saved list itself: the screen empties it as it presents each level.
    std::shared_ptr<std::vector<int32_t>> saved = _gameData->LevelUpRaw;
    // The callback uses this object, so its handle goes into _disposable, which Dispose releases.
    _disposable.Add(std::make_shared<engine::CallHandle>(
        _scheduler.Delay(kReplayDelay, engine::TimeKind::Unscaled, [this, saved] { CastleLevelUp(saved); })));
}

void CastleLevelUpController::Dispose() {
    _disposable.Dispose();
}

void CastleLevelUpController::CastleLevelUp(const std::shared_ptr<std::vector<int32_t>> &levels) {
    if (!_sceneController.IsTravelLevel()) {
        _signalBus.Fire(SignalUpgradeCastleLevelUpRaw{levels});
        return;
    }
    if (_gameData == nullptr) {
        engine::Log::Error(kOwner, "a level-up before the saved game was applied is not kept");
        return;
    }
    if (_gameData->LevelUpRaw == nullptr)
        _gameData->LevelUpRaw = std::make_shared<std::vector<int32_t>>();
    _gameData->LevelUpRaw->insert(_gameData->LevelUpRaw->end(), levels->begin(), levels->end());
    // Fired after the append, so a save made in response includes the new levels.
    _signalBus.Fire(SignalSaveGame{});
}

} // namespace game
