#pragma once
// "GetLevel_X": reach player level ParamX. The marker stands at a
// start-battle zone of the level.

#include "game/guidance/missions/CountingMission.h"

namespace game {

class IPlayerService;

class MissionGetLevelX final : public CountingMission {
public:
    MissionGetLevelX(IPlayerService &playerService, ITargetIndicatorsController &targetIndicatorsController,
                     ICameraHighlightController &cameraHighlightController, ICurrencyController &currencyController,
                     engine::SceneManager *scenes);

    void Init() override;
    std::string GetCaption() const override;
    // The saved value is not used: the player's level is the progress.
    void SetProgress(float progress) override;

protected:
    const char *TypeName() const override { return "MissionGetLevelX"; }

private:
    int32_t CurrentLevel() const;

    IPlayerService &_playerService;
    engine::ObjectRef<StartBattleTriggerZone> _startBattleTriggerZone;
};

} // namespace game
