#pragma once
// Runs the upgrade zones: when each is shown, the price of the next level on
// its canvas, and what standing in it does: open an upgrade panel, or take
// the payment piece by flying piece and, once all is paid, ask for the
// upgrade with SignalStartBuildingUpgrade.

#include "game/buildings/zones/IUpgradeTriggerZoneAddedReactiveSystem.h"
#include "game/buildings/zones/ZonePayment.h"
#include "game/core/ecs/GameEntity.h"
#include "game/core/scenes/ISetLoadedData.h"

#include "engine/ecs/ReactiveSystem.h"

#include <memory>
#include <vector>

namespace engine {
class SignalBus;
}

namespace game {

class CanvasBuild;
class GameContext;
struct GameDataVo;
class ICharactersController;
class ICurrencyController;
class IUiBarracksUpgradeViewPresenter;
class IUiButtonsUpgradeViewPresenter;
class IUpgradeProvider;
class OcUpgradeTrigger;

class UpgradeTriggerZoneAddedReactiveSystem final : public engine::ReactiveSystem<GameEntity>,
                                                    public IUpgradeTriggerZoneAddedReactiveSystem,
                                                    public ISetLoadedData {
public:
    // The panels are optional: a level without those screens has no panel zones.
    UpgradeTriggerZoneAddedReactiveSystem(GameContext &context, engine::SignalBus &signalBus,
                                          IUpgradeProvider &upgradeProvider, ICurrencyController &currencyController,
                                          IUiBarracksUpgradeViewPresenter *uiBarracksUpgradeViewPresenter,
                                          IUiButtonsUpgradeViewPresenter *uiButtonsUpgradeViewPresenter,
                                          ICharactersController &charactersController);
    using ReactiveSystem::Execute;

    // IUpgradeTriggerZoneAddedReactiveSystem
    void SetAccumulatedProgressAmount(GameEntity &entity, int32_t count, const std::string &currencyId) override;
    void CheckShowTriggerZone(GameEntity &entity) override;
    bool CanUpgrade(GameEntity &entity) override;

    void SetLoadedData(const std::shared_ptr<GameDataVo> &gameData, bool useDefaultData) override;

protected:
    bool Filter(GameEntity &entity) override;
    void Execute(std::vector<GameEntity *> &entities) override;

private:
    void Wire(GameEntity &entity);
    void ShowPrice(GameEntity &entity, bool canUpgrade);
    void OnActivate(GameEntity &entity);
    void OnDeactivate(GameEntity &entity);
    void StartPayment(GameEntity &entity);
    void StopPayment(GameEntity &entity);
    void CompleteUpgrade(GameEntity &entity);
    ZonePayment::Prices CurrentPrices(GameEntity &entity) const;
    static OcUpgradeTrigger *TriggerOf(GameEntity &entity);
    static CanvasBuild *CanvasOf(GameEntity &entity);

    engine::SignalBus &_signalBus;
    IUpgradeProvider &_upgradeProvider;
    ICurrencyController &_currencyController;
    IUiBarracksUpgradeViewPresenter *_uiBarracksUpgradeViewPresenter;
    IUiButtonsUpgradeViewPresenter *_uiButtonsUpgradeViewPresenter;
    ICharactersController &_charactersController;
    ZonePayment _payment;
    engine::EntityRef<GameEntity> _entityTriggerActive; // the drop zone activated last
    std::shared_ptr<GameDataVo> _gameData;
};

} // namespace game
