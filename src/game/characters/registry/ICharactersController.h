#pragma once
// The character registry of a level: the two sides' units, the leader and his
// battle formation, character creation and spawning, the worker-bot spawn
// queue, target lists, the nearest resource and building queries, battle
// activation and the end-of-battle checks.
//
// Units are held as weak handles: a unit whose object is destroyed reads as
// none in every list and as no leader.

#include "game/config/currencies/CurrencyAmount.h"

#include "engine/reactive/Observable.h"
#include "engine/scene/ObjectRef.h"

#include <glm/vec3.hpp>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace engine {
class Transform;
}

namespace game {

class CharacterView;
class CollectedResource;
class CurrencyData;
class ISceneController;
class ITargetDamage;
class LeaderSquadFormation;
class OcBuildingTarget;
class Squad;
class SquadFormation;
class SquadFormationBase;

class ICharactersController {
public:
    using CharacterList = std::vector<engine::ObjectRef<CharacterView>>;
    using CompleteSpawn = std::function<void(CharacterView *)>;

    virtual ~ICharactersController() = default;

    // Streams: each unit once registered, each unit taken out of play after
    // its death, every item laid on the current leader's stack.
    virtual engine::Observable<CharacterView *> OnCreateCharacter() const = 0;
    virtual engine::Observable<CharacterView *> OnDeathCharacter() const = 0;
    virtual engine::Observable<CurrencyAmountPtr> OnStack() const = 0;
    virtual ISceneController *SceneController() const = 0;

    // The sides, the leader (null while none lives) and his formation (travel levels only).
    virtual const CharacterList &Enemies() const = 0;
    virtual const CharacterList &Players() const = 0;
    virtual CharacterView *PlayerMain() const = 0;
    virtual game::LeaderSquadFormation *LeaderSquadFormation() const = 0;

    // Level start: the leader first, then the scene's units.
    virtual void CreateCharactersFromSceneData() = 0;

    // What a unit of side `isEnemy` fights (the players for an enemy), its
    // living units only: a buffer per side that the next call for that side refills.
    virtual const std::vector<ITargetDamage *> &GetTargetsDamage(bool isEnemy) = 0;
    virtual const std::vector<CharacterView *> &GetTargets(bool isEnemy) = 0;

    // Battle activation.
    virtual void ActivatePlayersBattleNonSquadFormation() = 0;
    virtual void ActivatePlayersBattleInSquadFormation(SquadFormation &squadFormation, float squadRadius) = 0;
    virtual void ActivateAllEnemies() = 0;

    // Registers a unit on its side at `position`, paying its price when asked.
    virtual void AddCharacterInLogic(CharacterView &characterView, const glm::vec3 &position, bool spendResources) = 0;

    // Nearest resources.
    virtual CollectedResource *GetNearestMiningResource(const glm::vec3 &position) = 0;
    virtual CollectedResource *GetNearestMiningResourceByAngleRange(const glm::vec3 &position, const glm::vec3 &forward,
                                                                    float range, float angleRange) = 0;
    // Nearest buildings of the side `isEnemy` names (a player unit asks with true), by path length.
    virtual OcBuildingTarget *GetNearestPriorityBuilding(const glm::vec3 &position, bool isEnemy) = 0;

    virtual void KillAllEnemies() = 0;
    // Sends the formation's units to their "SquadTarget".
    virtual void ReAssignPlayerPosition(SquadFormationBase &squadFormation) = 0;
    virtual void RespawnMainCharacter() = 0;
    // A new list.
    virtual CharacterList GetCharactersEnemyInSquad(const Squad *squad) const = 0;
    virtual glm::vec3 GetPlayerMainSpawnPoint() const = 0;
    virtual const std::vector<OcBuildingTarget *> &GetNearestPriorityBuildings(bool isEnemy) = 0;
    virtual OcBuildingTarget *GetNearestBuilding(const glm::vec3 &position, bool isEnemy) = 0;
    // The side's destructible building targets; the position is not used.
    virtual const std::vector<OcBuildingTarget *> &GetNearestBuildings(const glm::vec3 &position, bool isEnemy) = 0;

    // Spawning.
    virtual CharacterView *SpawnCharacterInSquadFormation(const std::string &id, const glm::vec3 &spawnPosition,
                                                          bool spendResources, SquadFormation *squadFormation,
                                                          bool save) = 0;
    // Queues a worker bot; `completeSpawn` gets the unit, or null when the id has no template.
    virtual void SpawnCharacterBot(const std::string &id, engine::Transform &spawnPoint,
                                   CompleteSpawn completeSpawn) = 0;

    // How much of the currency the leader carries; 0 without a leader.
    virtual int32_t GetStackAmount(const CurrencyData &currency) const = 0;
    virtual void ReapplyMainPlayerNavmeshPosition() = 0;
    // Brings a dead unit back into play.
    virtual void RespawnCharacter(CharacterView &characterView, bool canBattle) = 0;
    // Removes a pre-placed unit the level record lists as dead, else registers it.
    virtual void SpawnCharacterFromSaveData(CharacterView &characterView) = 0;

    // End-of-battle checks.
    virtual void CheckBattleComplete() = 0;
    virtual void CheckSquadDefeated(Squad *squad, bool isEnemy) = 0;
    virtual void StartPlayVictoryAnimationLoopPlayers() = 0;

    // Where the living leader stands, or null (loot, collectables, the camera target).
    virtual engine::Transform *PlayerMainTransform() const = 0;
};

} // namespace game
