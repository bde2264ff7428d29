#pragma once
// The actions of the units' graphs that turn them: towards the leader's
// facing, a resource, the current target, or a direction.

#include "game/buildings/components/OcBuildingTarget.h"
#include "game/buildings/zones/IInputProvider.h"
#include "game/characters/CharacterView.h"
#include "game/characters/registry/ICharactersController.h"
#include "game/config/collectables/CollectedResource.h"

#include "engine/behaviour/Param.h"
#include "engine/behaviour/Task.h"
#include "engine/scene/Transform.h"

#include <glm/vec3.hpp>

namespace game {

// Eases towards the facing of the registry's leader while there is one.
class RotateToLeaderForward final : public engine::ActionTaskOf<engine::Transform> {
public:
    engine::Param<ICharactersController *> CharacterController;
    engine::Param<float> SpeedRotate;

protected:
    void OnUpdate(float dt) override;
};

class RotationToResourceObject final : public engine::ActionTaskOf<CharacterView> {
public:
    engine::Param<float> SpeedRotate;
    engine::Param<CollectedResource *> ResourceObject;

protected:
    void OnUpdate(float dt) override;
};

// Faces the target, else the building, else the resource; the joystick and
// splash attacks keep their own facing.
class RotationToTarget final : public engine::ActionTaskOf<CharacterView> {
public:
    engine::Param<IInputProvider *> InputProvider;
    engine::Param<float> SpeedRotate;
    engine::Param<CharacterView *> Target;
    engine::Param<CollectedResource *> ResourceObject;
    engine::Param<OcBuildingTarget *> TargetBuilding;

protected:
    void OnUpdate(float dt) override;
};

// Turns at most SpeedRotate radians a second towards `Vector` and ends; with
// `waitActionFinish` it runs until within `angleDifference` degrees.
class RotationToVector final : public engine::ActionTaskOf<CharacterView> {
public:
    engine::Param<float> SpeedRotate;
    engine::Param<glm::vec3> Vector;
    engine::Param<float> angleDifference{5.0f};
    engine::Param<bool> waitActionFinish;

    // An eased turn towards `Vector` by factor dt × SpeedRotate.
    void RotateLerp(float dt);

protected:
    void OnUpdate(float dt) override;
};

} // namespace game
