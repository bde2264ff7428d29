#pragma once
// The queries shared by the registry, the attack cycle, the behaviour tasks,
// squads, loot and the worker bots: the nearest target by straight or path
// distance, whether level geometry blocks the line between two targets, the
// aggression radius against the leader, snapping onto the navigation mesh,
// path lengths, the items a unit may drop into a pile, and the queue slot of
// a market customer. It keeps no game state: the two search results and the
// path are shared scratch storage, valid until the next call of the same kind.
//
// The navigation and physics serving a level are those of its scene manager;
// operations given only points take it as their first argument.

#include "engine/nav/NavTypes.h"

#include <glm/vec3.hpp>

#include <functional>
#include <limits>
#include <vector>

namespace engine {
class NavAgent;
class SceneManager;
class Transform;
} // namespace engine

namespace game {

class CcTrader;
class CharacterView;
class IAttacking;
class ITargetDamage;

class CharactersHelper {
public:
    static constexpr const char *MainPlayerTag = "PlayerLeader";
    static constexpr const char *LayerPlayer = "Player";
    static constexpr const char *LayerEnemy = "Enemy";
    static constexpr const char *LayerDefault = "Default";
    static constexpr float NavMeshRayCastLimit = 10.0f; // radius of the mesh samples
    static constexpr float kNoPath = std::numeric_limits<float>::max();

    // Layer numbers of "Player" and "Enemy", looked up once.
    static int PlayerLayer();
    static int EnemyLayer();

    template <class T> using Predicate = std::function<bool(const T &)>;
    // Units that are not tower guards; tower guards only.
    static const Predicate<CharacterView> CharacterNonTower;
    static const Predicate<CharacterView> CharacterTower;

    // The nearest acceptable item (strictly nearer wins, so ties keep the
    // earlier one): by the "WalkableFormation" path length when
    // `needUsePathRemainingDistance` (an item without a path never wins),
    // else by straight distance. T is CollectedResource, OcBuildingTarget or
    // CharacterView (instantiated for those); a unit that cannot be attacked
    // is skipped.
    template <class T>
    static T *GetNearestTarget(const glm::vec3 &position, const std::vector<T *> &targets,
                               const Predicate<T> &predicate, bool needUsePathRemainingDistance);

    // The candidates within `maxDistance` in the ground plane, in list order,
    // and the nearest one whose line from `character` is not blocked. Only a
    // would-be nearest is tested for blocking (never a tower guard, nor when
    // the searcher's settings ignore obstacles); a blocked one is left out.
    static const std::vector<CharacterView *> &GetNearestTargets(CharacterView &character, float maxDistance,
                                                                 const std::vector<CharacterView *> &characters,
                                                                 CharacterView *&minDistanceCharacter,
                                                                 const Predicate<CharacterView> &predicate = {});
    // The same over damage targets, measured from the attacker's transform;
    // with `useHasPath` a target with no path over all areas is skipped.
    static const std::vector<ITargetDamage *> &GetNearestTargets(IAttacking &attacking, float maxDistance,
                                                                 const std::vector<ITargetDamage *> &targetDamages,
                                                                 ITargetDamage *&minDistanceCharacter,
                                                                 const Predicate<ITargetDamage> &predicate = {},
                                                                 bool useHasPath = false);

    // A ray between the two target points against "Default", triggers ignored.
    static bool HasBlocking(const ITargetDamage &source, const ITargetDamage &target);

    static float GetAgroDistanceToMainPlayer(bool lastStateIsIdle, float idleAgroDistance, float battleAgroDistance,
                                             float attackDistance, float kingAgroRadiusMult);

    // Moves the transform onto the nearest mesh point within 10; false, and
    // nothing moved, when there is none.
    static bool SetOnNavMeshPosition(engine::Transform &transform);
    // The nearest mesh point within 10 in the areas (all for -1); false with
    // the position itself when none.
    static bool HasPositionOnNavMesh(const engine::SceneManager *scenes, const glm::vec3 &position,
                                     glm::vec3 &positionOnNavMesh, int areaMask = engine::NavAreas::kAllAreas);
    static bool HasPositionOnNavMesh(const engine::SceneManager *scenes, const glm::vec3 &position, float maxDistance);
    static bool HasPositionSquadOnNavMesh(const engine::SceneManager *scenes, const glm::vec3 &position,
                                          float maxDistance);
    static glm::vec3 GetSquadNavMeshPosition(const engine::SceneManager *scenes, const glm::vec3 &position);

    // The "WalkableFormation" path length into the shared path (`navMeshPath`
    // points at it); kNoPath with none when no path can be calculated.
    static float GetPathRemainingDistance(const engine::SceneManager *scenes, const glm::vec3 &sourcePosition,
                                          const glm::vec3 &targetPosition, const engine::NavPath *&navMeshPath);
    // The length left of the agent's path; false (0) while it is pending, invalid or empty.
    static bool GetPathRemainingDistance(engine::NavAgent &agent, float &remainingDistance);

    // min(available, maxResourceAmount, maxResourceAmount - capacity):
    // negative when the pile already holds more than its maximum.
    static int GetDropCount(int available, int maxResourceAmount, int capacity);

    // Gives a market customer a queue slot at its tent, or sends it to
    // choose a tent again.
    static void SetCharacterStockData(CcTrader &agent);

    // The shared path of the path operations.
    static engine::NavPath NavMeshPath;

private:
    static std::vector<CharacterView *> _charactersCache;
    static std::vector<ITargetDamage *> _targetDamagesCache;
};

} // namespace game
