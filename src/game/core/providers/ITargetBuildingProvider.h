#pragma once
// The buildings that attackers may hit and the buildings that shoot, by side
// (`isEnemy` true for the enemy's buildings, false for the player's), from
// live groups of the context "Game".
//
// Each operation returns a list that the provider owns and refills on its
// next call, and `GetNearestPriorityBuildings` refills the other two as well.
// A caller that walks a list while it may query again copies it first;
// walking a list while it is refilled is undefined behaviour.

#include <vector>

namespace game {

class OcBuildingAttack;
class OcBuildingTarget;

class ITargetBuildingProvider {
public:
    virtual ~ITargetBuildingProvider() = default;

    // Targets of the side that can be destroyed, in group order.
    virtual const std::vector<OcBuildingTarget *> &GetEnemyTarget(bool isEnemy) = 0;
    // Shooting buildings of the side, except those that are non-destructible targets.
    virtual const std::vector<OcBuildingAttack *> &GetBuildingsAttack(bool isEnemy) = 0;
    // The high-priority targets, then the targets of the shooting buildings;
    // unsorted, and a building may appear twice. The caller picks the nearest.
    virtual const std::vector<OcBuildingTarget *> &GetNearestPriorityBuildings(bool isEnemy) = 0;
};

} // namespace game
