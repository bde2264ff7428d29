/*
 * Declares the stateful side of the unit registry: weak unit lists, event streams, a worker-bot
 * queue and reusable target buffers that the methods share. Scene data and the level record come
 * in through two setter hooks and are kept as members, so the level-start call can run without
 * parameters. Handles in the lists go empty when a unit's object is destroyed, while target
 * queries hand out raw pointers meant for immediate use. Worker bots take a slower path than a
 * direct spawn: the request waits in the queue and the result comes back through a callback.
 */
#pragma once
// The level's roster of units. At level start it brings the scene's units
// into play (the leader first), registers every unit on its side, spawns
// squad soldiers and queued worker bots from templates, starts units for
// battle, relays hits so that friends come to help, takes dead units out of
// play, keeps the level record of destroyed and created units, and decides
// two battle outcomes: won when nothing enemy is left, lost when the leader
// dies.

#include "game/characters/registry/ICharactersController.h"
#include "game/core/scenes/ISceneDataLoad.h"
#include "game/core/scenes/ISetLoadedData.h"

#include "engine/di/Hooks.h"
#include "engine/kernel/Scheduler.h"
#include "engine/reactive/CompositeDisposable.h"
#include "engine/reactive/Subject.h"
#include "engine/scene/ObjectRef.h"
#include "engine/scene/Transform.h"

#include <deque>
#include <memory>

namespace engine {
class Scope;
class SceneManager;
class SceneObject;
class SignalBus;
class Template;
} // namespace engine

namespace game {

struct DamageData;
struct GameDataVo;
struct LevelVo;
struct SceneLoadedDto;
class GameConfig;
class IBuildingsProvider;
class ICharacterFactory;
class ICollectedResourceController;
class ICurrencyController;
class ITargetBuildingProvider;
class PoolController;

// One waiting worker-bot spawn.
struct SpawnCharacterBotQueueData {
    std::string Id;
    // A weak handle, since the point can be destroyed while the record waits; test it before
    // reading a position from it.
    engine::ObjectRef<engine::Transform> SpawnPoint;
    // Borrowed and null by default: the record does not keep the template alive while it waits.
    const engine::Template *CharacterPrefab = nullptr;
    // Calling an empty std::function throws std::bad_function_call, so test this before the call.
    ICharactersController::CompleteSpawn CompleteSpawnAction; // may be empty
};

// The hooks and the queries live on one object so that what the hooks receive is there for the
// queries. Its reference members rule out assignment.
class CharactersController final : public ICharactersController,
                                   public ISceneDataLoad,
                                   public ISetLoadedData,
                                   public engine::IInitializable,
                                   public engine::IDisposable {
public:
    static constexpr const char *kOwner = "CharactersController";
    // Between the first request on an idle bot queue and the first spawn.
    static constexpr float DelayStartSpawnCharacterBotQueue = 0.5f;
    static constexpr float kReSpawnVfxLifeTime = 3.0f;
    static constexpr int32_t kMaxInDrop = 10;

    // The collaborators are kept as references, not owned, so each must outlive this object.
    CharactersController(engine::SignalBus &signalBus, engine::Scope &container, ICharacterFactory &characterFactory,
                         ICurrencyController &currencyController, PoolController &poolController,
                         GameConfig &gameConfig, ISceneController &sceneController,
                         ITargetBuildingProvider &targetBuildingProvider, IBuildingsProvider &buildingsProvider,
                         ICollectedResourceController &collectedResourceController, engine::SceneManager &scenes);
    ~CharactersController() override;

    // ICharactersController
    engine::Observable<CharacterView *> OnCreateCharacter() const override { return _onCreateCharacter.AsObservable(); }
    engine::Observable<CharacterView *> OnDeathCharacter() const override { return _onDeathCharacter.AsObservable(); }
    // The subject belongs to the controller, not to a leader, so a subscription stays valid when
    // the leader is replaced.
    engine::Observable<CurrencyAmountPtr> OnStack() const override { return _onStack.AsObservable(); }
    // Never null, because it is the address of a reference member.
    ISceneController *SceneController() const override { return &_sceneController; }
    // This is the live list, not a copy. Registering a unit while looping over it can invalidate
    // the iterators, and entries may be empty handles.
    const CharacterList &Enemies() const override { return _enemies; }
    const CharacterList &Players() const override { return _players; }
    CharacterView *PlayerMain() const override;
    // Inside this class the plain name finds the method, so the type has to be written with its
    // namespace.
    game::LeaderSquadFormation *LeaderSquadFormation() const override;
    // Needs SetSceneData to have run first, because the scene data pointer starts as null.
    void CreateCharactersFromSceneData() override;
    const std::vector<ITargetDamage *> &GetTargetsDamage(bool isEnemy) override;
    // Here isEnemy is the side of the unit that asks: a player unit passes false and gets enemies.
    // The result holds raw pointers that do not notice destruction, so use it at once rather than
    // storing it.
    const std::vector<CharacterView *> &GetTargets(bool isEnemy) override;
    void ActivatePlayersBattleNonSquadFormation() override;
    void ActivatePlayersBattleInSquadFormation(SquadFormation &squadFormation, float squadRadius) override;
    void ActivateAllEnemies() override;
    void AddCharacterInLogic(CharacterView &characterView, const glm::vec3 &position, bool spendResources) override;
    CollectedResource *GetNearestMiningResource(const glm::vec3 &position) override;
    CollectedResource *GetNearestMiningResourceByAngleRange(const glm::vec3 &position, const glm::vec3 &forward,
                                                            float range, float angleRange) override;
    // Here isEnemy is the side that owns the buildings, the reverse of GetTargets: a player unit
    // passes true. Distance is path length, so a building 5 units away behind a wall with a path
    // of 20 loses to one with a path of 10.
    OcBuildingTarget *GetNearestPriorityBuilding(const glm::vec3 &position, bool isEnemy) override;
    void KillAllEnemies() override;
    void ReAssignPlayerPosition(SquadFormationBase &squadFormation) override;
    void RespawnMainCharacter() override;
    // Returned by value, so the caller may keep or change the list without touching the roster,
    // though its handles can still go empty.
    CharacterList GetCharactersEnemyInSquad(const Squad *squad) const override;
    glm::vec3 GetPlayerMainSpawnPoint() const override { return _mainPlayerSpawnPoint; }
    const std::vector<OcBuildingTarget *> &GetNearestPriorityBuildings(bool isEnemy) override;
    OcBuildingTarget *GetNearestBuilding(const glm::vec3 &position, bool isEnemy) override;
    const std::vector<OcBuildingTarget *> &GetNearestBuildings(const glm::vec3 &position, bool isEnemy) override;
    CharacterView *SpawnCharacterInSquadFormation(const std::string &id, const glm::vec3 &spawnPosition,
                                                  bool spendResources, SquadFormation *squadFormation,
                                                  bool save) override;
    // The unit need not exist when this returns; code that depends on it belongs in the callback,
    // which must accept null.
    void SpawnCharacterBot(const std::string &id, engine::Transform &spawnPoint, CompleteSpawn completeSpawn) override;
    // A result of 0 can mean an empty stack or no leader; check PlayerMain when the difference
    // matters.
    int32_t GetStackAmount(const CurrencyData &currency) const override;
    void ReapplyMainPlayerNavmeshPosition() override;
    void RespawnCharacter(CharacterView &characterView, bool canBattle) override;
    void SpawnCharacterFromSaveData(CharacterView &characterView) override;
    void CheckBattleComplete() override;
    void CheckSquadDefeated(Squad *squad, bool isEnemy) override;
    void StartPlayVictoryAnimationLoopPlayers() override;
    engine::Transform *PlayerMainTransform() const override;

    // Hooks.
    void Initialize() override;
    void Dispose() override;
    // The class holds only a raw pointer to scene data, so the object passed here must stay alive
    // for as long as that pointer is used.
    void SetSceneData(SceneLoadedDto &sceneData) override;
    void SetLoadedData(const std::shared_ptr<GameDataVo> &gameData, bool useDefaultData) override;

    size_t SpawnCharacterBotQueueCount() const { return _spawnCharacterBotQueue.size(); }
    bool HasActiveSpawnCharacterBotProcess() const { return _hasActiveSpawnCharacterBotProcess; }

private:
    // Level start.
    void SpanMainPlayer(CharacterView &leader);
    void SpawnCharacters(SceneLoadedDto &sceneData);
    void ForceRemoveUnits(SceneLoadedDto &sceneData, int32_t count, const glm::vec3 &captureZone);
    void InjectCharacter(CharacterView &characterView);
    void SpawnCharacter(CharacterView &characterView);
    void AddCastleBotInLogic(CharacterView &characterView);
    void DestroyUnitObject(CharacterView &characterView);
    void InitLeaderSquadFormation();

    // Spawning from templates.
    CharacterView *InstantiateWithGuid(const engine::Template &original);
    void StartSpawnCharacterBotQueue();
    void SpawnCharacterBotFromQueueFrame();
    // The record is passed by reference. If it is still in the deque, appending another request
    // leaves the reference valid, but popping this record would leave it dangling.
    void SpawnCharacterBotFromQueue(const SpawnCharacterBotQueueData &record);

    // Battle.
    void OnCharacterDamage(CharacterView &characterView, const DamageData &damageData);
    // Three parameters share one type, so the compiler cannot catch a swap: first the unit that
    // helps, then the one that was hit, then the one that hit it.
    void FriendAttacked(CharacterView &responder, CharacterView &friendView, CharacterView &attacker);
    void OnEnemyDeath(CharacterView &characterView);
    void OnPlayerDeath(CharacterView &characterView, bool isDeathSelf);
    void ReturnResources(CharacterView &characterView);
    void DeactivateView(CharacterView &characterView);
    void DisableCharacterLogic(CharacterView &characterView);
    bool IsSceneCharacter(const CharacterView &characterView) const;
    // Works with _isWinReported: enemies going 1, 0, 0 give one win, and going on to 2, 0 gives a
    // second.
    bool IsNothingEnemyLeft();

    // Never used by an operation; kept as the template test of its id.
    static bool IsCharacterPrefabById(const engine::Template &original, const std::string &id);

    LevelVo *CurrentLevel() const;
    bool PutOnNavMesh(engine::Transform &transform);

    CharacterList _enemies;
    CharacterList _players;
    // Kept apart from the two rosters, so a unit's membership here has to be maintained
    // separately.
    CharacterList _playersTargetDamages;
    CharacterList _enemiesTargetDamages;
    engine::ObjectRef<CharacterView> _playerMain;
    engine::ObjectRef<game::LeaderSquadFormation> _leaderSquadFormation;
    engine::Subject<CharacterView *> _onCreateCharacter;
    engine::Subject<CharacterView *> _onDeathCharacter;
    engine::Subject<CurrencyAmountPtr> _onStack;
    engine::SignalBus &_signalBus;
    engine::Scope &_container;
    ICharacterFactory &_characterFactory;
    ICurrencyController &_currencyController;
    PoolController &_poolController;
    GameConfig &_gameConfig;
    ISceneController &_sceneController;
    ITargetBuildingProvider &_targetBuildingProvider;
    IBuildingsProvider &_buildingsProvider;
    ICollectedResourceController &_collectedResourceController;
    engine::SceneManager &_scenes;
    // Members are destroyed in reverse order, so this goes before the subjects declared above it.
    engine::CompositeDisposable _disposable;
    SceneLoadedDto *_sceneData = nullptr;
    // Starts at the origin, so a zero point cannot be told from one that was never set.
    glm::vec3 _mainPlayerSpawnPoint{0.0f};
    // Shared ownership keeps the record alive here even if the caller drops its own pointer.
    std::shared_ptr<GameDataVo> _gameData;
    std::shared_ptr<engine::CallHandle> _spawnCharacterBotProcess;
    // Stored separately from the handle and the queue, so code that starts or ends the process
    // must keep it in step with both.
    bool _hasActiveSpawnCharacterBotProcess = false;
    std::deque<SpawnCharacterBotQueueData> _spawnCharacterBotQueue;

    // The win fires once when nothing enemy is left, and again only after
    // something enemy was seen since.
    bool _isWinReported = false;
    // Damage targets and unit targets have separate buffers for each side, so GetTargets does not
    // overwrite a list obtained from GetTargetsDamage.
    std::vector<ITargetDamage *> _targetsDamagePlayersBuffer;
    std::vector<ITargetDamage *> _targetsDamageEnemiesBuffer;
    std::vector<CharacterView *> _targetsPlayersBuffer;
    std::vector<CharacterView *> _targetsEnemiesBuffer;
};

} // namespace game
