#include "game/buildings/zones/UpgradeTriggerZoneInitializeSystem.h"

namespace game {

UpgradeTriggerZoneInitializeSystem::UpgradeTriggerZoneInitializeSystem(
    engine::SignalBus &signalBus, IBuildingsProvider &buildingsProvider, IUpgradeProvider &upgradeProvider,
    IUpgradeTriggerZoneAddedReactiveSystem &upgradeTriggerZoneAddedReactiveSystem)
    : _signalBus(signalBus), _buildingsProvider(buildingsProvider), _upgradeProvider(upgradeProvider),
      _upgradeTriggerZoneAddedReactiveSystem(upgradeTriggerZoneAddedReactiveSystem) {}

void UpgradeTriggerZoneInitializeSystem::Initialize() {}
void UpgradeTriggerZoneInitializeSystem::Dispose() {
    _disposable.Clear();
}
void UpgradeTriggerZoneInitializeSystem::OnBuildingLevelUp(const SignalBuildingLevelUp &) {}

} // namespace game
