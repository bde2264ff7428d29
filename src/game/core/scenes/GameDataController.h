#pragma once
// The save service of one scene scope (the boot or a level): hands the saved
// game to the level's receivers and writes the file at most once per burst
// of save requests, in the late phase of the first frame more than
// FrameCountSaveDelta frames after the burst's first request.
//
// A save still pending when the application pauses, quits or the scope ends
// is handed to the store at once, since a paused phone app may be killed
// without a quit; pause and quit also wait until the store has written it.
// Writing then stays blocked until resume, and for good after the quit.

#include "game/core/scenes/IGameDataController.h"

#include "game/core/save/GameDataVo.h"
#include "game/core/save/IDao.h"

#include "engine/di/Hooks.h"
#include "engine/reactive/CompositeDisposable.h"
#include "engine/reactive/Subject.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class SignalBus;
class Time;
} // namespace engine

namespace game {

class IApplicationState;
class IGameDataLoadController;
class IReset;
class ISceneController;
class ISetLoadedData;

class GameDataController final : public IGameDataController,
                                 public engine::IInitializable,
                                 public engine::ILateTickable,
                                 public engine::IDisposable {
public:
    static constexpr int FrameCountSaveDelta = 10;

    GameDataController(engine::SignalBus &signalBus, IGameDataLoadController &gameDataLoadController,
                       std::vector<IReset *> resets, std::vector<ISetLoadedData *> dataSetters,
                       ILocalStorageDao<GameDataVo> &localStorage, ISceneController &sceneController,
                       IApplicationState &applicationState, const engine::Time &time);
    ~GameDataController() override;

    // --- IGameDataController ---
    std::shared_ptr<GameDataVo> CurrentGameData() const override;
    void LoadLocalData(std::function<void(bool)> result = {}) override;
    engine::Observable<engine::Unit> OnReset() const override { return _onReset.AsObservable(); }
    void Save() override;
    void Reset() override;
    void ApplyGameData() override;
    std::shared_ptr<NoAdsOfferVo> GetNoAdsOffer() override;
    std::shared_ptr<GameDataVo> GetActualGameDataForSave() override;
    bool WriteNow() override;

    // --- Hooks ---
    void Initialize() override;
    void LateTick() override;
    void Dispose() override;

    bool IsSavePending() const { return _needSave; }

private:
    void ShareTravelLevelRecord(GameDataVo &gameData) const;
    void ClampLastLevelIndex(GameDataVo &gameData) const;
    static void RepairNullParts(GameDataVo &gameData);
    void OnPause(bool isPaused);
    void OnQuit();
    // Writes a pending save now, whatever its age; blocked writes stay blocked.
    void FlushPending();
    void Write();

    engine::Subject<engine::Unit> _onReset;
    engine::CompositeDisposable _disposable;
    engine::SignalBus &_signalBus;
    IGameDataLoadController &_gameDataLoadController;
    std::vector<IReset *> _resets;
    std::vector<ISetLoadedData *> _dataSetters;
    ILocalStorageDao<GameDataVo> &_localStorage;
    ISceneController &_sceneController;
    IApplicationState &_applicationState;
    const engine::Time &_time;
    bool _needSave = false;
    int64_t _lastNeedSaveFrameCount = 0;
    bool _isBlockSave = false;
    bool _hasSetSave = false;
    bool _hasQuit = false; // nothing is written after the quit's flush
    // Whether this scope's level is a travel level, as found when the save
    // was applied: a flush at dispose runs while the levels are unloaded and
    // the active scene no longer tells.
    std::optional<bool> _isTravelLevel;
    bool _isDisposed = false;
};

} // namespace game
