/*
 * Moves the saved game between memory and storage. A save request only raises a flag, and LateTick
 * writes after some frames have passed, so a burst of requests ends in one write. Pausing,
 * quitting and disposing write pending changes early, and WriteNow writes at once and returns the
 * outcome. Both write paths stamp the record through GetActualGameDataForSave first. In the other
 * direction, ApplyGameData chooses the level's record, repairs null parts and passes the save to
 * the setters.
 */
#include "game/core/scenes/GameDataController.h"

#include "game/core/save/DateTime.h"
#include "game/core/scenes/IGameDataLoadController.h"
#include "game/core/scenes/IReset.h"
#include "game/core/scenes/ISceneController.h"
#include "game/core/scenes/ISetLoadedData.h"
#include "game/core/services/ApplicationVersion.h"
#include "game/core/services/IApplicationState.h"
#include "game/core/signals/AppSignals.h"

#include "engine/kernel/Log.h"
#include "engine/kernel/Time.h"
#include "engine/signals/SignalBus.h"

namespace game {
namespace {

constexpr const char *kOwner = "GameDataController";

// Only a missing part is replaced; an existing one keeps its identity for services that already
// hold it.
template <class T> void RepairIfNull(std::shared_ptr<T> &part) {
    if (part == nullptr)
        part = std::make_shared<T>();
}

} // namespace

GameDataController::GameDataController(engine::SignalBus &signalBus, IGameDataLoadController &gameDataLoadController,
                                       std::vector<IReset *> resets, std::vector<ISetLoadedData *> dataSetters,
                                       ILocalStorageDao<GameDataVo> &localStorage, ISceneController &sceneController,
                                       IApplicationState &applicationState, const engine::Time &time)
    : _signalBus(signalBus), _gameDataLoadController(gameDataLoadController), _resets(std::move(resets)),
      _dataSetters(std::move(dataSetters)), _localStorage(localStorage), _sceneController(sceneController),
      _applicationState(applicationState), _time(time) {}

GameDataController::~GameDataController() {
    // Covers an owner that never called Dispose; if it did, the early return there makes this call
    // do nothing.
    Dispose();
}

std::shared_ptr<GameDataVo> GameDataController::CurrentGameData() const {
    return _gameDataLoadController.CurrentGameData().GameDataVo;
}

void GameDataController::LoadLocalData(std::function<void(bool)> result) {
    _gameDataLoadController.LoadLocalData(std::move(result));
}

// ---- subscriptions ----

void GameDataController::Initialize() {
    // The callbacks capture this, so Dispose has to end the subscriptions before the object goes
    // away.
    _disposable.Add(_signalBus.GetStream<SignalSaveGame>().Subscribe([this] { Save(); }));
    _disposable.Add(_applicationState.OnApplicationPause().Subscribe([this](bool isPaused) { OnPause(isPaused); }));
    _disposable.Add(_applicationState.OnApplicationQuit().Subscribe([this] { OnQuit(); }));
}

void GameDataController::Dispose() {
    if (_isDisposed)
        return;
    // From here on WriteNow refuses, but FlushPending does not test this flag and can still write
    // the last changes.
    _isDisposed = true;
    _disposable.Dispose();
    // A level change must not lose what the level earned in its last frames.
    FlushPending();
}

void GameDataController::OnPause(bool isPaused) {
    if (isPaused) {
        // The pending change is handed to storage first, so that the flush below covers it.
        FlushPending();
        _localStorage.Flush();
    }
    // Resuming lifts the block, except after a quit, which keeps it for good.
    _isBlockSave = isPaused || _hasQuit;
}

void GameDataController::OnQuit() {
    FlushPending();
    // Quit returns only once the file is on disk.
    _localStorage.Flush();
    // Set after FlushPending, which writes nothing once this flag is up.
    _hasQuit = true;
    _isBlockSave = true;
}

// ---- requests and writes ----

void GameDataController::Save() {
    _needSave = true;
    // Only the first request of a burst records its frame, so steady requests cannot keep pushing
    // the write back: requests at frames 100, 101 and 102 leave the stamp at 100.
    if (!_hasSetSave) {
        _lastNeedSaveFrameCount = _time.FrameCount();
        _hasSetSave = true;
    }
}

void GameDataController::LateTick() {
    if (_isBlockSave || !_needSave)
        return;
    // The delay must be exceeded, not just reached: with a stamp of 100 and a delta of, say, 10,
    // frame 110 still waits and frame 111 writes.
    if (_time.FrameCount() <= _lastNeedSaveFrameCount + FrameCountSaveDelta)
        return;
    Write();
}

void GameDataController::FlushPending() {
    // Skips the frame delay and does not test _isBlockSave, so a change requested while paused can
    // still be written by Dispose.
    if (!_needSave || _hasQuit)
        return;
    Write();
}

void GameDataController::Write() {
    // Cleared before the checks below, so a blocked write or a missing record drops the request
    // instead of trying again on every LateTick. A later Save() starts a new one.
    _needSave = false;
    _hasSetSave = false;
    if (_gameDataLoadController.IsWriteBlocked())
        return;
    std::shared_ptr<GameDataVo> gameData = GetActualGameDataForSave();
    if (gameData == nullptr) {
        engine::Log::Error(kOwner, "SaveLocalData(): no saved game in memory, nothing written");
        return;
    }
    // The callback captures nothing, so a late answer does not depend on this controller still
    // existing.
    _localStorage.Save(*gameData, [](bool success, int code) {
        if (!success)
            engine::Log::ErrorF(kOwner, "SaveLocalData() error responseCode = {0}", code);
    });
}

bool GameDataController::WriteNow() {
    // Refusing here leaves the flags alone, so a pending request stays pending.
    if (_isDisposed || _isBlockSave || _hasQuit || _gameDataLoadController.IsWriteBlocked())
        return false;
    std::shared_ptr<GameDataVo> gameData = GetActualGameDataForSave();
    if (gameData == nullptr)
        return false;
    // This write carries every pending change too.
    _needSave = false;
    _hasSetSave = false;
    bool isWritten = false;
    _localStorage.Save(*gameData, [&isWritten](bool success, int code) {
        isWritten = success;
        if (!success)
            engine::Log::ErrorF(kOwner, "WriteNow() error responseCode = {0}", code);
    });
    // The answer comes from the flush, while `isWritten` is still in scope.
    _localStorage.Flush();
    return isWritten;
}

std::shared_ptr<GameDataVo> GameDataController::GetActualGameDataForSave() {
    // The stamps below go onto the live record, not a copy, so everyone holding it sees them, even
    // when the caller is only GetNoAdsOffer.
    std::shared_ptr<GameDataVo> gameData = CurrentGameData();
    if (gameData == nullptr)
        return nullptr;
    if (gameData->LevelVo != nullptr)
        gameData->LevelVo->Version = _gameDataLoadController.GetCurrentLevelVoVersion();
    gameData->ApplicationVersion = std::string(ApplicationVersion());
    gameData->UtcTime = DateTime::UtcNow();
    gameData->LastLevelIndex = _sceneController.CurrentLevelIndex();
    // Before a level has applied the save there is no current record to share.
    const bool isTravelLevel = _isTravelLevel.value_or(_sceneController.IsTravelLevel());
    // On a travel level LevelVo is a partial record, and storing it as LevelMainVo would lose the
    // main level's progress.
    if (!isTravelLevel && gameData->LevelVo != nullptr)
        gameData->LevelMainVo = gameData->LevelVo;
    return gameData;
}

std::shared_ptr<NoAdsOfferVo> GameDataController::GetNoAdsOffer() {
    std::shared_ptr<GameDataVo> gameData = GetActualGameDataForSave();
    return gameData != nullptr ? gameData->NoAdsOffer : nullptr;
}

// ---- reset ----

void GameDataController::Reset() {
    engine::Log::Info(kOwner, "Reset()");
    _gameDataLoadController.Reset();
    for (IReset *reset : _resets)
        reset->Reset();
    // This only marks a request, so changes that _onReset subscribers make to the record in
    // response still reach the later write.
    Save();
    _onReset.OnNext();
}

// ---- applying the saved game to a level ----

void GameDataController::ApplyGameData() {
    std::shared_ptr<GameDataVo> gameData = CurrentGameData();
    if (gameData == nullptr) {
        engine::Log::Error(kOwner, "ApplyGameData(): no saved game in memory");
        return;
    }
    _isTravelLevel = _sceneController.IsTravelLevel();
    if (*_isTravelLevel) {
        ShareTravelLevelRecord(*gameData);
    } else {
        // Both fields now name one object, so progress made in the level goes straight into the
        // main record.
        gameData->LevelVo = gameData->LevelMainVo;
    }
    // Clamped before the index is passed on, so the scene controller does not receive a stale
    // value from the file.
    ClampLastLevelIndex(*gameData);
    _sceneController.SetCurrentLevelIndex(gameData->LastLevelIndex);
    // Runs after LevelVo is chosen, because it repairs that record and creates one if the main
    // record was null. On a main level the next save then stores the new record as LevelMainVo.
    RepairNullParts(*gameData);
    const bool isDefault = _gameDataLoadController.CurrentGameData().IsDefaultData;
    // The setters come last, so they receive the chosen level record with its repaired parts. They
    // get the shared pointer, not a copy of the save.
    for (ISetLoadedData *setter : _dataSetters)
        setter->SetLoadedData(gameData, isDefault);
}

// Starts a travel level on a new record that takes over only the buildings marked ShouldTransfer
// and the ballista times. The entries are shared, so a change to a carried building also reaches
// the main level's record. Without a main record the new one keeps its defaults.
void GameDataController::ShareTravelLevelRecord(GameDataVo &gameData) const {
    // The table level->BuildingVo is used below without a null test, so a new LevelVo must come
    // with one.
    auto level = std::make_shared<game::LevelVo>();
    const std::shared_ptr<game::LevelVo> &main = gameData.LevelMainVo;
    if (main != nullptr) {
        if (main->BuildingVo != nullptr) {
            for (const auto &[guid, building] : *main->BuildingVo) {
                if (building != nullptr && building->ShouldTransfer)
                    level->BuildingVo->Set(guid, building);
            }
        }
        level->BallistasLastUsedTime = main->BallistasLastUsedTime;
    }
    gameData.LevelVo = std::move(level);
}

void GameDataController::ClampLastLevelIndex(GameDataVo &gameData) const {
    // With three scenes, index 2 stays, while 3 and -1 become 0. An empty order also gives 0.
    const auto count = static_cast<int32_t>(_sceneController.GetSceneOrder().size());
    // A negative index from the file is as far out of range as one past the end.
    if (gameData.LastLevelIndex >= count || gameData.LastLevelIndex < 0)
        gameData.LastLevelIndex = 0;
}

// Gives the setters empty parts where the file had null. Nullable parts not named here, such as
// the level's BuildingVo, stay null, so their users must test them.
void GameDataController::RepairNullParts(GameDataVo &gameData) {
    RepairIfNull(gameData.UnitsUpgrades);
    if (gameData.LevelVo == nullptr) {
        // Only a file without its main-level record gets here; the upgrade
        // normally gives it one.
        gameData.LevelVo = std::make_shared<game::LevelVo>();
    }
    game::LevelVo &level = *gameData.LevelVo;
    RepairIfNull(level.BuildZoneAccumulated);
    RepairIfNull(level.UpgradeZoneAccumulated);
    RepairIfNull(level.TradeTentCollectedZoneAccumulated);
    RepairIfNull(level.BallistasLastUsedTime);
    RepairIfNull(gameData.CurrenciesAddTransaction);
    RepairIfNull(gameData.PurchaseTransactionsId);
    RepairIfNull(gameData.PurchasesProductId);
    RepairIfNull(gameData.LastRewardCurrenciesInBattleForMissions);
}

} // namespace game
