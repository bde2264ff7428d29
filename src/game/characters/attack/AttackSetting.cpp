/*
 * Selects what an attack strikes, deals splash damage and holds back the start of an attack. The
 * searches take candidates from the character or collectable registry, narrow them by ground
 * distance or sector where the registry has not, and return references to member lists that a
 * later search refills. Construct has to supply the registries first; until then the searches
 * return empty lists. The physics splash uses neither registry: it finds units through their
 * colliders and damages them directly.
 */
#include "game/characters/attack/AttackSetting.h"

#include "game/buildings/components/OcBuildingTarget.h"
#include "game/characters/CharacterView.h"
#include "game/characters/ICharactersController.h"
#include "game/characters/attack/IAttackSettings.h"
#include "game/characters/attack/IAttacking.h"
#include "game/characters/attack/ITargetDamage.h"
#include "game/characters/tasks/CharactersHelper.h"
#include "game/config/collectables/CollectedResource.h"
#include "game/config/collectables/ICollectedResourceController.h"

#include "engine/di/Scope.h"
#include "engine/kernel/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Random.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/tween/TweenRunner.h"

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include <algorithm>
#include <array>
#include <cmath>

namespace game {
namespace {

// Bounds the colliders one splash can examine and sizes both of its stack arrays.
constexpr size_t kMaxSplashColliders = 64;

glm::vec3 Flat(glm::vec3 value) {
    value.y = 0.0f;
    return value;
}

// Height is dropped before measuring, so (0, 5, 0) and (3, 0, 4) are 5 apart, and a target on a
// ledge counts as if it stood on the ground.
float FlatDistance(const glm::vec3 &a, const glm::vec3 &b) {
    return glm::length(Flat(a) - Flat(b));
}

// Less than `angle` / 2 degrees between the ground-plane direction from
// `origin` to `point` and `forward`; a point at the origin counts as 0.
bool IsInSector(const glm::vec3 &origin, const glm::vec3 &forward, const glm::vec3 &point, float angle) {
    const glm::vec3 direction = Flat(point - origin);
    const float length = glm::length(direction);
    if (length <= 1e-6f)
        return true;
    const glm::vec3 facing = Flat(forward);
    const float facingLength = glm::length(facing);
    // A facing straight up or down has no ground direction to measure from, so every point counts
    // as inside.
    if (facingLength <= 1e-6f)
        return true;
    // Rounding can push the dot product of two unit vectors slightly past 1, where acos returns
    // NaN and the comparison below would reject a target straight ahead.
    const float cosine = glm::clamp(glm::dot(direction / length, facing / facingLength), -1.0f, 1.0f);
    // The angle is the full opening of the sector: 90 accepts targets less than 45 degrees to
    // either side, and one at exactly 45 is out.
    return glm::degrees(std::acos(cosine)) < angle * 0.5f;
}

} // namespace

std::string AttackSetting::AttackerName(const IAttacking &attacking) {
    const engine::Transform *transform = attacking.AttackingTransform();
    return transform != nullptr ? transform->GameObject().Name() : std::string("an attacker without a transform");
}

// The delayed call captures this object, so it must be cancelled before the object goes away.
AttackSetting::~AttackSetting() {
    if (_startTween)
        _startTween->Kill();
}

// Keeps plain pointers, so both registries must outlive their use here. The working lists start
// empty again, which also empties any list a caller still holds by reference.
void AttackSetting::Construct(ICharactersController &characterController,
                              ICollectedResourceController &collectedResourceController) {
    _characterController = &characterController;
    _collectedResourceController = &collectedResourceController;
    _charactersResult = {};
    _buildingsResult = {};
    _buildingTargets = {};
}

// Both services are needed together: if one is missing, Construct is not called and the pointers
// keep their earlier values, null on settings that were never constructed.
void AttackSetting::ConstructFrom(engine::Scope &container, const char *owner) {
    auto *characters = container.TryResolve<ICharactersController>();
    auto *collectables = container.TryResolve<ICollectedResourceController>();
    if (characters == nullptr || collectables == nullptr) {
        engine::Log::Error(owner, "the scope has no character registry or collectable registry; the settings search "
                                  "nothing");
        return;
    }
    Construct(*characters, *collectables);
}

// Draws a delay between -bound and bound and treats zero or less as no wait. With a bound of 0.4,
// a draw of -0.1 runs complete before this method returns, while 0.25 runs it 0.25 later. A start
// still pending from an earlier call is cancelled, so its callback does not run.
void AttackSetting::DelayBeforeAttack(float bound, std::function<void()> complete) {
    if (_startTween) {
        _startTween->Kill();
        _startTween.reset();
    }
    const float delay = engine::Random::Range(-bound, bound);
    if (delay <= 0.0f) {
        complete();
        return;
    }
    _startTween = engine::TweenRunner::Main().DelayedCall(delay, [this, complete = std::move(complete)] {
        // Cleared before complete runs, so HasPendingStart is already false inside it, and a new
        // delay that complete may request is not wiped afterwards.
        _startTween.reset();
        complete();
    });
}

bool AttackSetting::HasPendingStart() const {
    return _startTween && _startTween->IsActive();
}

// The helper applies the range and this method narrows its answer to the sector in front of the
// character. The result shares one list with the mining search and GetNearestEnemiesByRange, so a
// caller must copy it before running any of the three again.
const std::vector<ITargetDamage *> &AttackSetting::GetNearestEnemiesByRangeAngle(CharacterView &character, float range,
                                                                                 float angle) {
    _charactersResult.clear();
    if (_characterController == nullptr || !character.HasGameObject())
        return _charactersResult;
    // The helper takes this argument for the nearest target; only the returned list is used here.
    CharacterView *nearest = nullptr;
    const std::vector<CharacterView *> &candidates = CharactersHelper::GetNearestTargets(
        character, range, _characterController->GetTargets(character.IsEnemy()), nearest);
    const engine::Transform &self = character.GetTransform();
    const glm::vec3 position = self.Position();
    const glm::vec3 forward = self.Forward();
    for (CharacterView *candidate : candidates) {
        if (IsInSector(position, forward, candidate->TargetGo().GetTransform().Position(), angle))
            _charactersResult.push_back(candidate);
    }
    return _charactersResult;
}

// The registry does the range and angle filtering; this method drops null entries and presents the
// resources as damage targets in the shared list.
const std::vector<ITargetDamage *> &AttackSetting::GetNearestMiningResourcesByRangeAngle(const glm::vec3 &position,
                                                                                         const glm::vec3 &direction,
                                                                                         float range, float angle) {
    _charactersResult.clear();
    if (_collectedResourceController == nullptr)
        return _charactersResult;
    for (CollectedResource *resource :
         _collectedResourceController->GetNearestMiningResourcesByAngleRange(position, direction, range, angle)) {
        if (resource != nullptr)
            _charactersResult.push_back(resource);
    }
    return _charactersResult;
}

// Here isEnemy is the attacker's side, since GetTargets answers with the units that side fights.
// There is no sector test, and a target exactly at the range is included.
const std::vector<ITargetDamage *> &AttackSetting::GetNearestEnemiesByRange(const glm::vec3 &position, bool isEnemy,
                                                                            float range) {
    _charactersResult.clear();
    if (_characterController == nullptr)
        return _charactersResult;
    for (CharacterView *candidate : _characterController->GetTargets(isEnemy)) {
        if (candidate == nullptr || !candidate->HasGameObject())
            continue;
        if (FlatDistance(candidate->TargetGo().GetTransform().Position(), position) <= range)
            _charactersResult.push_back(candidate);
    }
    return _charactersResult;
}

// The attacker supplies the side, while distances are measured from the given position. An
// attacker without a transform finds nothing, although the transform itself is not read.
const std::vector<ITargetDamage *> &AttackSetting::GetBuildingsByRange(const glm::vec3 &position, float range,
                                                                       const DamageData &damage) {
    _buildingsResult.clear();
    if (_characterController == nullptr || damage.Damaging == nullptr ||
        damage.Damaging->AttackingTransform() == nullptr)
        return _buildingsResult;
    // The building query takes the side of the buildings, unlike GetTargets, which takes the
    // attacker's. An enemy attacker therefore passes false and gets the players' buildings.
    const bool buildingsSide = !damage.Damaging->IsEnemy();
    for (OcBuildingTarget *building : _characterController->GetNearestBuildings(position, buildingsSide)) {
        if (building != nullptr && FlatDistance(building->GetTransform().Position(), position) <= range)
            _buildingsResult.push_back(building);
    }
    return _buildingsResult;
}

// Unlike the overload above, this one searches the priority buildings, adds the sector test and
// fills a list of its own, so it leaves the damage target lists untouched.
const std::vector<OcBuildingTarget *> &AttackSetting::GetBuildingsByRange(const glm::vec3 &position,
                                                                          const glm::vec3 &forward, bool isEnemy,
                                                                          float range, float angle) {
    _buildingTargets.clear();
    if (_characterController == nullptr)
        return _buildingTargets;
    for (OcBuildingTarget *building : _characterController->GetNearestPriorityBuildings(!isEnemy)) {
        if (building == nullptr)
            continue;
        const glm::vec3 at = building->GetTransform().Position();
        if (FlatDistance(at, position) <= range && IsInSector(position, forward, at, angle))
            _buildingTargets.push_back(building);
    }
    return _buildingTargets;
}

// Damages units of the opposing layer whose colliders touch the sphere and lie in the sector. The
// sphere is measured in three dimensions, unlike the ground distances of the searches above, and
// the damage is the same at any distance from the centre.
void AttackSetting::ApplySplashDamageByPhysics(CharacterView &character, float range, float angle, float damage) {
    if (!character.HasGameObject())
        return;
    const engine::PhysicsSystem *physics =
        engine::PhysicsSystem::For(static_cast<const engine::Component &>(character).GameObject().Manager());
    if (physics == nullptr)
        return;
    const engine::LayerMask mask =
        engine::Layers::GetMask({character.IsEnemy() ? CharactersHelper::LayerPlayer : CharactersHelper::LayerEnemy});
    const engine::Transform &self = character.GetTransform();
    const glm::vec3 position = self.Position();
    const glm::vec3 forward = self.Forward();
    std::array<engine::Collider *, kMaxSplashColliders> colliders{};
    const size_t count = physics->OverlapSphere(position, range, mask, engine::QueryTriggers::Ignore, colliders);
    std::array<CharacterView *, kMaxSplashColliders> hit{};
    size_t hitCount = 0;
    for (size_t i = 0; i < count; ++i) {
        // A unit may carry several colliders on child objects, so the search climbs to the view
        // that owns them.
        auto *unit = colliders[i]->GetComponentInParent<CharacterView>(true);
        if (unit == nullptr || unit == &character)
            continue;
        if (std::find(hit.begin(), hit.begin() + hitCount, unit) != hit.begin() + hitCount)
            continue; // one hit per unit, whatever its colliders
        // The angle is tested on the collider's own position. A unit rejected here is not
        // recorded, so another of its colliders can still bring it in.
        if (!IsInSector(position, forward, colliders[i]->GetTransform().Position(), angle))
            continue;
        // Recorded before the damage is applied, so the unit's remaining colliders are skipped. At
        // most one entry is added per collider, which is why the array has the same size as the
        // collider array.
        hit[hitCount++] = unit;
        unit->ApplyDamage(DamageData{damage, &character});
    }
}

// The registry makes the copy, and the caller owns it.
std::unique_ptr<IAttackSettings> CloneAttackSettings(const IAttackSettings &settings,
                                                     const engine::TypeRegistry &registry) {
    return registry.CloneRow(settings);
}

} // namespace game
