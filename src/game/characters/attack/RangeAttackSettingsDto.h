#pragma once
// One bullet's flight, handed to the bullet at launch and back whole with its hit.

#include "game/characters/HitData.h"

#include "engine/ecs/Entity.h"
#include "engine/tween/KeyedCurve.h"

#include <glm/vec3.hpp>

namespace game {

class GameEntity;
class IAttacking;
class ITargetDamage;

struct RangeAttackSettingsDto {
    game::DamageData DamageData;
    engine::EntityRef<GameEntity> Entity; // its destruction cancels the damage; often none
    IAttacking *Attacking = nullptr;
    ITargetDamage *TargetDamage = nullptr;
    glm::vec3 TargetDamageOffset{0.0f}; // added to the aim point
    float Speed = 0.0f;
    bool AlwaysHit = false;
    bool AttackerIsEnemy = false;
    engine::KeyedCurve AnimationCurve;      // height over the flight, as a share of the range
    engine::KeyedCurve SpeedAnimationCurve; // speed factor over the flight
};

} // namespace game
