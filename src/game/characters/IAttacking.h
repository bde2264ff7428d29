#pragma once
// Anything that attacks: where it stands, where its bullets start, its side
// and how often it strikes. The characters' owner fills in the rest.

namespace engine {
class Transform;
}

namespace game {

class IAttacking {
public:
    virtual ~IAttacking() = default;

    virtual engine::Transform *AttackingTransform() const = 0;
    virtual bool ShouldIgnoreRaycastToTarget() const = 0;
    virtual engine::Transform *BulletSpawnPoint() const = 0;
    virtual bool IsEnemy() const = 0;
    // Seconds between attacks.
    virtual float AttackSpeed() const = 0;
};

} // namespace game
