#pragma once
// The base of both kinds of attack settings: the services the searches
// use, the random start delay, the target searches around an attacker and
// the splash by physics. Each search clears and refills one of the
// settings' own lists and returns it: a result is valid until the next
// search through the same settings.

#include "game/characters/HitData.h"

#include "engine/scene/Object.h"
#include "engine/tween/Tween.h"

#include <glm/vec3.hpp>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class Scope;
}

namespace game {

class CharacterView;
class ICharactersController;
class ICollectedResourceController;
class IAttacking;
class ITargetDamage;
class OcBuildingTarget;

// A weak hold on an attacker or target known through its interface: it
// reads as none once the scene component behind it is destroyed.
template <class I> class AttackRef {
public:
    AttackRef() = default;
    explicit AttackRef(I *value) : _value(value) {
        if (const auto *object = dynamic_cast<const engine::Object *>(value)) {
            _handle = object->Handle();
            _isObject = true;
        }
    }
    I *Get() const {
        if (_value == nullptr || (_isObject && engine::Object::Resolve(_handle) == nullptr))
            return nullptr;
        return _value;
    }

private:
    I *_value = nullptr;
    engine::ObjectHandle _handle;
    bool _isObject = false; // a value that is no scene object counts as alive
};

class AttackSetting {
public:
    virtual ~AttackSetting();

    // Injection: the services of the searches, and new working lists.
    void Construct(ICharactersController &characterController,
                   ICollectedResourceController &collectedResourceController);
    // Resolves the two services from the scope (logged when missing).
    void ConstructFrom(engine::Scope &container, const char *owner);

    virtual void RedefineSplashRange(float value) { _redefineSplashRange = value; }

    // Runs `complete` after a delay drawn uniformly in [-bound, bound]
    // seconds of game time, at once for a draw at or below 0; a start still
    // waiting on these settings is cancelled first.
    void DelayBeforeAttack(float bound, std::function<void()> complete);
    bool HasPendingStart() const;

    // The other side's units around `character` (the target search, within
    // `range`) less than `angle` / 2 degrees off its forward direction.
    const std::vector<ITargetDamage *> &GetNearestEnemiesByRangeAngle(CharacterView &character, float range,
                                                                      float angle);
    // The collectables the collectable registry finds in the sector.
    const std::vector<ITargetDamage *> &GetNearestMiningResourcesByRangeAngle(const glm::vec3 &position,
                                                                              const glm::vec3 &direction, float range,
                                                                              float angle);
    // The units side `isEnemy` fights whose objects lie within `range`.
    const std::vector<ITargetDamage *> &GetNearestEnemiesByRange(const glm::vec3 &position, bool isEnemy, float range);
    // The destructible buildings of the side opposite to the attacker of
    // `damage` within `range`; none when the attacker's transform is gone.
    const std::vector<ITargetDamage *> &GetBuildingsByRange(const glm::vec3 &position, float range,
                                                            const DamageData &damage);
    // The priority buildings of the side opposite to `isEnemy` within
    // `range` and less than `angle` / 2 degrees off `forward`.
    const std::vector<OcBuildingTarget *> &GetBuildingsByRange(const glm::vec3 &position, const glm::vec3 &forward,
                                                               bool isEnemy, float range, float angle);
    // Every unit collider of the opposite side's layer (triggers ignored)
    // within `range` of `character` and `angle` / 2 degrees of its forward
    // direction takes `damage` from it.
    void ApplySplashDamageByPhysics(CharacterView &character, float range, float angle, float damage);

protected:
    AttackSetting() = default;
    AttackSetting(const AttackSetting &) = delete;
    AttackSetting &operator=(const AttackSetting &) = delete;

    // The name of the attacker's object, for log lines.
    static std::string AttackerName(const IAttacking &attacking);

    ICharactersController *CharacterController() const { return _characterController; }
    ICollectedResourceController *CollectedResourceController() const { return _collectedResourceController; }
    float RedefinedSplashRange() const { return _redefineSplashRange; }

private:
    std::optional<engine::Tween> _startTween;
    ICharactersController *_characterController = nullptr;
    std::vector<ITargetDamage *> _charactersResult;
    std::vector<ITargetDamage *> _buildingsResult;
    std::vector<OcBuildingTarget *> _buildingTargets;
    ICollectedResourceController *_collectedResourceController = nullptr;
    float _redefineSplashRange = 0.0f;
};

} // namespace game
