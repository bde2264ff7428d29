#pragma once
// The target and attack-building queries over the context "Game" (see
// ITargetBuildingProvider). Both group reads share one entity buffer.

#include "game/core/providers/ITargetBuildingProvider.h"
#include "game/core/providers/LiveGroups.h"

namespace game {

class GameContext;
class GameEntity;

class TargetBuildingProvider final : public ITargetBuildingProvider {
public:
    explicit TargetBuildingProvider(GameContext &context);

    const std::vector<OcBuildingTarget *> &GetEnemyTarget(bool isEnemy) override;
    const std::vector<OcBuildingAttack *> &GetBuildingsAttack(bool isEnemy) override;
    const std::vector<OcBuildingTarget *> &GetNearestPriorityBuildings(bool isEnemy) override;

private:
    LiveGroups::Group &_groupBuildingTarget;
    LiveGroups::Group &_groupBuildingAttack;
    std::vector<GameEntity *> _buffer;
    std::vector<OcBuildingTarget *> _enemyTargetCache;
    std::vector<OcBuildingAttack *> _enemyBuildingAttackCache;
    std::vector<OcBuildingTarget *> _nearestPriorityBuildingCache;
};

} // namespace game
