#pragma once
// The condition tasks of the units' graphs: distance, timer, joystick and
// path checks read from the blackboard. They change nothing. A reference
// parameter is "missing" when the graph left it out and "empty" when it holds
// nothing or a destroyed object; distances are straight 3-D ones, and a limit
// is included unless the check says strictly.

#include "game/buildings/components/OcBuildingTarget.h"
#include "game/buildings/zones/IInputProvider.h"
#include "game/buildings/zones/StockZone.h"
#include "game/config/collectables/CollectedResource.h"

#include "engine/behaviour/Task.h"
#include "game/characters/CharacterView.h"

#include "engine/behaviour/Param.h"
#include "engine/scene/Transform.h"

#include <glm/vec3.hpp>

namespace game {

class CheckAgentOnNavMesh final : public engine::ConditionTaskOf<CharacterView> {
protected:
    bool Check() override;
};

class CheckAgroDistance final : public engine::ConditionTaskOf<engine::Transform> {
public:
    engine::Param<bool> LastStateIsIdle;
    engine::Param<CharacterView *> Target;
    engine::Param<float> IdleAgroDistance;
    engine::Param<float> BattleAgroDistance;

protected:
    bool Check() override;
};

// Reaches the building's outline: its attack offset is taken off the distance.
class CheckBuildingDistance final : public engine::ConditionTaskOf<CharacterView> {
public:
    engine::Param<OcBuildingTarget *> TargetBuilding;
    engine::Param<float> DistanceToTarget;

protected:
    bool Check() override;
};

class CheckBuildingTargetDistance final : public engine::ConditionTaskOf<engine::Transform> {
public:
    engine::Param<OcBuildingTarget *> TargetBuilding;
    engine::Param<float> DistanceToTarget;

protected:
    bool Check() override;
};

class CheckDistance final : public engine::ConditionTaskOf<CharacterView> {
public:
    engine::Param<glm::vec3> Position;
    engine::Param<float> DistanceToTarget;

protected:
    bool Check() override;
};

// The friend has a target of his own.
class CheckFriendTarget final : public engine::ConditionTaskOf<engine::Transform> {
public:
    engine::Param<CharacterView *> Friend;

protected:
    bool Check() override;
};

class CheckInputProvider final : public engine::ConditionTask {
public:
    engine::Param<IInputProvider *> InputProvider;
    engine::Param<float> MaxDirectionSqrMagnitude;

protected:
    bool Check() override;
};

class CheckNormalizedSpeed final : public engine::ConditionTask {
public:
    static constexpr float kMovingSpeed = 0.1f;
    engine::Param<float> CurrentNormalizedSpeed;

protected:
    bool Check() override;
};

// Player-side units never leave their post; `SkipZeroValue` makes a 0 limit unlimited.
class CheckPositionDistance final : public engine::ConditionTaskOf<engine::Transform> {
public:
    engine::Param<bool> IsEnemy;
    engine::Param<glm::vec3> Position;
    engine::Param<float> DistanceToTarget;
    engine::Param<bool> SkipZeroValue;

protected:
    bool Check() override;
};

// With a route target, holds while the unit's path has at most `MaxRouteToTarget` left.
class CheckRemainingDistance final : public engine::ConditionTaskOf<CharacterView> {
public:
    engine::Param<engine::Transform *> TargetRoute;
    engine::Param<engine::Transform *> BuildingTargetRoute;
    engine::Param<float> MaxRouteToTarget;

protected:
    bool Check() override;
};

// A resource with health left in reach of a unit standing (nearly) still.
class CheckResourceCanCollect final : public engine::ConditionTaskOf<CharacterView> {
public:
    engine::Param<CollectedResource *> ResourceObject;
    engine::Param<float> CollectDistance;
    engine::Param<float> CurrentNormalizedSpeed;

protected:
    bool Check() override;
};

class CheckResourceDropDistance final : public engine::ConditionTaskOf<CharacterView> {
public:
    engine::Param<float> CollectDistance;
    engine::Param<game::StockZone *> StockZone;

protected:
    bool Check() override;
};

// A tower guard is reached at his tower.
class CheckTargetDistance final : public engine::ConditionTaskOf<CharacterView> {
public:
    engine::Param<CharacterView *> Target;
    engine::Param<float> DistanceToTarget;

protected:
    bool Check() override;
};

class CheckTimer final : public engine::ConditionTask {
public:
    engine::Param<float> Timer;

protected:
    bool Check() override;
};

} // namespace game
