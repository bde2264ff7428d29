/*
 * Finds targets, measures paths and places traders in queues for the unit tasks. The target
 * searches filter a list given by the caller, keep the nearest entry and, in the list versions,
 * collect the others in range into a shared static list. Distances come from straight lines, from
 * lines on the ground plane or from path corners, depending on the method. Path searches write
 * into one shared NavMeshPath, so results returned by reference or pointer hold only until the
 * next search, and these methods must not run on several threads at once.
 */
#include "game/characters/tasks/CharactersHelper.h"

#include "game/battle/formations/CharacterFormation.h"
#include "game/buildings/components/BuildingComponents.h"
#include "game/buildings/components/BuildingView.h"
#include "game/buildings/components/OcBuildingTarget.h"
#include "game/characters/CharacterView.h"
#include "game/characters/attack/IAttacking.h"
#include "game/characters/attack/ITargetDamage.h"
#include "game/config/collectables/CollectedResource.h"
#include "game/core/ecs/GameEntity.h"
#include "game/core/ecs/ObjectComponents.h"
#include "game/economy/trade/OcTradeTent.h"
#include "game/economy/trade/TradeTentLevelData.h"

#include "engine/nav/NavAgent.h"
#include "engine/nav/NavSystem.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/scene/Layers.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <array>
#include <type_traits>

namespace game {
namespace {

// Capacity of the static buffer that the agent's corners are copied into.
constexpr size_t kMaxAgentCorners = 256;

// The points are taken by value, so clearing y leaves the caller's vectors alone. From (0, 0, 0)
// to (3, 9, 4) the result is 5, as the height of 9 is dropped.
float FlatDistance(glm::vec3 a, glm::vec3 b) {
    a.y = 0.0f;
    b.y = 0.0f;
    return glm::distance(a, b);
}

// Adds up the legs between neighbouring corners: (0, 0, 0), (3, 0, 0), (3, 0, 4) give 3 + 4 = 7.
// With no corner or a single one the loop does not run and the length is 0.
float CornersLength(const glm::vec3 *corners, size_t count) {
    float length = 0.0f;
    for (size_t i = 1; i < count; ++i)
        length += glm::distance(corners[i - 1], corners[i]);
    return length;
}

// Gives null when the scenes have no navigation system, so each caller tests the result before
// searching.
engine::NavWorld *NavOf(const engine::SceneManager *scenes) {
    engine::NavSystem *nav = engine::NavSystem::For(scenes);
    return nav != nullptr ? &nav->World() : nullptr;
}

int FormationMask() {
    // The mask is worked out on the first call and then kept, so the area name must be known by
    // then; later changes to the areas are not seen.
    static const int kMask = engine::NavAreas::MaskOf(engine::NavAreas::FromName("WalkableFormation"));
    return kMask;
}

// A straight ray between two points against "Default", triggers ignored.
bool IsLineBlocked(const engine::SceneManager *scenes, const glm::vec3 &from, const glm::vec3 &to) {
    const engine::PhysicsSystem *physics = engine::PhysicsSystem::For(scenes);
    const glm::vec3 line = to - from;
    const float length = glm::length(line);
    // Points that coincide have no direction, and dividing by their length would give invalid
    // numbers. They count as unblocked, as does a scene without physics.
    if (physics == nullptr || length <= 1e-6f)
        return false;
    static const engine::LayerMask kMask = engine::Layers::GetMask({CharactersHelper::LayerDefault});
    // The ray gets a unit direction and stops at the target: a line of (0, 0, 8) becomes direction
    // (0, 0, 1) with length 8. Colliders behind the target therefore do not block.
    return physics->Raycast(from, line / length, length, kMask, engine::QueryTriggers::Ignore).has_value();
}

// A component that is gone, or whose object is going, takes no part.
bool IsLive(const engine::Component &component) {
    // HasGameObject comes first because GameObject() is only asked once an object is known to be
    // there.
    return component.HasGameObject() && !component.IsDestroyed() && !component.GameObject().IsDestroyPending();
}

} // namespace

// The two predicates are exact opposites, so each unit passes one of them. An empty predicate lets
// both kinds through.
const CharactersHelper::Predicate<CharacterView> CharactersHelper::CharacterNonTower =
    [](const CharacterView &character) { return !character.IsTowerCharacter(); };
const CharactersHelper::Predicate<CharacterView> CharactersHelper::CharacterTower = [](const CharacterView &character) {
    return character.IsTowerCharacter();
};
// Scratch path shared by the searches below; each search overwrites it.
engine::NavPath CharactersHelper::NavMeshPath;
// The two list searches return references to these lists, and a new call to the same overload
// clears its list. Copy the result to keep it, and do not start the same search from inside a
// predicate.
std::vector<CharacterView *> CharactersHelper::_charactersCache;
std::vector<ITargetDamage *> CharactersHelper::_targetDamagesCache;

int CharactersHelper::PlayerLayer() {
    static const int kLayer = engine::Layers::NameToLayer(LayerPlayer);
    return kLayer;
}

int CharactersHelper::EnemyLayer() {
    static const int kLayer = engine::Layers::NameToLayer(LayerEnemy);
    return kLayer;
}

// ---- nearest targets ----

template <class T>
T *CharactersHelper::GetNearestTarget(const glm::vec3 &position, const std::vector<T *> &targets,
                                      const Predicate<T> &predicate, bool needUsePathRemainingDistance) {
    T *best = nullptr;
    // Starting from the largest float lets the first usable distance win. The comparison below is
    // strict, so of two targets equally far away the earlier one in the list stays.
    float bestDistance = std::numeric_limits<float>::max();
    for (T *item : targets) {
        if (item == nullptr)
            continue;
        // The test is compiled only for CharacterView, so the other target types need no
        // CanBeAttacked.
        if constexpr (std::is_same_v<T, CharacterView>) {
            if (!item->CanBeAttacked())
                continue;
        }
        const engine::Component &component = *item;
        if (!IsLive(component) || (predicate && !predicate(*item)))
            continue;
        const glm::vec3 at = component.GetTransform().Position();
        const engine::NavPath *path = nullptr;
        // With path distances each remaining candidate costs a full path search. Afterwards
        // NavMeshPath belongs to the last candidate searched, not to the winner.
        const float distance = needUsePathRemainingDistance
                                   ? GetPathRemainingDistance(component.GameObject().Manager(), position, at, path)
                                   : glm::distance(position, at);
        if (distance < bestDistance) {
            best = item;
            bestDistance = distance;
        }
    }
    return best;
}

// The template body lives in this source file, so each target type needs an explicit instantiation
// here; a new type without one fails at link time.
template CollectedResource *
CharactersHelper::GetNearestTarget<CollectedResource>(const glm::vec3 &, const std::vector<CollectedResource *> &,
                                                      const Predicate<CollectedResource> &, bool);
template OcBuildingTarget *CharactersHelper::GetNearestTarget<OcBuildingTarget>(const glm::vec3 &,
                                                                                const std::vector<OcBuildingTarget *> &,
                                                                                const Predicate<OcBuildingTarget> &,
                                                                                bool);
template CharacterView *CharactersHelper::GetNearestTarget<CharacterView>(const glm::vec3 &,
                                                                          const std::vector<CharacterView *> &,
                                                                          const Predicate<CharacterView> &, bool);

const std::vector<CharacterView *> &CharactersHelper::GetNearestTargets(CharacterView &character, float maxDistance,
                                                                        const std::vector<CharacterView *> &characters,
                                                                        CharacterView *&minDistanceCharacter,
                                                                        const Predicate<CharacterView> &predicate) {
    // The list is cleared before the input is read, so the input must not be the list an earlier
    // call returned.
    _charactersCache.clear();
    minDistanceCharacter = nullptr;
    if (!character.HasGameObject())
        return _charactersCache;
    const glm::vec3 from = character.GetTransform().Position();
    const bool ignoresObstacles = character.ShouldIgnoreRaycastToTarget();
    float bestDistance = std::numeric_limits<float>::max();
    for (CharacterView *candidate : characters) {
        if (candidate == nullptr || !IsLive(*candidate) || !candidate->CanBeAttacked())
            continue;
        const float distance = FlatDistance(candidate->TargetGo().GetTransform().Position(), from);
        if (distance > maxDistance || (predicate && !predicate(*candidate)))
            continue;
        // The ray decides only about a would-be nearest. With a clear unit at 4 followed by a
        // hidden one at 6, the hidden one is listed without a ray; in the opposite order it is
        // tested first and left out. The list can thus hold units that are out of sight, while
        // minDistanceCharacter has passed the test wherever it applies.
        if (distance < bestDistance) {
            // Only a would-be nearest pays for the ray; a blocked one is left out.
            if (!candidate->IsTowerCharacter() && !ignoresObstacles && HasBlocking(character, *candidate))
                continue;
            minDistanceCharacter = candidate;
            bestDistance = distance;
        }
        _charactersCache.push_back(candidate);
    }
    return _charactersCache;
}

const std::vector<ITargetDamage *> &CharactersHelper::GetNearestTargets(
    IAttacking &attacking, float maxDistance, const std::vector<ITargetDamage *> &targetDamages,
    ITargetDamage *&minDistanceCharacter, const Predicate<ITargetDamage> &predicate, bool useHasPath) {
    _targetDamagesCache.clear();
    minDistanceCharacter = nullptr;
    const engine::Transform *transform = attacking.AttackingTransform();
    if (transform == nullptr)
        return _targetDamagesCache;
    const engine::SceneManager *scenes = transform->GameObject().Manager();
    const glm::vec3 from = transform->Position();
    // An attacker that is itself a target aims from its own target point; any other attacker aims
    // from its transform position. Only the ray uses this point, the range is still measured from
    // the transform.
    const auto *sourceTarget = dynamic_cast<const ITargetDamage *>(&attacking);
    const glm::vec3 sourcePoint = sourceTarget != nullptr ? sourceTarget->GetTargetPoint() : from;
    float bestDistance = std::numeric_limits<float>::max();
    for (ITargetDamage *candidate : targetDamages) {
        if (candidate == nullptr)
            continue;
        const glm::vec3 at = candidate->TargetGo().GetTransform().Position();
        const float distance = FlatDistance(at, from);
        if (distance > maxDistance || (predicate && !predicate(*candidate)))
            continue;
        if (useHasPath) {
            engine::NavWorld *nav = NavOf(scenes);
            // The search runs over all areas and only its return value counts, not whether the
            // path is complete; GetPathRemainingDistance is stricter. It comes after the range and
            // predicate tests, so that fewer candidates pay for it.
            if (nav == nullptr || !nav->CalculatePath(from, at, engine::NavAreas::kAllAreas, NavMeshPath))
                continue;
        }
        if (distance < bestDistance) {
            if (!candidate->IsTowerCharacter() && !attacking.ShouldIgnoreRaycastToTarget() &&
                IsLineBlocked(scenes, sourcePoint, candidate->GetTargetPoint()))
                continue;
            minDistanceCharacter = candidate;
            bestDistance = distance;
        }
        _targetDamagesCache.push_back(candidate);
    }
    return _targetDamagesCache;
}

bool CharactersHelper::HasBlocking(const ITargetDamage &source, const ITargetDamage &target) {
    // The ray runs between the two target points, in the scene of the source.
    return IsLineBlocked(source.TargetGo().Manager(), source.GetTargetPoint(), target.GetTargetPoint());
}

float CharactersHelper::GetAgroDistanceToMainPlayer(bool lastStateIsIdle, float idleAgroDistance,
                                                    float battleAgroDistance, float attackDistance,
                                                    float kingAgroRadiusMult) {
    // With idle 5, battle 9, attack 6 and a multiplier of 2, an idle unit gets 5, raised to 6,
    // then doubled to 12, while a fighting unit gets 9. Raising first means the multiplier also
    // acts on the attack distance.
    float radius = lastStateIsIdle ? idleAgroDistance : battleAgroDistance;
    if (radius < attackDistance)
        radius = attackDistance;
    return lastStateIsIdle ? radius * kingAgroRadiusMult : radius;
}

// ---- navigation mesh ----

bool CharactersHelper::SetOnNavMeshPosition(engine::Transform &transform) {
    glm::vec3 point;
    // The transform is moved only when a point was found; on failure it stays where it was.
    if (!HasPositionOnNavMesh(transform.GameObject().Manager(), transform.Position(), point))
        return false;
    transform.SetPosition(point);
    return true;
}

bool CharactersHelper::HasPositionOnNavMesh(const engine::SceneManager *scenes, const glm::vec3 &position,
                                            glm::vec3 &positionOnNavMesh, int areaMask) {
    // The output starts as the input, so the caller has a usable point even when the method
    // returns false.
    positionOnNavMesh = position;
    const engine::NavWorld *nav = NavOf(scenes);
    if (nav == nullptr)
        return false;
    const engine::NavHit hit = nav->SamplePosition(position, NavMeshRayCastLimit, areaMask);
    if (!hit.found)
        return false;
    positionOnNavMesh = hit.position;
    return true;
}

bool CharactersHelper::HasPositionOnNavMesh(const engine::SceneManager *scenes, const glm::vec3 &position,
                                            float maxDistance) {
    const engine::NavWorld *nav = NavOf(scenes);
    return nav != nullptr && nav->SamplePosition(position, maxDistance, engine::NavAreas::kAllAreas).found;
}

bool CharactersHelper::HasPositionSquadOnNavMesh(const engine::SceneManager *scenes, const glm::vec3 &position,
                                                 float maxDistance) {
    const engine::NavWorld *nav = NavOf(scenes);
    return nav != nullptr && nav->SamplePosition(position, maxDistance, FormationMask()).found;
}

glm::vec3 CharactersHelper::GetSquadNavMeshPosition(const engine::SceneManager *scenes, const glm::vec3 &position) {
    glm::vec3 point;
    // The return value can be ignored because the output is filled either way: with no mesh point
    // in reach the caller gets the position it passed in.
    HasPositionOnNavMesh(scenes, position, point, FormationMask());
    return point;
}

float CharactersHelper::GetPathRemainingDistance(const engine::SceneManager *scenes, const glm::vec3 &sourcePosition,
                                                 const glm::vec3 &targetPosition, const engine::NavPath *&navMeshPath) {
    // Cleared first, so the pointer is null whenever kNoPath is returned.
    navMeshPath = nullptr;
    engine::NavWorld *nav = NavOf(scenes);
    // A partial path stops short of the target: it does not reach it.
    if (nav == nullptr || !nav->CalculatePath(sourcePosition, targetPosition, FormationMask(), NavMeshPath) ||
        NavMeshPath.status != engine::NavPathStatus::Complete)
        return kNoPath;
    // Points at the shared path, which the next search overwrites; read the corners before
    // searching again.
    navMeshPath = &NavMeshPath;
    return CornersLength(NavMeshPath.corners.data(), NavMeshPath.corners.size());
}

bool CharactersHelper::GetPathRemainingDistance(engine::NavAgent &agent, float &remainingDistance) {
    remainingDistance = 0.0f;
    // A pending path has no final corners yet, so false here means the length is unknown, not that
    // the unit has arrived.
    if (agent.PathPending() || agent.PathStatus() == engine::NavPathStatus::Invalid)
        return false;
    // Static, to keep 256 points off the stack on each call; only the first count entries belong
    // to the current agent.
    static std::array<glm::vec3, kMaxAgentCorners> corners;
    const size_t count = agent.Corners(corners);
    if (count == 0)
        return false;
    remainingDistance = CornersLength(corners.data(), count);
    return true;
}

// ---- piles and queues ----

int CharactersHelper::GetDropCount(int available, int maxResourceAmount, int capacity) {
    // The smallest of what is available, the maximum and the room left. With 10 available, a
    // maximum of 8 and a capacity of 5, the room is 3 and so is the result; at a capacity of 8 it
    // is 0.
    return std::min({available, maxResourceAmount, maxResourceAmount - capacity});
}

void CharactersHelper::SetCharacterStockData(CcTrader &agent) {
    OcTradeTent *tent = agent.TradeTent();
    const GameEntity *entity = tent != nullptr ? tent->Entity() : nullptr;
    const BuildingView *building =
        entity != nullptr && entity->hasBuildingView() ? entity->buildingView().BuildingView.Get() : nullptr;
    // A building at level 0 does not serve customers, so its trader falls through to the last line
    // like one with no building.
    if (building != nullptr && building->level > 0) {
        const TradeTentLevelData *row = tent->GetDataByBuildingLevel(building->level);
        // A trader who already has a slot keeps it. Leaving before the queue is searched stops him
        // from taking a second one.
        if (agent.CharacterStockData() != nullptr)
            return;
        CharacterFormation *queue = agent.UsedCharacterFormation();
        int32_t index = 0;
        CharacterStockData *slot = queue != nullptr ? queue->GetFreeItem(index) : nullptr;
        // The index counts from 0, so a maximumQueueSize of 3 admits 0, 1 and 2. The queue may
        // have more free slots than the current level allows, hence the check.
        if (slot != nullptr && row != nullptr && index <= row->maximumQueueSize - 1) {
            const GameEntity *customer = agent.Entity();
            agent.SetCharacterStockData(slot);
            CharacterView *view = customer != nullptr && customer->hasCharacterView()
                                      ? customer->characterView().CharacterView.Get()
                                      : nullptr;
            if (view != nullptr)
                queue->Add(*view, *slot);
            return;
        }
    }
    // Reached when there is no working tent, no level data, no free slot or no room at this level;
    // SetTradeTent is then called without an argument.
    agent.SetTradeTent();
}

} // namespace game
