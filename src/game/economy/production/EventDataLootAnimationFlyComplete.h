#pragma once
// One loot item moving to or from a building's pile, as the collection and
// trade streams report it.

#include "engine/ecs/Entity.h"
#include "engine/scene/ObjectRef.h"

namespace game {

class GameEntity;
class LootAnimation;

struct EventDataLootAnimationFlyComplete {
    engine::EntityRef<GameEntity> Entity;                 // the building
    engine::ObjectRef<game::LootAnimation> LootAnimation; // the item concerned
};

} // namespace game
