#pragma once
// Re-checks every upgrade zone after a building levels up, and announces the
// zones that become visible outside a restore with SignalUpgradeAvailable.

#include "game/buildings/zones/IUpgradeTriggerZoneInitializeSystem.h"

#include "engine/di/Hooks.h"
#include "engine/ecs/Systems.h"
#include "engine/reactive/CompositeDisposable.h"
#include "engine/reactive/Subject.h"

#include <vector>

namespace engine {
class SignalBus;
}

namespace game {

class GameEntity;
class IBuildingsProvider;
class IUpgradeProvider;
class IUpgradeTriggerZoneAddedReactiveSystem;
struct SignalBuildingLevelUp;

class UpgradeTriggerZoneInitializeSystem final : public engine::IInitializeSystem,
                                                 public IUpgradeTriggerZoneInitializeSystem,
                                                 public engine::IDisposable {
public:
    UpgradeTriggerZoneInitializeSystem(engine::SignalBus &signalBus, IBuildingsProvider &buildingsProvider,
                                       IUpgradeProvider &upgradeProvider,
                                       IUpgradeTriggerZoneAddedReactiveSystem &upgradeTriggerZoneAddedReactiveSystem);

    // Subscribes to SignalBuildingLevelUp; Dispose drops it.
    void Initialize() override;
    void Dispose() override;

    engine::Observable<BuildingView *> CheckShowTriggerZone() const override {
        return _checkShowTriggerZone.AsObservable();
    }

private:
    void OnBuildingLevelUp(const SignalBuildingLevelUp &signal);

    engine::SignalBus &_signalBus;
    IBuildingsProvider &_buildingsProvider;
    IUpgradeProvider &_upgradeProvider;
    IUpgradeTriggerZoneAddedReactiveSystem &_upgradeTriggerZoneAddedReactiveSystem;
    engine::Subject<BuildingView *> _checkShowTriggerZone;
    engine::CompositeDisposable _disposable;
    std::vector<GameEntity *> _allBuildings; // a copy: the checks refill the provider's list
};

} // namespace game
