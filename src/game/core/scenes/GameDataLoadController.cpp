/*
 * Keeps the one in-memory saved game and swaps it whole: a load, a profile reset and a cloud save
 * each build a new LoadedData and put it in place of the old one. A load goes from the store's
 * callback into OnLoaded, which upgrades the record it got or falls back to a new profile. A file
 * that could not be read and still lies in place sets the write block, which nothing here clears
 * again.
 */
#include "game/core/scenes/GameDataLoadController.h"

#include "game/core/save/DateTime.h"
#include "game/core/save/LocalStorageDao.h"
#include "game/core/scenes/ISceneController.h"

#include "engine/kernel/Log.h"

#include <exception>

namespace game {
namespace {

constexpr const char *kOwner = "GameDataLoadController";
// The load's log lines carry the save service's name.
constexpr const char *kLoadOwner = "GameDataController";

} // namespace

// Starts with an empty LoadedData instead of a null pointer, because CurrentGameData()
// dereferences it even before the first load.
GameDataLoadController::GameDataLoadController(ILocalStorageDao<GameDataVo> &localStorage,
                                               ISceneController &sceneController, const engine::Time &)
    : _localStorage(localStorage), _sceneController(sceneController),
      _currentGameData(std::make_shared<const LoadedData>(nullptr, false)) {}

void GameDataLoadController::LoadLocalData(std::function<void(bool)> result) {
    const auto startTime = std::chrono::steady_clock::now();
    bool answered = false;
    bool succeeded = false;
    try {
        // The callback captures locals of this call by reference, so the store has to answer
        // before Load returns.
        _localStorage.Load([&](bool success, std::shared_ptr<GameDataVo> record, int code) {
            answered = true;
            succeeded = success;
            OnLoaded(success, std::move(record), code, startTime);
        });
    } catch (const std::exception &error) {
        // Whatever is in the file stays there, unread and never overwritten.
        engine::Log::ErrorF(kOwner, "the boot step 'load the saved game' failed: {0}", error.what());
        // A throw before the answer counts as an unreadable file left in place, which blocks
        // writing. After an answer OnLoaded has already been entered and is not run twice.
        if (!answered) {
            answered = true;
            OnLoaded(false, nullptr, static_cast<int>(SaveStoreCode::FileNotMovedAside), startTime);
        }
    }
    if (!answered)
        engine::Log::Error(kOwner, "the save store did not answer the load");
    // Called last, so the receiver already finds the outcome of the load in CurrentGameData().
    if (result)
        result(succeeded);
}

void GameDataLoadController::OnLoaded(bool success, std::shared_ptr<GameDataVo> record, int code,
                                      std::chrono::steady_clock::time_point startTime) {
    if (!success) {
        engine::Log::ErrorF(kLoadOwner, "LoadLocalData() error responseCode = {0}", code);
        if (code == static_cast<int>(SaveStoreCode::FileNotMovedAside)) {
            _isWriteBlocked = true;
            engine::Log::Error(kOwner, "the unreadable save file is still in place: nothing is saved in this run");
        }
        // With nothing in memory the game goes on with a new profile; the
        // damaged file was moved aside or is protected by the write block.
        if (_currentGameData->GameDataVo == nullptr)
            CreateNewProfile();
        return;
    }
    // Success without a record means there was nothing to load, so the profile is new and
    // IsDefaultData becomes true.
    if (record == nullptr) {
        CreateNewProfile();
    } else {
        // Has to come before the next line, which moves the record away.
        Upgrade(*record);
        _currentGameData = std::make_shared<const LoadedData>(std::move(record), false);
    }
    const std::chrono::duration<double> duration = std::chrono::steady_clock::now() - startTime;
    engine::Log::InfoF(kLoadOwner, "LoadLocalData() complete useDefaultData = {0}; localData = {1}; durationTime = {2}",
                       _currentGameData->IsDefaultData, _currentGameData->GameDataVo->ToString(),
                       static_cast<float>(duration.count()));
}

void GameDataLoadController::Upgrade(GameDataVo &gameData) {
    // Version 3 is replaced by an empty record, version 4 keeps its contents. The limit is a
    // literal, so raising CurrentLevelVoVersion does not move it.
    if (gameData.LevelMainVo == nullptr || gameData.LevelMainVo->Version <= 3) {
        gameData.LevelMainVo = std::make_shared<LevelVo>();
    }
    gameData.LevelMainVo->Version = CurrentLevelVoVersion;
}

// Replacing the pointer ends the old LoadedData unless it is shared elsewhere, so a reference
// taken from CurrentGameData() should not be kept across this call.
void GameDataLoadController::CreateNewProfile() {
    engine::Log::Info(kOwner, "loaded data is null create from default setting");
    auto record = std::make_shared<GameDataVo>();
    record->CreateAccountDateTime = DateTime::UtcNow();
    record->LevelPlayerVirtual = 1;
    _currentGameData = std::make_shared<const LoadedData>(std::move(record), true);
}

void GameDataLoadController::Reset() {
    CreateNewProfile();
}

void GameDataLoadController::SetCloudSave(std::shared_ptr<GameDataVo> gameDataVo) {
    if (gameDataVo == nullptr) {
        engine::Log::Error(kOwner, "SetCloudSave: no record given; the saved game is kept");
        return;
    }
    // Read before the move below, which leaves gameDataVo null.
    const int lastLevelIndex = gameDataVo->LastLevelIndex;
    _currentGameData = std::make_shared<const LoadedData>(std::move(gameDataVo), false);
    // Comes after the swap, so code reached from this call sees the new record.
    _sceneController.SetCurrentLevelIndex(lastLevelIndex);
}

} // namespace game
