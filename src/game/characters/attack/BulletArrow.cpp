/*
 * Flies one arrow from launch to hit. Init copies the flight record and turns the arrow to its
 * target; each update then moves it along its own forward axis and sends the record to the hit
 * stream once it is close enough. Hit or lost target, either ending sets a flag that stops updates
 * until the next Init.
 */
#include "game/characters/attack/BulletArrow.h"

#include "game/characters/attack/ITargetDamage.h"

#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

#include <glm/geometric.hpp>

namespace game {
namespace {

// At or below this length a direction is too short to normalise, so the arrow keeps its rotation.
constexpr float kMinTurnDistance = 1e-5f;

} // namespace

void BulletArrow::OnCreate() {
    _transform = &GetTransform();
}

void BulletArrow::Init(const RangeAttackSettingsDto &data) {
    _data = data;
    _transform = &GetTransform();
    _targetGo.Reset();
    if (_data.TargetDamage != nullptr) {
        _targetGo = &_data.TargetDamage->TargetGo();
        const glm::vec3 toTarget = _data.TargetDamage->GetTargetPoint() - _transform->Position();
        if (glm::length(toTarget) > kMinTurnDistance)
            _transform->SetRotation(LookRotation(toTarget));
    }
    _hasDestroy = false;
}

void BulletArrow::OnUpdate(float dt) {
    if (_hasDestroy)
        return;
    if (!_targetGo || _data.TargetDamage == nullptr) {
        _hasDestroy = true;
        engine::Destroy(GameObject());
        return;
    }
    const glm::vec3 target = _data.TargetDamage->GetTargetPoint();
    if (_data.AlwaysHit) {
        const glm::vec3 toTarget = target - _transform->Position();
        if (glm::length(toTarget) > kMinTurnDistance)
            _transform->SetRotation(LookRotation(toTarget));
    }
    _transform->SetPosition(_transform->Position() + _transform->Forward() * (_data.Speed * dt));
    // With a target offset of 0.5, the arrow hits within 1.5 units.
    if (glm::distance(_transform->Position(), target) <= _data.TargetDamage->AttackDistanceOffset() + DistanceOffset) {
        _hasDestroy = true;
        _onHit.OnNext(_data);
    }
}

} // namespace game
