#pragma once
// Placement markers of level scenes: where enemies or the player's units
// appear, and how many enemies. Nothing reads them at run time.

#include "game/buildings/zones/ZoneView.h"

#include <cstdint>

namespace game {

class SpawnZone : public ZoneView {
public:
    int32_t EnemyCount() const { return enemyCount; }

    int32_t enemyCount = 0;
};

class EnemiesSpawnZone final : public SpawnZone {};

class PlayersSpawnZone final : public SpawnZone {};

} // namespace game
