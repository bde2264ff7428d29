#pragma once
// Lookups both barracks components share: the level of their building and
// their production progress bar.

#include "game/buildings/zones/CanvasProgressBar.h"

#include "engine/scene/ObjectRef.h"

#include <cstdint>

namespace engine {
class Component;
}

namespace game {

class GameEntity;

// The level of the entity's building; 0 without an entity or building view.
int32_t BuildingLevelOf(const GameEntity *entity);

// `bar` when set; otherwise the first progress bar under `owner`, kept in
// `bar` for later calls.
CanvasProgressBar *FindProgressBar(const engine::Component &owner, engine::ObjectRef<CanvasProgressBar> &bar);

} // namespace game
