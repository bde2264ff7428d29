#pragma once
// "Get_X_ResOfType_Y": gain ParamX of currency ParamY, banked or picked up
// onto the leader's stack (both count). The marker follows the collectable of
// that currency nearest to the leader; a won battle's kept rewards count when
// the main level starts again.

#include "game/guidance/missions/CountingMission.h"

namespace engine {
class SignalBus;
}

namespace game {

class CollectedResource;
class ICharactersController;
class ICollectedResourceController;
class IGameDataController;

class MissionGetXResOfTypeY final : public CurrencyCountingMission {
public:
    MissionGetXResOfTypeY(engine::SignalBus &signalBus, ICurrencyController &currencyController,
                          ICharactersController &charactersController,
                          ICollectedResourceController &collectedResourceController,
                          IGameDataController &gameDataController,
                          ITargetIndicatorsController &targetIndicatorsController,
                          ICameraHighlightController &cameraHighlightController, engine::SceneManager *scenes);

    void Init() override;
    std::string GetCaption() const override;
    std::string GetProgressText() const override { return ShortProgressText(); }
    void SetProgress(float progress) override;

protected:
    const char *TypeName() const override { return "MissionGetXResOfTypeY"; }
    void OnCountedShort() override { PointMarker(); }

private:
    void PointMarker();
    // Counts the battle rewards kept for this mission, then empties them.
    void TakeKeptBattleRewards();

    engine::SignalBus &_signalBus;
    ICharactersController &_charactersController;
    ICollectedResourceController &_collectedResourceController;
    IGameDataController &_gameDataController;
    engine::ObjectRef<CollectedResource> _lastNearestMiningResource;
};

} // namespace game
