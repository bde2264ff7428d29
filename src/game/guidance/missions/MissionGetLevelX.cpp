/*
 * Runs a mission whose progress is the player's current level, not a tally of events. Init takes
 * the level as it stands, finishes at once when that is enough, and otherwise waits on level-up
 * events from the same player service.
 */
#include "game/guidance/missions/MissionGetLevelX.h"

#include "game/buildings/zones/StartBattleTriggerZone.h"
#include "game/config/currencies/IPlayerService.h"

#include "engine/kernel/Log.h"

namespace game {

MissionGetLevelX::MissionGetLevelX(IPlayerService &playerService,
                                   ITargetIndicatorsController &targetIndicatorsController,
                                   ICameraHighlightController &cameraHighlightController,
                                   ICurrencyController &currencyController, engine::SceneManager *scenes)
    : CountingMission(targetIndicatorsController, cameraHighlightController, currencyController, scenes),
      _playerService(playerService) {}

void MissionGetLevelX::Init() {
    _startBattleTriggerZone = TryParseCountAndStartZone();
    if (_startBattleTriggerZone.Get() == nullptr)
        return;
    // The level must be read before the check below. With level 5 required, a player already at 7
    // completes here and no subscription or marker is made.
    _accumulated = CurrentLevel();
    if (HasReachedRequired()) {
        UpdateProgress();
        Complete();
        return;
    }
    Disposable.Add(_playerService.OnLevelUp().Subscribe([this](int32_t level) {
        // The event carries a level, not a step, so it replaces the count instead of adding to it.
        _accumulated = level;
        if (HasReachedRequired()) {
            UpdateProgress();
            Complete();
        }
    }));
    UpdateProgress();
    if (StartBattleTriggerZone *zone = _startBattleTriggerZone.Get())
        CreateIndicator(zone->GetTransform());
}

int32_t MissionGetLevelX::CurrentLevel() const {
    return _playerService.Player().Level().Value();
}

void MissionGetLevelX::SetProgress(float) {
    _accumulated = CurrentLevel();
}

std::string MissionGetLevelX::GetCaption() const {
    return engine::Log::Format(CaptionTemplate(), _required);
}

} // namespace game
