#pragma once
// The squad panel: shown 0.8 s of game time after the leader steps into a
// squad zone, under that zone's canvas, with one row per built barracks of
// the level. A tap orders one more soldier when the barracks may make one;
// the price is paid when the soldier is made. Rows refresh every frame.

#include "game/screens/battle/UiSquadSelectView.h"
#include "game/ui_framework/UiPresenter.h"

#include "engine/di/Hooks.h"

#include <vector>

namespace engine {
template <class TEntity> class Group;
}

namespace game {

class AdConfig;
class GameContext;
class ICurrencyController;
class IProduceZoneAddedReactiveSystem;
class IProductionCharacterExecuteSystem;

class UiSquadSelectViewPresenter : public UiPresenter<UiSquadSelectView>, public engine::ITickable {
public:
    static constexpr float kShowDelay = 0.8f; // game time

    UiSquadSelectViewPresenter(GameContext &context, const AdConfig &adConfig,
                               IProductionCharacterExecuteSystem &production, IProduceZoneAddedReactiveSystem &zones,
                               ICurrencyController &currencyController);

    void Initialize() override;
    void Tick() override;

    void OnShowUpdate();
    void CreateButton(GameEntity &entity);
    void Select(UiCharacterSelectItem &item);
    void SetReward();
    void ShowAdReward() {}
    void SendAnalyticsEventRewardedOffer() {}

private:
    void Refresh(UiCharacterSelectItem &item, bool canProduce);

    const AdConfig &_adConfig;
    IProductionCharacterExecuteSystem &_production;
    IProduceZoneAddedReactiveSystem &_zones;
    ICurrencyController &_currencyController;
    engine::Group<GameEntity> &_group; // barracks, not destroyed
    std::vector<GameEntity *> _buffer;
};

} // namespace game
