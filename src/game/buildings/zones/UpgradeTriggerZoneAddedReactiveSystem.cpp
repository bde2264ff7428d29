#include "game/buildings/zones/UpgradeTriggerZoneAddedReactiveSystem.h"

#include "game/core/ecs/GameContext.h"
#include "game/core/ecs/GameMatcher.h"

namespace game {

UpgradeTriggerZoneAddedReactiveSystem::UpgradeTriggerZoneAddedReactiveSystem(
    GameContext &context, engine::SignalBus &signalBus, IUpgradeProvider &upgradeProvider,
    ICurrencyController &currencyController, IUiBarracksUpgradeViewPresenter *uiBarracksUpgradeViewPresenter,
    IUiButtonsUpgradeViewPresenter *uiButtonsUpgradeViewPresenter, ICharactersController &charactersController)
    : ReactiveSystem(context.CreateCollector({GameMatcher::UpgradeTrigger().Added()})), _signalBus(signalBus),
      _upgradeProvider(upgradeProvider), _currencyController(currencyController),
      _uiBarracksUpgradeViewPresenter(uiBarracksUpgradeViewPresenter),
      _uiButtonsUpgradeViewPresenter(uiButtonsUpgradeViewPresenter), _charactersController(charactersController),
      _payment("UpgradeTriggerZoneAddedReactiveSystem", signalBus, currencyController, charactersController, {}) {}

void UpgradeTriggerZoneAddedReactiveSystem::SetAccumulatedProgressAmount(GameEntity &, int32_t, const std::string &) {}
void UpgradeTriggerZoneAddedReactiveSystem::CheckShowTriggerZone(GameEntity &) {}
bool UpgradeTriggerZoneAddedReactiveSystem::CanUpgrade(GameEntity &) {
    return false;
}
void UpgradeTriggerZoneAddedReactiveSystem::SetLoadedData(const std::shared_ptr<GameDataVo> &gameData, bool) {
    _gameData = gameData;
}
bool UpgradeTriggerZoneAddedReactiveSystem::Filter(GameEntity &) {
    return false;
}
void UpgradeTriggerZoneAddedReactiveSystem::Execute(std::vector<GameEntity *> &) {}

} // namespace game
