#pragma once
// Wires each unit-upgrade building once: its zone shows only while the
// building stands and the zone's visits become the panel's streams. No level
// registers it: the unit-upgrade panel does not exist in a level.

#include "game/buildings/upgrades/IUnitUpgradeAddedReactiveSystem.h"
#include "game/buildings/upgrades/ZonePanelReactiveSystem.h"

namespace game {

class UnitUpgradeAddedReactiveSystem final : public ZonePanelReactiveSystem<IUnitUpgradeAddedReactiveSystem> {
public:
    UnitUpgradeAddedReactiveSystem(GameContext &context, IGameDataController &gameDataController);

protected:
    void React(GameEntity &entity) override;
    void CheckShow(GameEntity &entity) override;
};

} // namespace game
