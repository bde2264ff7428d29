/*
 * Compares a win count held in the game data with the required number. Nothing is subscribed here:
 * Init reads the count once, then either completes the mission or shows the progress and a marker
 * at the start-battle zone. The mission type stored beside the count tells whether those wins
 * belong to this kind of mission.
 */
#include "game/guidance/missions/MissionWinBattleXTimes.h"

#include "game/buildings/zones/StartBattleTriggerZone.h"
#include "game/core/save/GameDataVo.h"
#include "game/core/scenes/IGameDataController.h"

#include "engine/kernel/Log.h"

namespace game {

MissionWinBattleXTimes::MissionWinBattleXTimes(IGameDataController &gameDataController,
                                               ITargetIndicatorsController &targetIndicatorsController,
                                               ICameraHighlightController &cameraHighlightController,
                                               ICurrencyController &currencyController, engine::SceneManager *scenes)
    : CountingMission(targetIndicatorsController, cameraHighlightController, currencyController, scenes),
      _gameDataController(gameDataController) {}

void MissionWinBattleXTimes::Init() {
    _startBattleTriggerZone = TryParseCountAndStartZone();
    if (_startBattleTriggerZone.Get() == nullptr)
        return;
    std::shared_ptr<GameDataVo> data = _gameDataController.CurrentGameData();
    if (data == nullptr) {
        engine::Log::Error(TypeName(), "no game data");
        return;
    }
    // Wins counted for an earlier mission of another type do not carry over.
    if (data->MissionProgress == nullptr || data->MissionProgress->MissionType.value_or("") != kMissionType) {
        data->MissionBattleWinCount = 0;
        // The type is recorded now, so that the next Init finds it and keeps the wins added in
        // between. Without it each Init would reset the count to 0.
        if (data->MissionProgress == nullptr)
            data->MissionProgress = std::make_shared<MissionProgressDto>(kMissionType, 0.0f);
        else
            data->MissionProgress->MissionType = kMissionType;
    } else {
        _accumulated = data->MissionBattleWinCount;
    }
    // With 3 wins required, a stored count of 3 completes at once, while 2 goes on to show the
    // marker.
    if (data->MissionBattleWinCount >= _required) {
        CompleteMission();
        return;
    }
    UpdateProgress();
    if (StartBattleTriggerZone *zone = _startBattleTriggerZone.Get())
        CreateIndicator(zone->GetTransform());
}

void MissionWinBattleXTimes::CompleteMission() {
    UpdateProgress();
    // The count is cleared before Complete. A following mission of the same type would match the
    // stored type and otherwise start with these wins.
    if (std::shared_ptr<GameDataVo> data = _gameDataController.CurrentGameData())
        data->MissionBattleWinCount = 0;
    Complete();
}

} // namespace game
