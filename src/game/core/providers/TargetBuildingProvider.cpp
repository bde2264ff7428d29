/*
 * Answers which buildings of one side can be targeted, which of them attack and which targets take
 * priority, by filtering two live entity groups. Every query clears and refills its own member
 * vector and returns a reference to it, so a result holds only until the same query runs again.
 * The priority query calls the other two and so overwrites their results as well.
 */
#include "game/core/providers/TargetBuildingProvider.h"

#include "game/buildings/components/BuildingComponents.h"
#include "game/buildings/components/BuildingView.h"
#include "game/core/ecs/GameEntity.h"
#include "game/core/ecs/GameMatcher.h"
#include "game/core/ecs/ObjectComponents.h"

namespace game {
namespace {

bool IsOnSide(const GameEntity &entity, bool isEnemy) {
    // An entity whose view is gone belongs to neither side, so it drops out for both values of
    // isEnemy.
    const BuildingView *view = entity.buildingView().BuildingView.Get();
    return view != nullptr && view->isEnemy == isEnemy;
}

// The entity's target component, or nullptr when it has none (or it is gone).
OcBuildingTarget *TargetOf(const GameEntity &entity) {
    return entity.hasBuildingTarget() ? entity.buildingTarget().Data.Get() : nullptr;
}

} // namespace

TargetBuildingProvider::TargetBuildingProvider(GameContext &context)
    : _groupBuildingTarget(LiveGroups::Of(context, GameMatcher::BuildingView(), GameMatcher::BuildingTarget())),
      _groupBuildingAttack(LiveGroups::Of(context, GameMatcher::BuildingView(), GameMatcher::BuildingAttack())) {}

const std::vector<OcBuildingTarget *> &TargetBuildingProvider::GetEnemyTarget(bool isEnemy) {
    _enemyTargetCache.clear();
    for (GameEntity *entity : LiveGroups::Fill(_groupBuildingTarget, _buffer)) {
        OcBuildingTarget *target = TargetOf(*entity);
        if (target != nullptr && !target->isNonDestructable && IsOnSide(*entity, isEnemy))
            _enemyTargetCache.push_back(target);
    }
    return _enemyTargetCache;
}

const std::vector<OcBuildingAttack *> &TargetBuildingProvider::GetBuildingsAttack(bool isEnemy) {
    _enemyBuildingAttackCache.clear();
    for (GameEntity *entity : LiveGroups::Fill(_groupBuildingAttack, _buffer)) {
        OcBuildingAttack *attack = entity->buildingAttack().Data.Get();
        if (attack == nullptr || !IsOnSide(*entity, isEnemy))
            continue;
        // An attacking building without a target component stays in the list; only a target marked
        // isNonDestructable excludes it.
        const OcBuildingTarget *target = TargetOf(*entity);
        if (target == nullptr || !target->isNonDestructable)
            _enemyBuildingAttackCache.push_back(attack);
    }
    return _enemyBuildingAttackCache;
}

// Appends the flagged targets first, then the targets of attacking buildings. No distance is
// compared and no duplicate check is made, so a flagged target whose building also attacks can
// appear twice.
const std::vector<OcBuildingTarget *> &TargetBuildingProvider::GetNearestPriorityBuildings(bool isEnemy) {
    _nearestPriorityBuildingCache.clear();
    for (OcBuildingTarget *target : GetEnemyTarget(isEnemy)) {
        if (target->isHeightPriorityTarget)
            _nearestPriorityBuildingCache.push_back(target);
    }
    for (OcBuildingAttack *attack : GetBuildingsAttack(isEnemy)) {
        const GameEntity *entity = attack->Entity();
        OcBuildingTarget *target = entity != nullptr ? TargetOf(*entity) : nullptr;
        if (target != nullptr)
            _nearestPriorityBuildingCache.push_back(target);
    }
    return _nearestPriorityBuildingCache;
}

} // namespace game
