#pragma once
// Placeholder: anything a character can hit besides characters. The
// buildings' owner replaces it.

#include "game/characters/HitData.h"

#include <glm/vec3.hpp>

namespace engine {
class SceneObject;
}

namespace game {

class ITargetDamage {
public:
    virtual ~ITargetDamage() = default;

    virtual engine::SceneObject &TargetGo() const = 0;
    virtual bool IsTowerCharacter() const = 0;
    virtual glm::vec3 GetTargetPoint() const = 0;
    virtual float AttackDistanceOffset() const = 0;
    virtual void ApplyDamage(const DamageData &damageData) = 0;
};

} // namespace game
