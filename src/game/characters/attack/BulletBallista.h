#pragma once
// A ballista bolt: follows an arc from its launch point to the aim point,
// its height the range times the flight curve, its speed the speed curve
// times the record's speed (at least 0.01 units per second). A curve that
// ends before 1 ends the arc early and the bolt goes on straight along its
// last heading. It hits when it has travelled the range; a bolt whose target
// is gone lands at the target's last point.

#include "game/characters/attack/BulletFly.h"

#include "engine/scene/ObjectRef.h"

#include <glm/vec3.hpp>

#include <vector>

namespace engine {
class SceneObject;
class Transform;
} // namespace engine

namespace game {

class BulletBallista : public BulletFly {
public:
    static constexpr float kMinSpeed = 0.01f;
    static constexpr float kSpinDegreesPerSecond = 50.0f;
    static constexpr int kDebugArcSegments = 50;
    static constexpr float kDebugSphereRadius = 0.2f; // white spheres

    void Init(const RangeAttackSettingsDto &data) override;

    // The travelled distance is still below the range.
    bool IsFlying();
    // The target point plus the record's offset.
    glm::vec3 AimPoint();
    static glm::vec3 Difference(const glm::vec3 &from, const glm::vec3 &to) { return to - from; }
    // Turns `target` about its local z-axis by 50 degrees per second of `dt`.
    static void Spin(engine::Transform &target, float dt);
    // The arc's 51 points for a debug drawing; none before Init.
    std::vector<glm::vec3> DebugArcPoints();

    float CurrentDistance() const { return _currentDistance; }
    bool HasDestroy() const { return _hasDestroy; }

protected:
    void OnUpdate(float dt) override;

private:
    glm::vec3 TargetPosition();
    float Range();
    glm::vec3 Direction();
    float Step(float progress, float dt) const;
    glm::vec3 ArcPoint(float distance);
    glm::vec3 PositionFor(float distance, float dt);
    // The time of the flight curve's last key; a curve without keys counts as
    // flat with its last key at 1.
    float CurveEnd() const;
    float CurveAt(float time) const;

    RangeAttackSettingsDto _data;
    bool _hasDestroy = false;
    glm::vec3 _startPosition{0.0f};
    glm::vec3 _targetPosition{0.0f};
    float _currentDistance = 0.0f;
    glm::vec3 _lastDirection{0.0f};
    bool _lastHasCurveData = true;
    bool _hasInit = false;
    engine::ObjectRef<engine::SceneObject> _targetGo;
};

} // namespace game
