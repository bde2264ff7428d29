#pragma once
// Anything that attacks: where it stands and faces, where its bullets start,
// its side and how often it strikes.

namespace engine {
class Transform;
}

namespace game {

class IAttacking {
public:
    virtual ~IAttacking() = default;

    // Position and forward direction of the attacker.
    virtual engine::Transform *AttackingTransform() const = 0;
    // Target searches skip the obstacle test.
    virtual bool ShouldIgnoreRaycastToTarget() const = 0;
    virtual engine::Transform *BulletSpawnPoint() const = 0;
    virtual bool IsEnemy() const = 0;
    // Seconds per attack.
    virtual float AttackSpeed() const = 0;
};

} // namespace game
