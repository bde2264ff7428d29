#pragma once
// "WinBattle_X_Times": win ParamX battles. The battle flow counts the wins in
// the saved game; the mission reads the count when the main level starts.

#include "game/guidance/missions/CountingMission.h"

namespace game {

class IGameDataController;

class MissionWinBattleXTimes final : public CountingMission {
public:
    static constexpr const char *kMissionType = "WinBattle_X_Times";

    MissionWinBattleXTimes(IGameDataController &gameDataController,
                           ITargetIndicatorsController &targetIndicatorsController,
                           ICameraHighlightController &cameraHighlightController,
                           ICurrencyController &currencyController, engine::SceneManager *scenes);

    void Init() override;
    // The caption template as it is: it takes no argument.
    std::string GetCaption() const override { return CaptionTemplate(); }
    void SetProgress(float) override {}

protected:
    const char *TypeName() const override { return "MissionWinBattleXTimes"; }

private:
    void CompleteMission();

    IGameDataController &_gameDataController;
    engine::ObjectRef<StartBattleTriggerZone> _startBattleTriggerZone;
};

} // namespace game
