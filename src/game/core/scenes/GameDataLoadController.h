#pragma once
// Loads the saved game at start-up, makes a new profile when there is no
// readable file, upgrades an outdated main-level record, and replaces the
// record on a profile reset. Lives for the whole run.

#include "game/core/scenes/IGameDataLoadController.h"

#include "game/core/save/GameDataVo.h"
#include "game/core/save/IDao.h"

#include "engine/di/Hooks.h"

#include <chrono>
#include <memory>

namespace engine {
class Time;
}

namespace game {

class ISceneController;

class GameDataLoadController final : public IGameDataLoadController, public engine::IInitializable {
public:
    static constexpr int CurrentLevelVoVersion = 4;

    // The load is timed on the wall clock: the kernel's clocks (`time`) stand
    // still within the frame the load runs in.
    GameDataLoadController(ILocalStorageDao<GameDataVo> &localStorage, ISceneController &sceneController,
                           const engine::Time &time);

    void Initialize() override {}

    void LoadLocalData(std::function<void(bool)> result = {}) override;
    const LoadedData &CurrentGameData() const override { return *_currentGameData; }
    void Reset() override;
    int GetCurrentLevelVoVersion() const override { return CurrentLevelVoVersion; }
    void SetCloudSave(std::shared_ptr<GameDataVo> gameDataVo) override;
    bool IsWriteBlocked() const override { return _isWriteBlocked; }

    // A record from the file whose main-level record is missing or older
    // than version 4 gets an empty one of version 4; the rest is kept.
    static void Upgrade(GameDataVo &gameData);

private:
    void OnLoaded(bool success, std::shared_ptr<GameDataVo> record, int code,
                  std::chrono::steady_clock::time_point startTime);
    void CreateNewProfile();

    ILocalStorageDao<GameDataVo> &_localStorage;
    ISceneController &_sceneController;
    std::shared_ptr<const LoadedData> _currentGameData;
    bool _isWriteBlocked = false;
};

} // namespace game
