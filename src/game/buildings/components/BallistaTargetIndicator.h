#pragma once
// The ballista's aim marker: the point it fires at. Hits on it change nothing.

#include "game/characters/attack/ITargetDamage.h"

#include "engine/scene/Component.h"

namespace game {

class BallistaTargetIndicator : public engine::Component, public ITargetDamage {
public:
    engine::SceneObject &TargetGo() const override { return GameObject(); }
    bool IsTowerCharacter() const override { return false; }
    glm::vec3 GetTargetPoint() const override;
    float AttackDistanceOffset() const override { return 0.0f; }
    void ApplyDamage(const DamageData &) override {}
};

} // namespace game
