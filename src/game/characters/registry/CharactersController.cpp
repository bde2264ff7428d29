/*
 * Keeps the register of the level's characters: it brings units into play, lists them by side,
 * relays damage to their friends, handles their deaths and reports the end of the battle. Units
 * from the scene, the squad zones and the worker-bot queue are injected, built by the character
 * factory and announced; fighting units also enter the side lists. Deaths arrive as signals, leave
 * the lists first and are then checked for a defeated squad or a won battle. Scene data and loaded
 * data must be set before CreateCharactersFromSceneData, since it reads the unit inventory and the
 * saved list of destroyed units.
 */
#include "game/characters/registry/CharactersController.h"

#include "game/battle/MapGuid.h"
#include "game/battle/formations/AttackSquadFormation.h"
#include "game/battle/formations/LeaderSquadFormation.h"
#include "game/battle/formations/Squad.h"
#include "game/battle/formations/SquadFormation.h"
#include "game/buildings/components/OcBuildingTarget.h"
#include "game/buildings/components/OcSquadRepair.h"
#include "game/buildings/zones/CompleteLevelTriggerZone.h"
#include "game/characters/CharacterData.h"
#include "game/characters/CharacterView.h"
#include "game/characters/EFriendHelpMode.h"
#include "game/characters/ICharacterFactory.h"
#include "game/characters/tasks/CharactersHelper.h"
#include "game/config/collectables/CollectedResource.h"
#include "game/config/collectables/ICollectedResourceController.h"
#include "game/config/currencies/CurrencyData.h"
#include "game/config/currencies/ICurrencyController.h"
#include "game/config/currencies/LootAnimation.h"
#include "game/config/tables/GameConfig.h"
#include "game/config/tables/IslandsData.h"
#include "game/core/ecs/GameEntity.h"
#include "game/core/ecs/IViewObject.h"
#include "game/core/level/PoolController.h"
#include "game/core/providers/IBuildingsProvider.h"
#include "game/core/providers/ITargetBuildingProvider.h"
#include "game/core/save/GameDataVo.h"
#include "game/core/scenes/ISceneController.h"
#include "game/core/scenes/SceneLoadedDto.h"
#include "game/core/signals/AppSignals.h"
#include "game/core/signals/LevelSignals.h"

#include "engine/anim/Animator.h"
#include "engine/behaviour/Blackboard.h"
#include "engine/behaviour/GraphOwner.h"
#include "engine/di/Injectors.h"
#include "engine/di/Scope.h"
#include "engine/kernel/Log.h"
#include "engine/nav/NavAgent.h"
#include "engine/scene/Random.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Template.h"
#include "engine/signals/SignalBus.h"

#include <glm/geometric.hpp>

#include <algorithm>

namespace game {
namespace {

// A unit's own scene object; none for a view over a stand-in object.
engine::SceneObject *SceneObjectOf(const CharacterView &view) {
    return view.HasGameObject() ? &view.engine::Component::GameObject() : nullptr;
}

// Used for log texts; a view without an object gives an empty name.
std::string NameOf(const CharacterView &view) {
    const IViewObject *object = view.GameObject();
    return object != nullptr ? object->Name() : std::string();
}

// A view without a transform counts as standing at the world origin, and distances are then
// measured from there.
glm::vec3 PositionOf(const CharacterView &view) {
    const engine::Transform *transform = view.UnitTransform();
    return transform != nullptr ? transform->Position() : glm::vec3(0.0f);
}

// The object is destroyed or on its way out at the end of the frame.
bool IsGone(const CharacterView &view) {
    // A scene object waiting for its destruction already counts as gone, although it can still be
    // reached this frame. Without a scene object the view interface is asked instead.
    if (const engine::SceneObject *object = SceneObjectOf(view))
        return object->IsDestroyPending();
    const IViewObject *object = view.GameObject();
    return object == nullptr || !object->Exists();
}

bool IsActiveInHierarchy(const CharacterView &view) {
    const engine::SceneObject *object = SceneObjectOf(view);
    // A view without a scene object has nothing that could be switched off, so it counts as
    // active.
    return object == nullptr || object->ActiveInHierarchy();
}

// Ends the subscription with the unit's object as well as with the registry.
void TieToUnit(engine::Subscription subscription, const CharacterView &view, engine::CompositeDisposable &bag) {
    if (view.HasGameObject())
        subscription.AddTo(view.engine::Component::Lifetime());
    bag.Add(std::move(subscription));
}

// The unit, unless its object is gone or on its way out.
CharacterView *Living(const engine::ObjectRef<CharacterView> &ref) {
    CharacterView *view = ref.Get();
    return view != nullptr && !IsGone(*view) ? view : nullptr;
}

bool Contains(const SavedList<std::string> &list, const std::string &value) {
    // The saved list may not exist yet; a missing list contains nothing.
    return list && std::find(list->begin(), list->end(), value) != list->end();
}

// Removes the first entry naming the unit, and every entry whose unit is gone.
void RemoveFirst(ICharactersController::CharacterList &list, const CharacterView &view) {
    // One death takes out one entry. With the list A, A, B, removing A leaves A, B, because a unit
    // can be listed twice. Entries whose unit no longer exists are swept out in the same call.
    auto found = std::find_if(list.begin(), list.end(), [&](const auto &ref) { return ref.Get() == &view; });
    if (found != list.end())
        list.erase(found);
    std::erase_if(list, [](const auto &ref) { return ref.IsNone(); });
}

} // namespace

CharactersController::CharactersController(engine::SignalBus &signalBus, engine::Scope &container,
                                           ICharacterFactory &characterFactory, ICurrencyController &currencyController,
                                           PoolController &poolController, GameConfig &gameConfig,
                                           ISceneController &sceneController,
                                           ITargetBuildingProvider &targetBuildingProvider,
                                           IBuildingsProvider &buildingsProvider,
                                           ICollectedResourceController &collectedResourceController,
                                           engine::SceneManager &scenes)
    : _signalBus(signalBus), _container(container), _characterFactory(characterFactory),
      _currencyController(currencyController), _poolController(poolController), _gameConfig(gameConfig),
      _sceneController(sceneController), _targetBuildingProvider(targetBuildingProvider),
      _buildingsProvider(buildingsProvider), _collectedResourceController(collectedResourceController),
      _scenes(scenes) {}

CharactersController::~CharactersController() {
    // Covers the case where the scope did not call Dispose; after an earlier call the queue and
    // the process are already empty.
    Dispose();
}

// ---- hooks ----

void CharactersController::Initialize() {
    _disposable.Add(_signalBus.GetStream<SignalCharacterDeath>().Subscribe([this](const SignalCharacterDeath &signal) {
        if (signal.CharacterView == nullptr)
            return;
        // The side decides the handler. Whether the unit died by its own hand matters for player
        // units alone; an enemy is handled the same way in both cases.
        if (signal.CharacterView->IsEnemy())
            OnEnemyDeath(*signal.CharacterView);
        else
            OnPlayerDeath(*signal.CharacterView, signal.IsDeathSelf);
    }));
    // The last thing standing can be a building rather than a unit, so a destroyed building has to
    // trigger the same check as an enemy's death.
    _disposable.Add(_signalBus.GetStream<SignalBuildingDestroyComplete>().Subscribe([this] { CheckBattleComplete(); }));
}

void CharactersController::Dispose() {
    // Queued records go with the scope; nothing may spawn into a disposed level.
    _disposable.Dispose();
    // The handle is also held by the bag disposed above, so this drops the second share of a call
    // that has already ended. Clearing the flag lets a later request start a new process.
    _spawnCharacterBotProcess.reset();
    _spawnCharacterBotQueue.clear();
    _hasActiveSpawnCharacterBotProcess = false;
}

void CharactersController::SetSceneData(SceneLoadedDto &sceneData) {
    // Keeps the address, not a copy: the scene data must outlive this controller's use of it, as
    // IsSceneCharacter still reads it at every death.
    _sceneData = &sceneData;
}

void CharactersController::SetLoadedData(const std::shared_ptr<GameDataVo> &gameData, bool) {
    // Shares ownership of the saved data, so the changes made to the level's lists here are seen
    // by the other holders.
    _gameData = gameData;
}

LevelVo *CharactersController::CurrentLevel() const {
    // Null until loaded data with a level has been set; the callers check for it and then skip
    // their save records.
    return _gameData != nullptr ? _gameData->LevelVo.get() : nullptr;
}

// ---- the leader ----

CharacterView *CharactersController::PlayerMain() const {
    // A leader whose object is destroyed or about to be is reported as none, even while the
    // reference still resolves.
    return Living(_playerMain);
}

engine::Transform *CharactersController::PlayerMainTransform() const {
    CharacterView *leader = PlayerMain();
    return leader != nullptr ? leader->UnitTransform() : nullptr;
}

game::LeaderSquadFormation *CharactersController::LeaderSquadFormation() const {
    return _leaderSquadFormation.Get();
}

// ---- level start ----

void CharactersController::CreateCharactersFromSceneData() {
    // Starts the side lists afresh, then works in a fixed order: the leader, the other units, the
    // leader's formation. Player units are handed the leader when they are created, and the
    // formation is placed at the leader's position, so both need the leader in place.
    _players.clear();
    _enemies.clear();
    if (_sceneData == nullptr) {
        engine::Log::Error(kOwner, "CreateCharactersFromSceneData error : no scene data");
        return;
    }
    for (const engine::ObjectRef<CharacterView> &ref : _sceneData->Characters) {
        // The first unit marked as main player becomes the leader and the search ends there. Any
        // further one is skipped by SpawnCharacters as well.
        if (CharacterView *view = ref.Get(); view != nullptr && view->IsMainPlayer()) {
            SpanMainPlayer(*view);
            break;
        }
    }
    SpawnCharacters(*_sceneData);
    if (_sceneController.IsTravelLevel())
        InitLeaderSquadFormation();
}

void CharactersController::InitLeaderSquadFormation() {
    // The formation may be missing from the config; the level then runs without one, and
    // ActivatePlayersBattleNonSquadFormation makes the units follow the leader's transform
    // instead.
    engine::SceneObject *made = _gameConfig.GetLeaderSquadFormation();
    game::LeaderSquadFormation *formation =
        made != nullptr ? made->GetComponent<game::LeaderSquadFormation>() : nullptr;
    _leaderSquadFormation = formation;
    if (formation == nullptr)
        return;
    engine::NavAgent *agent = formation->agent.Get();
    // The agent stays off while the formation is moved by hand and comes back on at the final
    // position, so it does not steer against the two position changes below.
    if (agent != nullptr)
        agent->SetEnabled(false);
    if (engine::Injectors::Shared().Inject<engine::Component>(_container, *formation) == engine::InjectResult::Failed)
        engine::Log::Error(kOwner, "the leader's squad formation could not be injected");
    // The formation is put at the leader before it is asked for its start search point, and then
    // moved on to that point.
    if (engine::Transform *leader = PlayerMainTransform())
        formation->GetTransform().SetPosition(leader->Position());
    formation->GetTransform().SetPosition(formation->GetStartSearchPoint());
    if (agent != nullptr)
        agent->SetEnabled(true);
}

void CharactersController::SpanMainPlayer(CharacterView &leader) {
    // Recorded before the leader is put on the navigation mesh, so RespawnMainCharacter starts
    // from the original position rather than the adjusted one.
    _mainPlayerSpawnPoint = PositionOf(leader);
    if (engine::Transform *transform = leader.UnitTransform())
        PutOnNavMesh(*transform);
    InjectCharacter(leader);
    // The leader is created without a leader of its own, and _playerMain has to be set before
    // other player units are created, because they receive it from PlayerMain.
    _playerMain = &_characterFactory.Create(leader, nullptr, *this);
    _players.emplace_back(_playerMain);
    SpawnCharacter(leader);
    // Passes the leader's stack events on through the controller's own stream. After a respawn the
    // new leader feeds the same stream, so listeners do not have to subscribe again.
    TieToUnit(leader.OnStack().Subscribe([this](const CurrencyAmountPtr &amount) { _onStack.OnNext(amount); }), leader,
              _disposable);
}

void CharactersController::SpawnCharacters(SceneLoadedDto &sceneData) {
    const IslandsData *islands = _gameConfig.GetIslandsTableData();
    // Without the islands table the count is zero, which means the ordinary spawn of every unit.
    const int32_t count = islands != nullptr ? islands->GetForceRemoveUnits(_sceneController.CurrentLevelIndex()) : 0;
    if (count > 0) {
        // The forced removal needs the completion zone to measure distances from. If the level has
        // none, the code falls through to the ordinary spawn.
        if (auto *zone = _scenes.FindObjectOfType<CompleteLevelTriggerZone>(true)) {
            ForceRemoveUnits(sceneData, count, zone->GetTransform().Position());
            return;
        }
    }
    // A copy: a unit destroyed here leaves the inventory's entries as they are.
    const std::vector<engine::ObjectRef<CharacterView>> characters = sceneData.Characters;
    for (const engine::ObjectRef<CharacterView> &ref : characters) {
        if (CharacterView *view = ref.Get(); view != nullptr && !view->IsMainPlayer())
            SpawnCharacterFromSaveData(*view);
    }
}

// Destroys the `count` enemies nearest to the capture zone and spawns the rest. With a count of 2
// and enemies at distances 9, 3 and 5, those at 3 and 5 go and the one at 9 is spawned. A count
// above the number of enemies removes them all; player units are spawned whatever the count.
void CharactersController::ForceRemoveUnits(SceneLoadedDto &sceneData, int32_t count, const glm::vec3 &captureZone) {
    CharacterList enemies;
    CharacterList players;
    for (const engine::ObjectRef<CharacterView> &ref : sceneData.Characters) {
        CharacterView *view = ref.Get();
        if (view == nullptr || view->IsMainPlayer())
            continue;
        (view->IsEnemy() ? enemies : players).emplace_back(view);
    }
    auto distance = [&](const engine::ObjectRef<CharacterView> &ref) {
        return glm::distance(PositionOf(*ref), captureZone);
    };
    // The stable sort keeps the inventory order for enemies at equal distance, so the choice among
    // them is the same at each load.
    std::stable_sort(enemies.begin(), enemies.end(),
                     [&](const auto &a, const auto &b) { return distance(a) < distance(b); });
    // Nothing is recorded: the same units go again at every load of the level.
    for (size_t i = 0; i < enemies.size(); ++i) {
        if (static_cast<int32_t>(i) < count)
            DestroyUnitObject(*enemies[i]);
        else
            SpawnCharacterFromSaveData(*enemies[i]);
    }
    for (const engine::ObjectRef<CharacterView> &ref : players) {
        if (CharacterView *view = ref.Get())
            SpawnCharacterFromSaveData(*view);
    }
}

// Takes one of three paths for a unit placed in the scene: a unit recorded as destroyed is
// removed, a unit whose object carries object components is set up without entering the side
// lists, and any other unit joins the battle lists at the place where it stands.
void CharactersController::SpawnCharacterFromSaveData(CharacterView &characterView) {
    const LevelVo *level = CurrentLevel();
    if (level != nullptr && Contains(level->SceneCharactersDestroyed, characterView.Guid())) {
        DestroyUnitObject(characterView);
        return;
    }
    const IViewObject *object = characterView.GameObject();
    // Checked after the destroyed list, so a recorded unit is removed whether or not its object
    // carries components.
    if (object != nullptr && !object->ObjectComponents().empty()) {
        AddCastleBotInLogic(characterView);
        return;
    }
    // The unit was already part of the level, so no price is charged for it.
    AddCharacterInLogic(characterView, PositionOf(characterView), false);
}

void CharactersController::DestroyUnitObject(CharacterView &characterView) {
    // A real scene object is destroyed through the scene manager; a view over another kind of
    // object is told to destroy it through its interface.
    if (engine::SceneObject *object = SceneObjectOf(characterView))
        _scenes.Destroy(*object);
    else if (IViewObject *object = characterView.GameObject())
        object->Destroy();
}

void CharactersController::InjectCharacter(CharacterView &characterView) {
    // Anything but a completed injection is logged, yet the set-up goes on, and the attack
    // settings are still injected below.
    if (engine::Injectors::Shared().Inject<engine::Component>(_container, characterView) !=
        engine::InjectResult::Injected)
        engine::Log::Error(kOwner, "InjectCharacter error : could not inject " + NameOf(characterView));
    // The unit's own copy of its definition's settings, never the shared one.
    characterView.InjectAttackSettings(_container);
}

void CharactersController::SpawnCharacter(CharacterView &characterView) {
    // The damage handler holds a checked reference instead of the view's address, so an event that
    // comes after the unit has gone does nothing.
    engine::ObjectRef<CharacterView> ref(characterView);
    TieToUnit(characterView.OnDamage().Subscribe([this, ref](const DamageData &data) {
        if (CharacterView *view = ref.Get())
            OnCharacterDamage(*view, data);
    }),
              characterView, _disposable);
    // Announced last: listeners get a unit that has been injected and created and whose damage is
    // already being relayed.
    _onCreateCharacter.OnNext(&characterView);
}

void CharactersController::AddCastleBotInLogic(CharacterView &characterView) {
    // A second call for the same unit does nothing, which keeps it from being created twice and
    // from relaying each hit twice.
    if (characterView.HasInit())
        return;
    InjectCharacter(characterView);
    // Created without a leader and without an entry in the side lists, so such a unit does not
    // count as an enemy left, a soldier or a target in this registry.
    SpawnCharacter(_characterFactory.Create(characterView, nullptr, *this));
}

// Brings a unit into the battle, both the first time and again after a respawn. It moves the unit,
// creates it if that has not happened yet, lists it by side, puts it on the navigation mesh,
// charges its price if asked and takes it off the saved list of destroyed units. An inactive unit
// is moved and created but gets none of the later steps.
void CharactersController::AddCharacterInLogic(CharacterView &characterView, const glm::vec3 &position,
                                               bool spendResources) {
    if (engine::Transform *transform = characterView.UnitTransform())
        transform->SetPosition(position);
    const bool isEnemy = characterView.IsEnemy();
    // A respawned unit has been through this already; skipping it avoids a second creation and a
    // second damage subscription.
    if (!characterView.HasInit()) {
        InjectCharacter(characterView);
        // Player units receive the leader, who must therefore be spawned before them; enemies
        // receive none.
        SpawnCharacter(_characterFactory.Create(characterView, isEnemy ? nullptr : PlayerMain(), *this));
    }
    // Read after the creation, so a unit switched off during it is not listed either.
    const bool isActive = IsActiveInHierarchy(characterView);
    if (isActive) {
        // No duplicate check: a unit registered twice is listed twice.
        (isEnemy ? _enemies : _players).emplace_back(characterView);
        (isEnemy ? _enemiesTargetDamages : _playersTargetDamages).emplace_back(characterView);
        // A new enemy means the battle is not over, so the next time the last one falls a win can
        // be reported again.
        if (isEnemy)
            _isWinReported = false;
    }
    if (!isActive)
        return;
    const engine::Blackboard *blackboard = characterView.Blackboard();
    engine::Transform *transform = characterView.UnitTransform();
    // A unit marked stationary keeps the exact position it was given, and its agent is not
    // switched on here. A unit without a blackboard is treated as mobile.
    if (transform != nullptr && (blackboard == nullptr || !blackboard->Get<bool>("IsStationary"))) {
        PutOnNavMesh(*transform);
        if (engine::NavAgent *agent = characterView.Agent())
            agent->SetEnabled(true);
    }
    if (spendResources) {
        const game::CharacterData *data = characterView.CharacterData();
        const CurrencyAmountPtr &price = data != nullptr ? data->Price() : CurrencyAmountPtr();
        // A missing or invalid price is logged and nothing is spent; the unit stays in the battle.
        if (price == nullptr || !price->IsValid())
            engine::Log::Error("CharacterProductionZone", "RemoveResources error : price data not set for character " +
                                                              characterView.CharacterDataId());
        else
            _currencyController.SpendCurrency(price, true);
    }
    // A unit that is back in play must not be removed at the next load, so its guid leaves the
    // destroyed list. A save is requested only when an entry was really taken out.
    LevelVo *level = CurrentLevel();
    if (level != nullptr && level->SceneCharactersDestroyed) {
        auto &destroyed = *level->SceneCharactersDestroyed;
        auto found = std::find(destroyed.begin(), destroyed.end(), characterView.Guid());
        if (found != destroyed.end()) {
            destroyed.erase(found);
            _signalBus.Fire(SignalSaveGame{});
        }
    }
}

// ---- spawning ----

CharacterView *CharactersController::InstantiateWithGuid(const engine::Template &original) {
    // Gives back a unit or null and leaves nothing behind on failure: an object without a
    // CharacterView on it is destroyed again after the error is logged.
    engine::SceneObject *made = _scenes.Instantiate(original);
    CharacterView *view = made != nullptr ? made->GetComponent<CharacterView>() : nullptr;
    if (view == nullptr) {
        engine::Log::Error(kOwner, "template " + original.Path() + " holds no CharacterView");
        if (made != nullptr)
            _scenes.Destroy(*made);
        return nullptr;
    }
    // Copies of one template share everything it holds, so each gets a fresh guid as its own
    // identity.
    made->AddComponent<MapGuid>().SetGuid(engine::NewGuid());
    return view;
}

// Makes a new unit for a squad formation, or for none when the pointer is null. The unit goes
// through AddCharacterInLogic first, so it is created before the formation assigns it a place. It
// returns null when the template is unknown or holds no character, and then nothing is charged or
// saved.
CharacterView *CharactersController::SpawnCharacterInSquadFormation(const std::string &id,
                                                                    const glm::vec3 &spawnPosition, bool spendResources,
                                                                    SquadFormation *squadFormation, bool save) {
    const engine::Template *original = _gameConfig.GetCharactersPrefabById(id);
    if (original == nullptr) {
        engine::Log::Error("", "SpawnCharacterInSquadFormation prefab not found id = " + id);
        return nullptr;
    }
    CharacterView *view = InstantiateWithGuid(*original);
    if (view == nullptr)
        return nullptr;
    AddCharacterInLogic(*view, spawnPosition, spendResources);
    view->SetSquadFormation(squadFormation);
    if (squadFormation != nullptr)
        squadFormation->SetIndicator(*view);
    if (engine::Blackboard *blackboard = view->Blackboard()) {
        // Read after SetIndicator, so a target given by the formation is taken into account. Its
        // position becomes the spawn point to which RespawnCharacter later brings the unit back.
        if (!blackboard->IsEmpty("SquadTarget")) {
            const auto *target = blackboard->Get<engine::Transform *>("SquadTarget");
            blackboard->Set<glm::vec3>("SpawnPointPosition", target->Position());
        }
        if (squadFormation != nullptr)
            blackboard->Set<glm::vec3>("SpawnPointDirection", squadFormation->GetTransform().Forward());
    }
    // The unit waits in its formation; the battle activation methods are what let units fight
    // later.
    view->SetCanBattle(false);
    LevelVo *level = CurrentLevel();
    if (save && level != nullptr) {
        if (!level->CreatedCharacters)
            level->CreatedCharacters = NewList<std::string>();
        // Stores the definition's id, one entry per unit, so two units of the same kind give two
        // equal entries. DeactivateView takes one of them out when such a unit dies.
        level->CreatedCharacters->push_back(id);
        _signalBus.Fire(SignalSaveGame{});
    }
    return view;
}

void CharactersController::RespawnMainCharacter() {
    const engine::Template *original = _gameConfig.GetCharacterPrefabMainPlayer();
    if (original == nullptr) {
        engine::Log::Error("", "CharacterController error : not found Main player character prefab data in GameConfig");
        return;
    }
    // Builds a new leader from the template at the recorded spawn point, with the identity
    // rotation.
    engine::SceneObject *made = _scenes.Instantiate(*original, _mainPlayerSpawnPoint, glm::quat(1.0f, 0, 0, 0));
    CharacterView *leader = made != nullptr ? made->GetComponent<CharacterView>() : nullptr;
    if (leader == nullptr) {
        engine::Log::Error(kOwner, "the leader's template holds no CharacterView");
        if (made != nullptr)
            _scenes.Destroy(*made);
        return;
    }
    // The same path as at level start: the new unit replaces the old one as _playerMain and its
    // stack is connected to the shared stream.
    SpanMainPlayer(*leader);
    const game::CharacterData *data = leader->CharacterData();
    if (data != nullptr && data->ReSpawnVfx() != nullptr) {
        // The effect is optional and is placed where the leader stands now, after the navigation
        // mesh may have shifted him from the spawn point.
        if (engine::SceneObject *effect =
                _poolController.Spawn(data->ReSpawnVfx(), _poolController.PoolRoot(), kReSpawnVfxLifeTime))
            effect->GetTransform().SetPosition(PositionOf(*leader));
    }
}

void CharactersController::RespawnCharacter(CharacterView &characterView, bool canBattle) {
    // A player unit's object is destroyed at its death; nothing is left to bring back.
    if (IsGone(characterView)) {
        engine::Log::Error(kOwner, "RespawnCharacter error : the object of " + NameOf(characterView) + " is destroyed");
        return;
    }
    // Puts the unit on the mesh where it fell; AddCharacterInLogic then moves it to its spawn
    // point and does the same there.
    if (engine::Transform *transform = characterView.UnitTransform())
        PutOnNavMesh(*transform);
    // Must come before AddCharacterInLogic, which leaves inactive units out of the lists, and a
    // dead enemy was switched off by DeactivateView.
    if (engine::SceneObject *object = SceneObjectOf(characterView))
        object->SetActive(true);
    characterView.SetCanBattle(canBattle);
    engine::Blackboard *blackboard = characterView.Blackboard();
    // The current position serves as the spawn point for a unit without a blackboard.
    glm::vec3 spawnPoint = PositionOf(characterView);
    if (blackboard != nullptr) {
        // Clears the marks of the death before the graph runs again, so it starts with a living
        // unit at full health.
        blackboard->Set<bool>("IsDeath", false);
        blackboard->Set<float>("CurrentHealth", characterView.MaxHealth());
        spawnPoint = blackboard->Get<glm::vec3>("SpawnPointPosition");
    }
    AddCharacterInLogic(characterView, spawnPoint, false);
    // The graph was stopped at the unit's death. It restarts last, when position, health and list
    // entries are in place.
    if (engine::GraphOwner *graph = characterView.GraphOwner())
        graph->Restart();
}

void CharactersController::ReapplyMainPlayerNavmeshPosition() {
    if (engine::Transform *leader = PlayerMainTransform())
        PutOnNavMesh(*leader);
}

// ---- the worker-bot queue ----

void CharactersController::SpawnCharacterBot(const std::string &id, engine::Transform &spawnPoint,
                                             CompleteSpawn completeSpawn) {
    // The template is looked up at once, so an unknown id is answered with null straight away. A
    // known id goes into the queue and its callback runs later, when its turn comes.
    const engine::Template *original = _gameConfig.GetCharactersPrefabById(id);
    if (original == nullptr) {
        engine::Log::Error("", "SpawnCharacterBot prefab not found id = " + id);
        if (completeSpawn)
            completeSpawn(nullptr);
        return;
    }
    _spawnCharacterBotQueue.push_back(SpawnCharacterBotQueueData{id, &spawnPoint, original, std::move(completeSpawn)});
    // The flag covers the starting delay as well as the frames that follow, so requests made in
    // either stage join the running process instead of starting a second one.
    if (_hasActiveSpawnCharacterBotProcess)
        return;
    _hasActiveSpawnCharacterBotProcess = true;
    StartSpawnCharacterBotQueue();
}

// Waits once in scaled time, then takes one bot per update until the queue is empty. Three
// requests made together appear in three successive updates after the delay.
void CharactersController::StartSpawnCharacterBotQueue() {
    engine::Scheduler &scheduler = _container.GetScheduler();
    auto timer = std::make_shared<engine::CallHandle>(
        scheduler.Delay(DelayStartSpawnCharacterBotQueue, engine::TimeKind::Scaled, [this, &scheduler] {
            _spawnCharacterBotProcess = std::make_shared<engine::CallHandle>(
                scheduler.EveryUpdate([this] { SpawnCharacterBotFromQueueFrame(); }));
            // The handle goes into the bag as well, so Dispose ends the updates if the level
            // closes with bots still waiting.
            _disposable.Add(_spawnCharacterBotProcess);
        }));
    _disposable.Add(timer);
}

void CharactersController::SpawnCharacterBotFromQueueFrame() {
    if (!_spawnCharacterBotQueue.empty()) {
        // The record is moved out and removed before the spawn, because its callback may request
        // another bot and so change the queue.
        SpawnCharacterBotQueueData record = std::move(_spawnCharacterBotQueue.front());
        _spawnCharacterBotQueue.pop_front();
        SpawnCharacterBotFromQueue(record);
    }
    // Checked after the spawn: a bot requested from within the callback keeps the process alive
    // and is served in the next update. Checking before would end the process with that request
    // still waiting.
    if (!_spawnCharacterBotQueue.empty())
        return;
    // Ends the repeated call from within itself and clears the flag, so the next request begins
    // again with the delay.
    if (_spawnCharacterBotProcess != nullptr)
        _spawnCharacterBotProcess->Dispose();
    _spawnCharacterBotProcess.reset();
    _hasActiveSpawnCharacterBotProcess = false;
}

void CharactersController::SpawnCharacterBotFromQueue(const SpawnCharacterBotQueueData &record) {
    engine::Transform *spawnPoint = record.SpawnPoint.Get();
    // The unit is made before the spawn point is checked, which is why the failure branch below
    // may have an object to destroy.
    CharacterView *view = record.CharacterPrefab != nullptr ? InstantiateWithGuid(*record.CharacterPrefab) : nullptr;
    if (view == nullptr || spawnPoint == nullptr) {
        // A spawn point gone with its building: nothing to stand on.
        if (view != nullptr)
            _scenes.Destroy(view->engine::Component::GameObject());
        engine::Log::Error(kOwner, "SpawnCharacterBotFromQueue error : nothing spawned for id = " + record.Id);
        // The callback is told about a failure too, with null, so the requester is not left
        // waiting.
        if (record.CompleteSpawnAction)
            record.CompleteSpawnAction(nullptr);
        return;
    }
    glm::vec3 point;
    CharactersHelper::HasPositionOnNavMesh(&_scenes, spawnPoint->Position(), point);
    view->GetTransform().SetPosition(point);
    // Worker bots take the path without side lists: they are set up and announced but are neither
    // soldiers nor targets in this registry.
    AddCastleBotInLogic(*view);
    // Switched on after the bot has been placed, so the agent starts from its position on the
    // mesh.
    if (engine::NavAgent *agent = view->Agent())
        agent->SetEnabled(true);
    if (engine::Blackboard *blackboard = view->Blackboard()) {
        // Stores the spawn point's own position and direction, not the adjusted point at which the
        // bot was placed.
        blackboard->Set<glm::vec3>("SpawnPointPosition", spawnPoint->Position());
        blackboard->Set<glm::vec3>("SpawnPointDirection", spawnPoint->Forward());
    }
    view->SetCanBattle(false);
    if (record.CompleteSpawnAction)
        record.CompleteSpawnAction(view);
}

// ---- battle activation ----

void CharactersController::ActivatePlayersBattleNonSquadFormation() {
    // Sends the player's free units into battle. Each is linked to the leader's formation when
    // there is one; otherwise its target is the leader's transform, so it follows him directly.
    game::LeaderSquadFormation *formation = LeaderSquadFormation();
    for (const engine::ObjectRef<CharacterView> &ref : CharacterList(_players)) {
        CharacterView *view = ref.Get();
        if (view == nullptr)
            continue;
        engine::Blackboard *blackboard = view->Blackboard();
        view->SetCanBattle(true);
        // The leader may fight from now on and his old target is cleared, but he gets no place in
        // a formation, since he is the one the others follow.
        if (view->IsMainPlayer()) {
            if (blackboard != nullptr)
                blackboard->Set<CharacterView *>("Target", nullptr);
            continue;
        }
        view->SetCanBeAttacked(true);
        // Units still in a squad formation keep it; ActivatePlayersBattleInSquadFormation moves
        // those over.
        if (view->GetSquadFormation() != nullptr)
            continue;
        if (formation != nullptr) {
            formation->SetIndicator(*view);
            formation->LinkCharacter(*view);
            if (blackboard != nullptr)
                blackboard->Set<bool>("HasLeaderSquadFormation", true);
        } else if (blackboard != nullptr) {
            blackboard->Set<engine::Transform *>("SquadTarget", PlayerMainTransform());
        }
    }
}

void CharactersController::ActivatePlayersBattleInSquadFormation(SquadFormation &squadFormation, float squadRadius) {
    // Moves each unit of one squad formation to that formation's attack squad. The leader and the
    // units of other formations are left alone. Without an attack squad an error is logged and no
    // unit changes.
    SquadFormationBase *attackSquad = squadFormation.GetAttackSquadFormation();
    if (attackSquad == nullptr) {
        engine::Log::Error(kOwner, "ActivatePlayersBattleInSquadFormation error : no attack squad for " +
                                       squadFormation.GameObject().Name());
        return;
    }
    bool hasMoved = false;
    // The loop walks a copy, so the side list may change during it.
    for (const engine::ObjectRef<CharacterView> &ref : CharacterList(_players)) {
        CharacterView *view = ref.Get();
        if (view == nullptr || view->IsMainPlayer() || view->GetSquadFormation() != &squadFormation)
            continue;
        view->SetCanBeAttacked(true);
        attackSquad->SetIndicator(*view);
        attackSquad->LinkCharacter(*view);
        if (engine::Blackboard *blackboard = view->Blackboard())
            blackboard->Set<bool>("HasLeaderSquadFormation", true);
        // The old place is given up after the new one has been assigned. With its formation set to
        // null the unit no longer matches the test above, so a second call does not move it again.
        squadFormation.FreeIndicator(*view);
        view->SetSquadFormation(nullptr);
        hasMoved = true;
    }
    // With no unit moved the attack squad keeps its state, including its agent radius.
    if (!hasMoved)
        return;
    // Called once, after the last unit is linked, and not per unit.
    attackSquad->LinkCharacterComplete();
    attackSquad->SetAgentRadius(squadRadius);
}

void CharactersController::ActivateAllEnemies() {
    for (const engine::ObjectRef<CharacterView> &ref : CharacterList(_enemies)) {
        if (CharacterView *view = ref.Get()) {
            // Both marks are needed: the first lets the enemy fight, and without the second
            // OnCharacterDamage would not call its friends to help.
            view->SetCanBattle(true);
            view->SetCanBeAttacked(true);
        }
    }
}

void CharactersController::ReAssignPlayerPosition(SquadFormationBase &squadFormation) {
    for (const engine::ObjectRef<CharacterView> &ref : _players) {
        CharacterView *view = ref.Get();
        if (view == nullptr || view->GetSquadFormation() != &squadFormation)
            continue;
        const engine::Blackboard *blackboard = view->Blackboard();
        engine::NavAgent *agent = view->Agent();
        // Units without a target place or an agent keep the destination they have.
        if (blackboard == nullptr || agent == nullptr || blackboard->IsEmpty("SquadTarget"))
            continue;
        // Sends the agent to where its target is now; a destination is a fixed point and does not
        // follow a target that moves afterwards.
        agent->SetDestination(blackboard->Get<engine::Transform *>("SquadTarget")->Position());
    }
}

// ---- damage relay and friend help ----

void CharactersController::OnCharacterDamage(CharacterView &characterView, const DamageData &damageData) {
    // The cast gives null both for damage without a source, as KillAllEnemies deals it, and for a
    // source that is not a character. In neither case is there an attacker to turn on, so no
    // friend is called.
    auto *attacker = dynamic_cast<CharacterView *>(damageData.Damaging);
    if (attacker == nullptr || !characterView.CanBeAttacked())
        return;
    // A copy: a responder's help may change the side list.
    for (const engine::ObjectRef<CharacterView> &ref : CharacterList(characterView.IsEnemy() ? _enemies : _players)) {
        CharacterView *responder = ref.Get();
        if (responder != nullptr && responder != &characterView)
            FriendAttacked(*responder, characterView, *attacker);
    }
}

// Decides whether one unit comes to the aid of a friend that was hit. The mode and the range are
// read from the responder's blackboard, so units can differ in how helpful they are.
void CharactersController::FriendAttacked(CharacterView &responder, CharacterView &friendView,
                                          CharacterView &attacker) {
    engine::Blackboard *blackboard = responder.Blackboard();
    if (blackboard == nullptr)
        return;
    const EFriendHelpMode mode = blackboard->Get<EFriendHelpMode>("FriendHelpMode");
    const float range = blackboard->Get<float>("FriendHelpDistance");
    const float distance = glm::distance(PositionOf(responder), PositionOf(friendView));
    // A range of zero means no limit. With a range of 8 a friend 8 away is helped and one 10 away
    // is not; with a range of 0 both are.
    const bool isInRange = range == 0.0f || distance <= range;
    bool shouldHelp = false;
    switch (mode) {
    case EFriendHelpMode::Ignore:
        return;
    case EFriendHelpMode::Anyone:
        shouldHelp = isInRange;
        break;
    case EFriendHelpMode::Squad:
        // Two units without a squad do not count as squad mates, hence the null check. The range
        // applies here as well.
        shouldHelp = responder.GetSquad() != nullptr && responder.GetSquad() == friendView.GetSquad() && isInRange;
        break;
    default:
        engine::Log::ErrorF("", "OnCharacterDamage not implement for friendlyMode = {0}", static_cast<int>(mode));
        return;
    }
    if (!shouldHelp)
        return;
    // Written before the event is raised, so whoever handles it can read the attacker from the
    // blackboard.
    blackboard->Set<CharacterView *>("FriendDamaging", &attacker);
    responder.RaiseFriendAttacked(friendView);
}

// ---- deaths ----

void CharactersController::ReturnResources(CharacterView &characterView) {
    const game::CharacterData *data = characterView.CharacterData();
    // A definition without a valid reward drops nothing.
    if (data == nullptr || data->RewardOnDeath() == nullptr || !data->RewardOnDeath()->IsValid())
        return;
    _currencyController.DropLootInGround(data->RewardOnDeath(), PositionOf(characterView), data->ShouldUseStack(),
                                         kMaxInDrop);
}

void CharactersController::OnEnemyDeath(CharacterView &characterView) {
    // The reward falls first, where the enemy stood. The unit must then leave the lists before the
    // squad and battle checks, since both look for remaining entries and would otherwise find the
    // dead unit itself.
    ReturnResources(characterView);
    RemoveFirst(_enemies, characterView);
    RemoveFirst(_enemiesTargetDamages, characterView);
    CheckSquadDefeated(characterView.GetSquad(), true);
    DeactivateView(characterView);
    CheckBattleComplete();
}

void CharactersController::OnPlayerDeath(CharacterView &characterView, bool isDeathSelf) {
    // The leader's death is reported as a lost battle and drops no reward. Another unit drops one
    // only if it was killed, not if it died through DeathSelf.
    if (characterView.IsMainPlayer())
        _signalBus.Fire(SignalBattleComplete{false});
    else if (!isDeathSelf)
        ReturnResources(characterView);
    RemoveFirst(_players, characterView);
    RemoveFirst(_playersTargetDamages, characterView);
    game::LeaderSquadFormation *formation = LeaderSquadFormation();
    DeactivateView(characterView);
    if (formation != nullptr)
        formation->FreeIndicator(characterView);
    // The leader is not a soldier, and units about to be destroyed are not counted. The signal
    // goes out at each player death that leaves no soldier, so it can be fired more than once.
    const bool hasSoldier = std::any_of(_players.begin(), _players.end(), [](const auto &ref) {
        const CharacterView *view = Living(ref);
        return view != nullptr && !view->IsMainPlayer();
    });
    if (!hasSoldier)
        _signalBus.Fire(SignalPlayersSoldiersOver{});
}

void CharactersController::DisableCharacterLogic(CharacterView &characterView) {
    if (engine::NavAgent *agent = characterView.Agent())
        agent->SetEnabled(false);
    // Called from inside the unit's own graph tick (its death): the graph
    // owner ends the run once that tick has unwound.
    if (engine::GraphOwner *graph = characterView.GraphOwner())
        graph->Stop();
}

bool CharactersController::IsSceneCharacter(const CharacterView &characterView) const {
    if (_sceneData == nullptr)
        return false;
    // Compares addresses with the scene's inventory, so units made at run time, a respawned leader
    // included, do not match.
    return std::any_of(_sceneData->Characters.begin(), _sceneData->Characters.end(),
                       [&](const auto &ref) { return ref.Get() == &characterView; });
}

// Takes a dead unit out of play: its logic stops, the saved lists are updated, listeners are told,
// and the object is removed or switched off. The callers have already taken it out of the side
// lists.
void CharactersController::DeactivateView(CharacterView &characterView) {
    DisableCharacterLogic(characterView);
    if (LevelVo *level = CurrentLevel()) {
        // A unit placed in the scene would be there again at the next load, so its guid is
        // recorded as destroyed. A created unit exists in the save as an id, so one entry is
        // erased: with ids a, b, a, the death of an a leaves b, a.
        if (IsSceneCharacter(characterView)) {
            if (!level->SceneCharactersDestroyed)
                level->SceneCharactersDestroyed = NewList<std::string>();
            level->SceneCharactersDestroyed->push_back(characterView.Guid());
        } else if (level->CreatedCharacters) {
            auto &created = *level->CreatedCharacters;
            auto found = std::find(created.begin(), created.end(), characterView.CharacterDataId());
            if (found != created.end())
                created.erase(found);
        }
    }
    // Told before the object is removed or switched off, so listeners still find the unit as it
    // was.
    _onDeathCharacter.OnNext(&characterView);
    engine::SceneObject *object = SceneObjectOf(characterView);
    // Player units are given up for good, while an enemy's object is merely switched off, which is
    // what allows RespawnCharacter to bring it back.
    if (!characterView.IsEnemy())
        _poolController.DestroyCharacter(characterView);
    else if (object != nullptr)
        object->SetActive(false);
}

// ---- end of battle ----

void CharactersController::CheckSquadDefeated(Squad *squad, bool isEnemy) {
    // Reports a squad as defeated when its last listed member is gone. The caller must have
    // removed the dead unit already, and a unit without a squad has nothing to report.
    if (squad == nullptr)
        return;
    const CharacterList &side = isEnemy ? _enemies : _players;
    const bool hasMember = std::any_of(side.begin(), side.end(), [&](const auto &ref) {
        const CharacterView *view = ref.Get();
        return view != nullptr && view->GetSquad() == squad;
    });
    if (hasMember)
        return;
    // A squad that a repair building still serves is not reported, even with no members left.
    for (GameEntity *entity : _buildingsProvider.GetSquadRepairBuildings()) {
        const OcSquadRepair *repair =
            entity != nullptr && entity->hasBuildingSquadRepair() ? entity->buildingSquadRepair().Data.Get() : nullptr;
        if (repair != nullptr && repair->Squad() == squad)
            return;
    }
    _signalBus.Fire(SignalAnalyticsCustomSend{"squad_defeated", EventData{{"squad_name", squad->GameObject().Name()}}});
}

bool CharactersController::IsNothingEnemyLeft() {
    // Entries whose unit no longer exists do not count as enemies. Victory also needs the enemy's
    // target buildings to be gone.
    const bool hasEnemy = std::any_of(_enemies.begin(), _enemies.end(), [](const auto &ref) { return !ref.IsNone(); });
    return !hasEnemy && _targetBuildingProvider.GetEnemyTarget(true).empty();
}

void CharactersController::CheckBattleComplete() {
    if (!IsNothingEnemyLeft()) {
        // Something is left to fight, so a later victory may be reported again.
        _isWinReported = false;
        return;
    }
    // One win per time the condition comes true; the battle flow counts every win.
    if (_isWinReported)
        return;
    // Set before the signal is fired, so a handler that leads back to this check does not report
    // the same win twice.
    _isWinReported = true;
    _signalBus.Fire(SignalBattleComplete{true});
}

// Brings each soldier to a halt before the loop begins: the speed value is zeroed, the agent is
// stopped and the graph is stopped. The leader is left out and stays under control. The graphs
// remain stopped until someone restarts them, as CastleMainDestroyController does before the units
// die.
void CharactersController::StartPlayVictoryAnimationLoopPlayers() {
    for (const engine::ObjectRef<CharacterView> &ref : CharacterList(_players)) {
        CharacterView *view = ref.Get();
        if (view == nullptr || view->IsMainPlayer())
            continue;
        if (engine::Animator *animator = view->Animator())
            animator->SetFloat("CurrentNormalizedSpeed", 0.0f);
        if (engine::NavAgent *agent = view->Agent())
            agent->SetStopped(true);
        if (engine::GraphOwner *graph = view->GraphOwner())
            graph->Stop();
        view->PlayVictoryAnimationLoop();
    }
}

void CharactersController::KillAllEnemies() {
    // Walks a copy, because a unit that dies from the damage is taken off the enemy list during
    // the loop.
    for (const engine::ObjectRef<CharacterView> &ref : CharacterList(_enemies)) {
        // The damage equals the unit's current health, and the missing source means no friend is
        // called to help.
        if (CharacterView *view = ref.Get())
            view->ApplyDamage(DamageData{view->Health.Value(), nullptr});
    }
}

// ---- queries ----

const std::vector<ITargetDamage *> &CharactersController::GetTargetsDamage(bool isEnemy) {
    // The flag names the side that asks: an enemy gets the player's units and the other way round.
    // The result refers to a buffer refilled by the next call for the same side, so callers must
    // not hold on to it.
    std::vector<ITargetDamage *> &buffer = isEnemy ? _targetsDamagePlayersBuffer : _targetsDamageEnemiesBuffer;
    buffer.clear();
    for (const engine::ObjectRef<CharacterView> &ref : isEnemy ? _playersTargetDamages : _enemiesTargetDamages) {
        if (CharacterView *view = ref.Get())
            buffer.push_back(view);
    }
    return buffer;
}

const std::vector<CharacterView *> &CharactersController::GetTargets(bool isEnemy) {
    // Follows the same rules as GetTargetsDamage, with its own buffers and the side lists as the
    // source.
    std::vector<CharacterView *> &buffer = isEnemy ? _targetsPlayersBuffer : _targetsEnemiesBuffer;
    buffer.clear();
    for (const engine::ObjectRef<CharacterView> &ref : isEnemy ? _players : _enemies) {
        if (CharacterView *view = ref.Get())
            buffer.push_back(view);
    }
    return buffer;
}

ICharactersController::CharacterList CharactersController::GetCharactersEnemyInSquad(const Squad *squad) const {
    CharacterList result;
    for (const engine::ObjectRef<CharacterView> &ref : _enemies) {
        // A null squad matches the enemies that belong to none.
        if (const CharacterView *view = ref.Get(); view != nullptr && view->GetSquad() == squad)
            result.push_back(ref);
    }
    return result;
}

// Adds up the leader's stacked items of one currency and skips empty ones. Items of 5, 5 and 2 in
// that currency give 12; without a living leader the result is 0.
int32_t CharactersController::GetStackAmount(const CurrencyData &currency) const {
    const CharacterView *leader = PlayerMain();
    if (leader == nullptr)
        return 0;
    int32_t sum = 0;
    for (const engine::ObjectRef<LootAnimation> &ref : leader->Stack()) {
        const LootAnimation *item = ref.Get();
        const CurrencyAmountPtr amount = item != nullptr ? item->GetCurrencyAmount() : nullptr;
        if (amount != nullptr && amount->Id() == currency.Id())
            sum += amount->Amount();
    }
    return sum;
}

CollectedResource *CharactersController::GetNearestMiningResource(const glm::vec3 &position) {
    return _collectedResourceController.GetNearestMiningResource(position);
}

CollectedResource *CharactersController::GetNearestMiningResourceByAngleRange(const glm::vec3 &position,
                                                                              const glm::vec3 &forward, float range,
                                                                              float angleRange) {
    // The resource controller narrows the candidates by range and angle, and the helper then picks
    // the nearest of them.
    return CharactersHelper::GetNearestTarget<CollectedResource>(
        position,
        _collectedResourceController.GetNearestMiningResourcesByAngleRange(position, forward, range, angleRange), {},
        false);
}

OcBuildingTarget *CharactersController::GetNearestPriorityBuilding(const glm::vec3 &position, bool isEnemy) {
    // Chooses among the provider's priority buildings, while GetNearestBuilding below chooses
    // among all targets it lists for that side.
    return CharactersHelper::GetNearestTarget<OcBuildingTarget>(
        position, _targetBuildingProvider.GetNearestPriorityBuildings(isEnemy), {}, true);
}

OcBuildingTarget *CharactersController::GetNearestBuilding(const glm::vec3 &position, bool isEnemy) {
    return CharactersHelper::GetNearestTarget<OcBuildingTarget>(
        position, _targetBuildingProvider.GetEnemyTarget(isEnemy), {}, true);
}

const std::vector<OcBuildingTarget *> &CharactersController::GetNearestPriorityBuildings(bool isEnemy) {
    return _targetBuildingProvider.GetNearestPriorityBuildings(isEnemy);
}

const std::vector<OcBuildingTarget *> &CharactersController::GetNearestBuildings(const glm::vec3 &, bool isEnemy) {
    // The position is not used: the provider's list is passed on whole and not sorted by distance
    // here.
    return _targetBuildingProvider.GetEnemyTarget(isEnemy);
}

// ---- helpers ----

bool CharactersController::PutOnNavMesh(engine::Transform &transform) {
    // Callers in this class ignore the result, so a unit for which no place on the mesh is found
    // goes on through the set-up.
    return CharactersHelper::SetOnNavMeshPosition(transform);
}

bool CharactersController::IsCharacterPrefabById(const engine::Template &original, const std::string &id) {
    // Reads the definition from the template's own root, so no copy has to be made for the
    // comparison. A template without a character or a definition matches no id.
    const CharacterView *view = original.Root().GetComponent<CharacterView>();
    return view != nullptr && view->CharacterData() != nullptr && view->CharacterData()->Id() == id;
}

} // namespace game
