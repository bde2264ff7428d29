#pragma once
// Wires each character-upgrade building once: its zone shows only while the
// building stands (with the zone's own canvas hidden), the zone's visits
// become the panel's streams, and each level-up is kept in the saved game.

#include "game/buildings/upgrades/IBuildingCharacterUpgradeAddedReactiveSystem.h"
#include "game/buildings/upgrades/ZonePanelReactiveSystem.h"

namespace game {

class BuildingCharacterUpgradeAddedReactiveSystem final
    : public ZonePanelReactiveSystem<IBuildingCharacterUpgradeAddedReactiveSystem> {
public:
    BuildingCharacterUpgradeAddedReactiveSystem(GameContext &context, IGameDataController &gameDataController);

protected:
    void React(GameEntity &entity) override;
    void CheckShow(GameEntity &entity) override;

private:
    void StoreLevel(int32_t level);
    void LogNoZone(GameEntity &entity);
};

} // namespace game
