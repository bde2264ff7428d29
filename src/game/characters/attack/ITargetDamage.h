#pragma once
// Anything that can be hit: characters, building targets, collectable
// resources and the ballista's aim marker.

#include "game/characters/HitData.h"

#include <glm/vec3.hpp>

namespace engine {
class SceneObject;
}

namespace game {

class ITargetDamage {
public:
    virtual ~ITargetDamage() = default;

    // The object to aim at; a target whose object is gone is no longer hit.
    virtual engine::SceneObject &TargetGo() const = 0;
    virtual bool IsTowerCharacter() const = 0;
    // The point to aim at.
    virtual glm::vec3 GetTargetPoint() const = 0;
    // A homing bullet hits within this offset plus 1 of the aim point.
    virtual float AttackDistanceOffset() const = 0;
    // Takes one hit.
    virtual void ApplyDamage(const DamageData &damageData) = 0;
};

} // namespace game
