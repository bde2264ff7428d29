#pragma once
// The actions of the units' graphs that only keep blackboard values: timers,
// cleared and stored references, and health recovery.

#include "engine/behaviour/Param.h"
#include "engine/behaviour/Task.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

#include <glm/vec3.hpp>

namespace game {

class CharacterView;

// Counts `Timer` down by the frame time; runs until left.
class DecrementDeltaTime final : public engine::ActionTask {
public:
    engine::Param<float> Timer;

protected:
    void OnUpdate(float dt) override;
};

class ResetTimer final : public engine::ActionTask {
public:
    engine::Param<float> Timer;
    engine::Param<float> ValueTimer;

protected:
    void OnStart() override;
};

class SetGameObjectNull final : public engine::ActionTaskOf<engine::SceneObject> {
public:
    engine::Param<engine::SceneObject *> ObjectToSet;

protected:
    void OnStart() override;
};

// Stores the agent's position.
class SetVariableTransform final : public engine::ActionTaskOf<engine::Transform> {
public:
    engine::Param<glm::vec3> value;

protected:
    void OnStart() override;
};

// Gives back MaxHealth ÷ HealAmount once a second while it runs. The leader's
// first step after a pause longer than two intervals of real time asks for
// the healing interstitial.
class HealthRecovery final : public engine::ActionTask {
public:
    engine::Param<CharacterView *> Character;
    engine::Param<float> HealAmount;
    engine::Param<float> MaxHealth;
    engine::Param<float> CurrentHealth;

protected:
    void OnUpdate(float dt) override;

private:
    float _healingTimer = 0.0f;
    float _intervalSeconds = 1.0f;
    double _lastRecoveryTime = 0.0; // real seconds
};

} // namespace game
