/*
 * Moves a bolt by the distance it has travelled, not by its position. Each update adds a step to
 * that distance, turns it into a point on the arc, places the bolt there and faces it along the
 * move. Range and direction are worked out anew from the launch point to the current aim point, so
 * a tracked target that moves reshapes the arc in flight. Init must run first, since updates do
 * nothing before it.
 */
#include "game/characters/attack/BulletBallista.h"

#include "game/characters/attack/ITargetDamage.h"

#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>

namespace game {
namespace {

constexpr float kMinLength = 1e-5f;
constexpr float kMinTurnSquared = 1e-10f;
constexpr glm::vec3 kUp{0.0f, 1.0f, 0.0f};

} // namespace

void BulletBallista::Init(const RangeAttackSettingsDto &data) {
    _data = data;
    _hasDestroy = false;
    _currentDistance = 0.0f;
    _startPosition = GetTransform().Position();
    _targetGo.Reset();
    if (_data.TargetDamage != nullptr) {
        _targetGo = &_data.TargetDamage->TargetGo();
        _targetPosition = _data.TargetDamage->GetTargetPoint();
    } else {
        // Without a target the range is just the length of the record's offset; with a zero offset
        // the first update hits.
        _targetPosition = _startPosition;
    }
    const glm::vec3 direction = Direction();
    if (glm::length(direction) > kMinLength)
        GetTransform().SetRotation(LookRotation(direction));
    _lastHasCurveData = true;
    _hasInit = true;
}

glm::vec3 BulletBallista::TargetPosition() {
    // Refreshed only for a tracked target that still exists; otherwise the last stored point stays
    // in use.
    if (_data.AlwaysHit && _targetGo && _data.TargetDamage != nullptr)
        _targetPosition = _data.TargetDamage->GetTargetPoint();
    return _targetPosition;
}

glm::vec3 BulletBallista::AimPoint() {
    return TargetPosition() + _data.TargetDamageOffset;
}

float BulletBallista::Range() {
    return glm::length(_startPosition - AimPoint());
}

glm::vec3 BulletBallista::Direction() {
    const glm::vec3 toAim = AimPoint() - _startPosition;
    const float length = glm::length(toAim);
    // An aim point on top of the launch point gives a zero vector instead of a division by zero.
    return length <= kMinLength ? glm::vec3(0.0f) : toAim / length;
}

bool BulletBallista::IsFlying() {
    return _currentDistance < Range();
}

float BulletBallista::Step(float progress, float dt) const {
    // The floor keeps the bolt moving where the speed curve reads zero; without it progress would
    // stop and the hit would never come.
    return dt * std::max(kMinSpeed, _data.SpeedAnimationCurve.Evaluate(progress) * _data.Speed);
}

float BulletBallista::CurveEnd() const {
    return _data.AnimationCurve.IsEmpty() ? 1.0f : _data.AnimationCurve.Keys().back().time;
}

float BulletBallista::CurveAt(float time) const {
    return _data.AnimationCurve.IsEmpty() ? 0.0f : _data.AnimationCurve.Evaluate(time);
}

glm::vec3 BulletBallista::ArcPoint(float distance) {
    const float range = Range();
    const float progress = range > 0.0f ? distance / range : 0.0f;
    // With range 20, distance 10 and a curve value of 0.25 at progress 0.5, the point lies 10
    // along the line and 5 above it.
    return _startPosition + Direction() * distance + kUp * (range * CurveAt(progress));
}

glm::vec3 BulletBallista::PositionFor(float distance, float dt) {
    const float range = Range();
    const float arcEnd = range * CurveEnd();
    if (distance <= arcEnd) {
        _lastHasCurveData = true;
        return ArcPoint(distance);
    }
    // Taken only on the first step past the arc, from its last tenth: range 20 and a curve ending
    // at 0.8 give the heading from distance 14.4 to 16.
    if (_lastHasCurveData)
        _lastDirection = ArcPoint(arcEnd) - ArcPoint(0.9f * arcEnd);
    _lastHasCurveData = false;
    const glm::vec3 position = GetTransform().Position();
    const float length = glm::length(_lastDirection);
    // With no usable heading the bolt stays in place, but its distance still grows, so the hit
    // still comes.
    if (length <= kMinLength)
        return position;
    const float progress = range > 0.0f ? distance / range : 0.0f;
    return position + (_lastDirection / length) * Step(progress, dt);
}

void BulletBallista::OnUpdate(float dt) {
    if (_hasDestroy || !_hasInit)
        return;
    const float range = Range();
    // The travelled distance is never negative, so passing this test also means the division by
    // range below is not by zero.
    if (range > _currentDistance) {
        _currentDistance += Step(_currentDistance / range, dt);
        const glm::vec3 next = PositionFor(_currentDistance, dt);
        _lastDirection = next - GetTransform().Position();
        GetTransform().SetPosition(next);
        if (glm::dot(_lastDirection, _lastDirection) >= kMinTurnSquared)
            GetTransform().SetRotation(LookRotation(_lastDirection));
        return;
    }
    // Reached on the update after the one that completed the range, as a moving update returns
    // early.
    _hasDestroy = true;
    _onHit.OnNext(_data);
}

void BulletBallista::Spin(engine::Transform &target, float dt) {
    const glm::quat turn = glm::angleAxis(glm::radians(kSpinDegreesPerSecond * dt), glm::vec3(0.0f, 0.0f, 1.0f));
    target.SetLocalRotation(target.LocalRotation() * turn);
}

std::vector<glm::vec3> BulletBallista::DebugArcPoints() {
    std::vector<glm::vec3> points;
    if (!_hasInit)
        return points;
    const float range = Range();
    points.reserve(kDebugArcSegments + 1);
    // Both ends are included: a range of 100 gives points at 0, 2, 4 and so on up to 100.
    for (int k = 0; k <= kDebugArcSegments; ++k)
        points.push_back(ArcPoint(static_cast<float>(k) * range / kDebugArcSegments));
    return points;
}

} // namespace game
