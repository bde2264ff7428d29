/*
 * Listens for building level-ups from Initialize until Dispose. Each one walks the provider's
 * buildings, leaves the showing or hiding of a zone to the reactive system, and compares the
 * zone's visibility before and after that call to find the ones that have just appeared.
 * Subscribers to the check stream hear of the levelled building last, after the whole walk.
 */
#include "game/buildings/zones/UpgradeTriggerZoneInitializeSystem.h"

#include "game/buildings/components/BuildingView.h"
#include "game/buildings/zones/IUpgradeTriggerZoneAddedReactiveSystem.h"
#include "game/buildings/zones/OcUpgradeTrigger.h"
#include "game/core/ecs/GameEntity.h"
#include "game/core/providers/IBuildingsProvider.h"
#include "game/core/providers/IUpgradeProvider.h"
#include "game/core/signals/LevelSignals.h"

#include "engine/signals/SignalBus.h"

namespace game {

UpgradeTriggerZoneInitializeSystem::UpgradeTriggerZoneInitializeSystem(
    engine::SignalBus &signalBus, IBuildingsProvider &buildingsProvider, IUpgradeProvider &upgradeProvider,
    IUpgradeTriggerZoneAddedReactiveSystem &upgradeTriggerZoneAddedReactiveSystem)
    : _signalBus(signalBus), _buildingsProvider(buildingsProvider), _upgradeProvider(upgradeProvider),
      _upgradeTriggerZoneAddedReactiveSystem(upgradeTriggerZoneAddedReactiveSystem) {}

void UpgradeTriggerZoneInitializeSystem::Initialize() {
    // The handler captures this, so the subscription must not outlive the system; _disposable
    // holds it for that reason.
    _signalBus.GetStream<SignalBuildingLevelUp>()
        .Subscribe([this](const SignalBuildingLevelUp &signal) { OnBuildingLevelUp(signal); })
        .AddTo(_disposable);
}

void UpgradeTriggerZoneInitializeSystem::Dispose() {
    _disposable.Clear();
}

void UpgradeTriggerZoneInitializeSystem::OnBuildingLevelUp(const SignalBuildingLevelUp &signal) {
    _allBuildings = _buildingsProvider.GetAllBuildings();
    for (GameEntity *entity : _allBuildings) {
        if (entity == nullptr || entity->isDestroyed() || !entity->hasUpgradeTrigger() || !entity->hasBuildingView())
            continue;
        BuildingView *view = entity->buildingView().BuildingView.Get();
        OcUpgradeTrigger *trigger = entity->upgradeTrigger().Data.Get();
        // An enemy building, one at level 0 or below, or one with no next level is passed over,
        // and its zone stays as it is.
        if (view == nullptr || trigger == nullptr || trigger->UpgradeTriggerZone() == nullptr || view->IsEnemy() ||
            view->Level() <= 0 || !_upgradeProvider.HasNextLevel(*entity))
            continue;
        const engine::SceneObject &zone = trigger->UpgradeTriggerZone()->GameObject();
        // Must be read before the check, which may switch the zone: hidden before and visible
        // after is announced, visible both times is not.
        const bool wasShown = zone.ActiveInHierarchy();
        _upgradeTriggerZoneAddedReactiveSystem.CheckShowTriggerZone(*entity);
        if (zone.ActiveInHierarchy() && !wasShown && !signal.IsRestore)
            _signalBus.Fire(SignalUpgradeAvailable{entity});
    }
    // Sent on every level-up, including a restore and one that changed no zone.
    _checkShowTriggerZone.OnNext(signal.Building);
}

} // namespace game
