#pragma once
// The town hall's system: it offers the zone streams, but its reaction is
// empty, so nothing is wired and nothing stores the town hall's level. No
// level registers it.

#include "game/buildings/upgrades/ITownHallAddedReactiveSystem.h"
#include "game/buildings/upgrades/ZonePanelReactiveSystem.h"

namespace game {

class TownHallAddedReactiveSystem final : public ZonePanelReactiveSystem<ITownHallAddedReactiveSystem> {
public:
    TownHallAddedReactiveSystem(GameContext &context, IGameDataController &gameDataController);
};

} // namespace game
