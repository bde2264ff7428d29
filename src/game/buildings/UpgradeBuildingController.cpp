/*
 * Turns each start-upgrade signal into an immediate level rise of the building it names. The
 * signal's entity leads to its view, and the view does the rest: level, effects and save request.
 * The subscription begins in Initialize and lasts until Dispose clears it.
 */
#include "game/buildings/UpgradeBuildingController.h"

#include "game/buildings/components/BuildingView.h"
#include "game/core/ecs/GameEntity.h"
#include "game/core/signals/LevelSignals.h"

#include "engine/signals/SignalBus.h"

namespace game {

void UpgradeBuildingController::Initialize() {
    // Without a bus there is nothing to listen to, and Initialize leaves no subscription behind.
    if (_signalBus == nullptr)
        return;
    _signalBus->GetStream<SignalStartBuildingUpgrade>()
        .Subscribe([](const SignalStartBuildingUpgrade &signal) {
            GameEntity *entity = signal.Entity;
            // Three cases end as null and drop the signal: no entity, an entity without a building
            // view, and an empty view reference.
            BuildingView *view =
                entity != nullptr && entity->hasBuildingView() ? entity->buildingView().BuildingView.Get() : nullptr;
            if (view != nullptr)
                view->Upgrade(0);
        })
        .AddTo(_disposable);
}

} // namespace game
