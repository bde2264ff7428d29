/*
 * Joins one unit's scene object to its behaviour graph, its entity and the level's services.
 * Construct comes first: it stores the services, finds the agent, graph and animators, seeds the
 * blackboard, applies the leader's upgrades, then creates the entity and its weapon. From then on
 * the blackboard holds the working stats. Damage goes to the graph as an event, and the graph
 * answers through operations such as SetHealth and Death. Timers and tweens capture the view, so
 * OnDestroy and the destructor both stop them.
 */
#include "game/characters/CharacterView.h"

#include "game/battle/MapGuid.h"
#include "game/battle/formations/Squad.h"
#include "game/battle/formations/SquadFormationBase.h"
#include "game/buildings/components/OcBuildingTarget.h"
#include "game/buildings/upgrades/CharacterUpgradeData.h"
#include "game/buildings/upgrades/IUpgradeSequenceController.h"
#include "game/buildings/zones/IInputProvider.h"
#include "game/characters/AnimationHelper.h"
#include "game/characters/CharacterData.h"
#include "game/characters/attack/CcWeaponSelector.h"
#include "game/characters/attack/WeaponView.h"
#include "game/config/collectables/CollectedResource.h"
#include "game/config/currencies/ICurrencyController.h"
#include "game/config/tables/GameConfig.h"
#include "game/config/tables/IslandsData.h"
#include "game/core/ecs/ComponentViewObject.h"
#include "game/core/ecs/GameContext.h"
#include "game/core/ecs/GameEntity.h"
#include "game/core/ecs/ObjectComponents.h"
#include "game/core/level/PoolController.h"
#include "game/core/scenes/AnimationHelperStatic.h"
#include "game/core/scenes/ISceneController.h"
#include "game/core/signals/AppSignals.h"
#include "game/core/signals/LevelSignals.h"
#include "game/screens/hud/IUiCharactersIndicatorViewPresenter.h"
#include "game/ui_framework/ILocalizationProvider.h"

#include "engine/anim/Animator.h"
#include "engine/behaviour/GraphOwner.h"
#include "engine/camera/FeedbackPlayer.h"
#include "engine/di/Injectors.h"
#include "engine/di/Scope.h"
#include "engine/kernel/Log.h"
#include "engine/nav/NavAgent.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Random.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Template.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/signals/SignalBus.h"
#include "engine/tween/TweenRunner.h"

#include <glm/geometric.hpp>

#include <cmath>
#include <stdexcept>

namespace game {
namespace {

constexpr const char *kOwner = "CharacterView";
// Compared with a dot product, so it stands for a length of 0.00001.
constexpr float kInputTolerance = 1e-10f; // squared length of a joystick at rest

} // namespace

void CharacterView::RegisterType(engine::TypeRegistry &registry) {
    // Required applies to the field named just before it, which is characterData.
    registry.Type<CharacterView>("CharacterView")
        .Field("isStationary", &CharacterView::isStationary)
        .Field("characterData", &CharacterView::characterData)
        .Required()
        .Field("bulletSpawnPoint", &CharacterView::bulletSpawnPoint)
        .Field("indicatorSpawnPoint", &CharacterView::indicatorSpawnPoint)
        .Field("indicatorRandomOffsetRadius", &CharacterView::indicatorRandomOffsetRadius)
        .Field("stackRoot", &CharacterView::stackRoot)
        .Field("Damage", &CharacterView::Damage)
        .Field("FriendAttacked", &CharacterView::FriendAttacked)
        .Field("DamagingEvent", &CharacterView::DamagingEvent)
        .Field("feedbackAttack", &CharacterView::feedbackAttack)
        .Field("feedbackDamage", &CharacterView::feedbackDamage)
        .Field("feedbackDeath", &CharacterView::feedbackDeath);
    engine::Injectors::Shared().Register<CharacterView>();
}

// The view wraps itself, so its entity side and its component side speak of the same object.
CharacterView::CharacterView() : EntityView(std::make_unique<ComponentViewObject>(*this)) {}

CharacterView::CharacterView(std::unique_ptr<IViewObject> gameObject) : EntityView(std::move(gameObject)) {}

CharacterView::~CharacterView() {
    // A view whose object never ran gets no OnDestroy; nothing of it may run later.
    _invulnerabilityTimer.Cancel();
    _victoryLoop.Cancel();
    _collectMoveUnblock.Cancel();
    _collectCheck.Cancel();
    _collectEnd.Cancel();
    _autoHideTween.Cancel();
    // The sequence runs in the shared TweenRunner and its callbacks capture this view, so it is
    // killed and not merely forgotten.
    if (_collectProcessTween)
        _collectProcessTween->Kill();
}

// ---- creation ----

void CharacterView::Construct(engine::SignalBus &signalBus, GameContext &gameContext, engine::Scope &container,
                              PoolController &poolController, GameConfig &gameConfig, ISceneController &sceneController,
                              IUpgradeSequenceController &upgradeSequenceController, IInputProvider &inputProvider,
                              IUiCharactersIndicatorViewPresenter &uiCharactersIndicatorViewPresenter,
                              ICurrencyController &currencyController, ILocalizationProvider &localizationProvider) {
    _hasInit = true;
    if (!IsDetached()) {
        _targetGo = &engine::Component::GameObject();
        _attackingTransform = &GetTransform();
    }
    _signalBus = &signalBus;
    _gameContext = &gameContext;
    _container = &container;
    _poolController = &poolController;
    _gameConfig = &gameConfig;
    _sceneController = &sceneController;
    _upgradeSequenceController = &upgradeSequenceController;
    _inputProvider = &inputProvider;
    _uiCharactersIndicatorViewPresenter = &uiCharactersIndicatorViewPresenter;
    _currencyController = &currencyController;
    _localizationProvider = &localizationProvider;
    _scheduler = &container.GetScheduler();

    // Health stays at 0 until InitBlackboard sets the full value, and keeps 0 when the unit has no
    // definition.
    Health.SetValue(0.0f);
    if (!IsDetached()) {
        _agent = GetComponent<engine::NavAgent>();
        _graphOwner = GetComponent<engine::GraphOwner>();
        if (!_graphOwner)
            engine::Log::Error(kOwner, "no behaviour graph owner on " + ObjectName() + "; the unit cannot start");
    }
    // Runs after the pool and the signal bus are stored, because the helpers receive both, and
    // before InitBlackboard, which publishes the first animator to the graph.
    CollectAnimators();
    if (!_animationHelpers.empty() && _animationHelpers.front())
        _durationDeathAnimation = _animationHelpers.front()->GetAnimationDurationByContainsValue("death");
    InitBlackboard();
    // Upgrades follow the seeding because they overwrite base stats; in the reverse order
    // InitBlackboard would put the definition's values back over them.
    if (IsMainPlayer())
        InitUpgrades();
    // The entity has to exist before CreateWeapon, which looks up the weapon selector on it and
    // gives up without one.
    CreateEntity(gameContext, container);
    CreateWeapon();
}

void CharacterView::CollectAnimators() {
    _animators.clear();
    _animationHelpers.clear();
    if (IsDetached())
        return;
    for (engine::Animator *animator : GetComponentsInChildren<engine::Animator>(true)) {
        _animators.emplace_back(animator);
        engine::SceneObject &holder = animator->GameObject();
        // A helper already on the animator's object is reused, so one object does not end up with
        // two of them handling the same events.
        AnimationHelper *helper = holder.GetComponent<AnimationHelper>();
        if (helper == nullptr)
            helper = &holder.AddComponent<AnimationHelper>();
        helper->Initialize(animator, _poolController, _signalBus, true);
        // The callback captures this view, so the subscription is kept in _disposable and ends
        // with OnDestroy.
        _disposable.Add(
            helper->OnAttackEventFromAnimation().Subscribe([this](engine::Unit) { AttackEventFromAnimation(); }));
        _disposable.Add(helper->OnDeathEvent().Subscribe([](engine::Unit) {}));
        _animationHelpers.emplace_back(helper);
    }
    if (_animators.empty())
        engine::Log::Error(kOwner, "no animator under " + ObjectName());
}

// Copies the definition's stats into the blackboard, where upgrades can change them for this unit
// alone while the definition stays as it is. Needs the agent and the animators to be found
// already.
void CharacterView::InitBlackboard() {
    // Without a graph only the view's own fields and the agent are set.
    engine::Blackboard *blackboard = Blackboard();
    if (characterData == nullptr) {
        engine::Log::Error(kOwner, "no character definition on " + ObjectName() + "; its blackboard is not seeded");
        return;
    }
    const game::CharacterData &data = *characterData;
    // For an enemy this already includes the island's multiplier: 100 health at a multiplier of
    // 1.5 is seeded as 150, both as current and as maximum health.
    const float maxHealth = GetMaxHealthCharactersValue();
    const bool hasObject = !IsDetached();
    SetVariable("Character", this);
    SetVariable("NavMeshAgent", Agent());
    SetVariable("Animator", Animator());
    SetVariable("IsEnemy", IsEnemy());
    SetVariable("IsStationary", isStationary);
    SetVariable("IsTowerCharacter", IsTowerCharacter());
    SetVariable("AttackSpeed", data.AttackSpeed());
    SetVariable("SpeedMove", data.SpeedMove());
    SetVariable("SpeedRotate", data.SpeedRotate());
    SetVariable("CurrentHealth", maxHealth);
    SetVariable("MaxHealth", maxHealth);
    SetVariable("HealAmount", data.HealAmount());
    SetVariable("TimeToStartHealing", data.TimeToStartHealing());
    SetVariable("DamageCharacters", data.DamageCharacters());
    SetVariable("AttackDistance", data.AttackDistance());
    SetVariable("IdleAgroDistance", data.IdleAgroDistance());
    SetVariable("BattleAgroDistance", data.BattleAgroDistance());
    SetVariable("FriendHelpMode", data.FriendHelpMode());
    SetVariable("FriendHelpDistance", data.FriendHelpDistance());
    SetVariable("MaxDistanceFromBase", data.MaxDistanceFromBase());
    SetVariable("MaxRouteToTarget", data.MaxRouteToTarget());
    SetVariable("KingAgroRadiusMult", data.KingAgroRadiusMult());
    SetVariable("LeaderKeepDistance", data.LeaderKeepDistance());
    SetVariable("CollectDistance", data.CollectDistance());
    SetVariable("DamageObjects", data.DamageObjects());
    SetVariable("MaxStack", static_cast<int>(data.MaxStack()));
    SetVariable("SwitchToAttacker", data.SwitchToAttacker());
    // The position and direction are taken once, here, so they keep describing where the unit
    // stood when it was seeded. A detached view gets the origin, facing along positive Z.
    SetVariable("SpawnPointPosition", hasObject ? GetTransform().Position() : glm::vec3(0.0f));
    SetVariable("SpawnPointDirection", hasObject ? GetTransform().Forward() : glm::vec3(0.0f, 0.0f, 1.0f));
    SetVariable("PriorityTargetAttackMultiplier", data.PriorityTargetAttackMultiplier());
    _maxStack = data.MaxStack();
    // This entry is written only where the graph declares it; the others are written without
    // asking.
    if (blackboard != nullptr && blackboard->Declares("BotDurationSleep"))
        SetVariable("BotDurationSleep", data.BotDurationSleep());
    // The agent keeps parameters of its own, so the movement stats are copied there as well, and
    // ApplySettings follows once all three are in place.
    if (engine::NavAgent *agent = Agent()) {
        agent->params.speed = data.SpeedMove();
        agent->params.angularSpeed = data.NavMeshAngularSpeed();
        agent->params.acceleration = data.NavMeshAcceleration();
        agent->ApplySettings();
    }
    // Comes after MaxHealth is in the blackboard, so a listener to Health that asks for
    // MaxHealth() gets the new maximum and not an old one.
    SetHealth(maxHealth);
}

void CharacterView::InitUpgrades() {
    if (_upgradeSequenceController == nullptr)
        return;
    SavedList<std::shared_ptr<UpgradeSequenceDto>> saved = _upgradeSequenceController->UpgradesCharacter();
    // A saved list is applied entry by entry over the seeded stats. Without one, a new list is
    // filled from the definition's sequences and the seeded stats stand as they are.
    if (saved) {
        SetUpgradeData(saved);
    } else {
        _upgradeSequenceDtoList = NewList<std::shared_ptr<UpgradeSequenceDto>>();
        if (characterData != nullptr)
            _upgradeSequenceController->InitUpgradeSequenceDto(*_upgradeSequenceDtoList,
                                                               characterData->UpgradeSequenceList());
    }
    _disposable.Add(
        _upgradeSequenceController->OnCharacterUpgrade().Subscribe([this](const CharacterUpgradeEventData &event) {
            // The event stream serves every character, so events for other views are passed over.
            // The matching entry is read from the list at this moment, so it must already hold its
            // new state when the event arrives.
            if (event.CharacterView == this)
                ApplyCharacterUpgrade(event.UpgradeSequenceType);
        }));
}

void CharacterView::CreateEntity(GameContext &gameContext, engine::Scope &container) {
    CreateEntityWith(gameContext, container, [this](GameEntity &entity) { entity.AddCharacterView(this); });
}

void CharacterView::CreateWeapon() {
    GameEntity *entity = Entity();
    if (entity == nullptr || !entity->hasCharacterWeaponSelect())
        return;
    CcWeaponSelector *selector = entity->characterWeaponSelect().Data.Get();
    if (selector == nullptr)
        return;
    // The default is chosen before CurrentWeapon is read, so that _lastCurrentWeapon records the
    // weapon the unit really starts with.
    selector->SetDefaultWeapon();
    _lastCurrentWeapon = selector->CurrentWeapon();
    CheckAutoHide(false);
}

void CharacterView::OnDestroy() {
    OnDestroyMono();
    _disposable.Dispose();
    // Handing the shield back needs this unit's transform and the pool, so it is done here and is
    // not repeated in the destructor.
    ReleaseShield();
    _invulnerabilityTimer.Cancel();
    _victoryLoop.Cancel();
    _collectMoveUnblock.Cancel();
    StopCollectCheck();
    _collectEnd.Cancel();
    _autoHideTween.Cancel();
    if (_collectProcessTween) {
        _collectProcessTween->Kill();
        // Cleared after the kill, so the destructor finds nothing left to kill.
        _collectProcessTween.reset();
    }
}

// ---- identity ----

bool CharacterView::IsMainPlayer() const {
    if (IsDetached())
        return standIn.isMainPlayer;
    return engine::Component::GameObject().CompareTag(kTagPlayerLeader);
}

bool CharacterView::IsEnemy() const {
    if (IsDetached())
        return standIn.isEnemy;
    // The layer number is looked up on the first call and kept for all views, so the layer names
    // must be in place before an attached view is first asked.
    static const int kEnemyLayer = engine::Layers::NameToLayer(kLayerEnemy);
    return engine::Component::GameObject().Layer() == kEnemyLayer;
}

const std::string &CharacterView::Guid() const {
    // The method returns a reference, so the empty answer needs storage that outlives the call.
    static const std::string kNone;
    if (!IsDetached())
        return _mapGuid.Guid(engine::Component::GameObject());
    return GameObject() != nullptr ? _mapGuid.Guid(*GameObject()) : kNone;
}

const std::string &CharacterView::CharacterDataId() const {
    // Worked out on the first call and then kept, an empty id included; characterData has to be
    // set before anyone asks.
    if (!_characterDataId)
        _characterDataId = characterData != nullptr ? characterData->Id() : std::string();
    return *_characterDataId;
}

std::string CharacterView::GetCaptionLocalize() const {
    const std::string key = characterData != nullptr ? characterData->GetCaptionTemplateLocalize() : std::string();
    // Without a localisation provider the caller gets the key itself, and an empty string when
    // there is no definition either.
    return _localizationProvider != nullptr ? _localizationProvider->Get(key, {}) : key;
}

std::string CharacterView::ObjectName() const {
    if (GameObject() != nullptr)
        return GameObject()->Name();
    return IsDetached() ? std::string() : Name();
}

// ---- target and attacker ----

engine::SceneObject &CharacterView::TargetGo() const {
    return engine::Component::GameObject();
}

// A unit counts as a tower character while it has a building target. InitBlackboard takes a copy
// of this answer for the graph, so the target has to be set before Construct for that copy to show
// it.
bool CharacterView::IsTowerCharacter() const {
    return _ocBuildingTarget.Get() != nullptr;
}

glm::vec3 CharacterView::GetTargetPoint() const {
    const engine::SceneObject *target = _targetGo.Get();
    if (target == nullptr && !IsDetached())
        target = &engine::Component::GameObject(); // not injected yet
    const glm::vec3 position = target != nullptr ? target->GetTransform().Position() : glm::vec3(0.0f);
    // The aim point is raised above the object's position, by a height of its own for the leader.
    // With no object at all it is that height above the origin.
    return position + glm::vec3(0.0f, IsMainPlayer() ? kLeaderTargetHeight : kTargetHeight, 0.0f);
}

bool CharacterView::ShouldIgnoreRaycastToTarget() const {
    const IAttackSettings *settings = GetAttackSetting();
    return settings != nullptr && settings->ShouldIgnoreRaycastToTarget();
}

float CharacterView::AttackSpeed() const {
    const engine::Blackboard *blackboard = Blackboard();
    return blackboard != nullptr ? blackboard->Get<float>("AttackSpeed") : 0.0f;
}

// ---- blackboard ----

engine::GraphOwner *CharacterView::GraphOwner() const {
    return _graphOwner.Get();
}

engine::Blackboard *CharacterView::Blackboard() const {
    if (engine::GraphOwner *owner = _graphOwner.Get())
        return &owner->GetBlackboard();
    return standIn.blackboard;
}

// The stored type is the type of the argument, so callers cast where the entry needs a certain
// type, as with MaxStack. Returns false when there is no blackboard or the blackboard turns the
// value down.
template <class T> bool CharacterView::SetVariable(const char *name, const T &value) {
    engine::Blackboard *blackboard = Blackboard();
    return blackboard != nullptr && blackboard->Set<T>(name, value);
}

engine::Transform *CharacterView::UnitTransform() const {
    return IsDetached() ? standIn.transform : &engine::Component::GameObject().GetTransform();
}

engine::NavAgent *CharacterView::Agent() const {
    return _agent.Get();
}

engine::Animator *CharacterView::Animator() const {
    return _animators.empty() ? nullptr : _animators.front().Get();
}

WeaponView *CharacterView::LastCurrentWeapon() const {
    return _lastCurrentWeapon.Get();
}

// Event names come from the view's registered fields, and an empty one means that this unit sends
// no such event.
void CharacterView::SendGraphEvent(const std::string &name, float value) {
    if (engine::GraphOwner *owner = _graphOwner.Get(); owner != nullptr && !name.empty())
        owner->SendEvent(name, value);
}

void CharacterView::SendGraphEvent(const std::string &name, CharacterView *value) {
    if (engine::GraphOwner *owner = _graphOwner.Get(); owner != nullptr && !name.empty())
        owner->SendEvent(name, value);
}

void CharacterView::RaiseFriendAttacked(CharacterView &friendView) {
    SendGraphEvent(FriendAttacked, &friendView);
}

// ---- enemy multipliers ----

float CharacterView::GetMaxHealthCharactersValue() const {
    const float maxHealth = characterData != nullptr ? characterData->MaxHealth() : 0.0f;
    if (!IsEnemy() || _gameConfig == nullptr || _sceneController == nullptr)
        return maxHealth;
    const IslandsData *islands = _gameConfig->GetIslandsTableData();
    return islands != nullptr ? maxHealth * islands->GetEnemyHpMultiplier(_sceneController->CurrentLevelIndex())
                              : maxHealth;
}

float CharacterView::GetDamageCharactersValue() const {
    const engine::Blackboard *blackboard = Blackboard();
    // The blackboard holds the damage without the island multiplier, which is applied on each
    // call: 8 at a multiplier of 1.5 gives 12 every time. Health differs, as its multiplied value
    // is what gets stored. Writing this result back to "DamageCharacters" would therefore multiply
    // it twice.
    const float damage = blackboard != nullptr ? blackboard->Get<float>("DamageCharacters") : 0.0f;
    if (!IsEnemy() || _gameConfig == nullptr || _sceneController == nullptr)
        return damage;
    const IslandsData *islands = _gameConfig->GetIslandsTableData();
    return islands != nullptr ? damage * islands->GetEnemyAttackMultiplier(_sceneController->CurrentLevelIndex())
                              : damage;
}

// ---- stats and upgrades ----

void CharacterView::SetDamageObjects(float value) {
    SetVariable("DamageObjects", value);
}

void CharacterView::UpgradeDamage(int level) {
    const CharacterUpgradeData *upgrades = characterData != nullptr ? characterData->UpgradeData() : nullptr;
    const CharacterUpgradeParameters *step = upgrades != nullptr ? upgrades->GetForLevels(level) : nullptr;
    engine::Blackboard *blackboard = Blackboard();
    if (step == nullptr || blackboard == nullptr)
        return;
    // Multiplies the current value and not the definition's, so steps build on each other: 8 with
    // a modifier of 1.5 becomes 12, and a second such call makes it 18. A level without a step
    // changes nothing.
    SetVariable("DamageCharacters", blackboard->Get<float>("DamageCharacters") * step->damageModifier);
}

// Writes the controller's value in place of the current stat and does not add to it, so applying
// the same entry twice gives the same result, unlike UpgradeDamage.
void CharacterView::ApplyUpgradeSequenceDto(const UpgradeSequenceDto &entry) {
    const float value = _upgradeSequenceController != nullptr && characterData != nullptr
                            ? _upgradeSequenceController->GetCurrentApplyValue(entry, *characterData)
                            : 0.0f;
    switch (entry.Type) {
    case EUpgradeSequenceType::Damage:
        SetVariable("DamageCharacters", value);
        return;
    case EUpgradeSequenceType::ObjectsDamage:
        SetVariable("DamageObjects", value);
        return;
    case EUpgradeSequenceType::Health:
        // A health upgrade also heals: a unit at 40 of 100 that is raised to 120 goes to 120 of
        // 120. MaxHealth is written first because the SetHealth call below reads it back from the
        // blackboard.
        SetVariable("MaxHealth", value);
        SetVariable("CurrentHealth", value);
        SetHealth(MaxHealth());
        return;
    case EUpgradeSequenceType::Speed:
        SetVariable("SpeedMove", value);
        return;
    case EUpgradeSequenceType::MaxStack:
        // The fraction is dropped, so 7.9 gives a stack of 7. The blackboard entry is set from the
        // truncated number, which keeps it equal to _maxStack.
        _maxStack = static_cast<int32_t>(value);
        SetVariable("MaxStack", static_cast<int>(_maxStack));
        return;
    }
    throw std::out_of_range("Type");
}

void CharacterView::ApplyCharacterUpgrade(EUpgradeSequenceType type) {
    if (!_upgradeSequenceDtoList)
        return;
    for (const std::shared_ptr<UpgradeSequenceDto> &entry : *_upgradeSequenceDtoList) {
        // Only the first entry of the upgraded type is applied. Going through the whole list would
        // also run the health entry and refill the unit's health on, say, a speed upgrade.
        if (entry && entry->Type == type) {
            ApplyUpgradeSequenceDto(*entry);
            return;
        }
    }
}

void CharacterView::SetUpgradeData(const SavedList<std::shared_ptr<UpgradeSequenceDto>> &list) {
    _upgradeSequenceDtoList = list;
    // An empty handle drops the old list but leaves the stats already in the blackboard as they
    // are.
    if (!list)
        return;
    for (const std::shared_ptr<UpgradeSequenceDto> &entry : *list) {
        if (entry)
            ApplyUpgradeSequenceDto(*entry);
    }
}

int32_t CharacterView::GetUpgradeLevelByType(EUpgradeSequenceType type) const {
    if (!_upgradeSequenceDtoList)
        return 0;
    for (const std::shared_ptr<UpgradeSequenceDto> &entry : *_upgradeSequenceDtoList) {
        if (entry && entry->Type == type)
            return entry->Level;
    }
    // A type that is not in the list reads as level 0, the same as having no list at all.
    return 0;
}

// ---- health and death ----

float CharacterView::MaxHealth() const {
    const engine::Blackboard *blackboard = Blackboard();
    return blackboard != nullptr ? blackboard->Get<float>("MaxHealth") : 0.0f;
}

bool CharacterView::IsDeath() const {
    const engine::Blackboard *blackboard = Blackboard();
    // Without a blackboard the unit counts as alive.
    return blackboard != nullptr && blackboard->Get<bool>("IsDeath");
}

// Health lives twice: in the Health property for listeners and in the graph's "CurrentHealth".
// Normally the graph's value is passed on to the property. During invulnerability it goes the
// other way: with Health at 60 and the graph already down to 45, the entry is put back to 60.
void CharacterView::SetHealth(float value) {
    if (!_isInInvulnerabilityDamageState) {
        Health.SetValue(value);
        return;
    }
    // The graph lowered its copy; invulnerable, the unit keeps its health.
    SetVariable("CurrentHealth", Health.Value());
}

void CharacterView::RestoreHp() {
    const float maxHealth = MaxHealth();
    SetHealth(maxHealth);
    SetVariable("CurrentHealth", maxHealth);
    // The effect hangs on the unit's transform, which a detached view does not have.
    if (characterData != nullptr && characterData->RestoreHpVfx() != nullptr && _poolController != nullptr &&
        !IsDetached())
        _poolController->Spawn(characterData->RestoreHpVfx(), &GetTransform(), kRestoreHpVfxLifeTime);
}

void CharacterView::SetInvulnerabilityDamage() {
    // A repeated call starts over: the previous shield goes back first, so two effects do not
    // overlap.
    ReleaseShield();
    const engine::Template *shield = characterData != nullptr ? characterData->ShieldVfx() : nullptr;
    AnimationHelper *helper = _animationHelpers.empty() ? nullptr : _animationHelpers.front().Get();
    // The word "false" keeps the effect parented under its anchor. ReleaseShield relies on that,
    // because it returns only an effect that is still below this unit.
    if (shield != nullptr && helper != nullptr)
        _shieldEffect = helper->VfxCreate(AnimationVfxDto{shield, "ShieldSpawnRoot, false"});
    _isInInvulnerabilityDamageState = true;
    // Without this, the timer of an earlier call would end the new invulnerability too soon.
    _invulnerabilityTimer.Cancel();
    const float duration = _gameConfig != nullptr ? _gameConfig->InvulnerabilityDamageTime() : 0.0f;
    if (_scheduler != nullptr)
        _invulnerabilityTimer =
            _scheduler->Delay(duration, engine::TimeKind::Unscaled, [this] { EndInvulnerability(); });
}

void CharacterView::EndInvulnerability() {
    ReleaseShield();
    _isInInvulnerabilityDamageState = false;
}

void CharacterView::ReleaseShield() {
    engine::SceneObject *shield = _shieldEffect.Get();
    // Forgotten before the checks below, so the reference is gone on every way out and the same
    // shield cannot be released twice.
    _shieldEffect.Reset();
    if (shield == nullptr || IsDetached() || _poolController == nullptr)
        return;
    // Effects go back to their pool after a lifetime of their own; a copy the
    // pool has taken back may already follow another unit, and stays.
    const bool isServingThisUnit =
        shield->ActiveInHierarchy() && shield->GetTransform().IsChildOf(GetTransform()) && !shield->IsDestroyPending();
    if (isServingThisUnit)
        _poolController->ReleaseGameObject(*shield);
}

// Does not lower Health itself: the amount goes to the graph as an event, and the graph writes the
// outcome through SetHealth. After that the attacker is recorded, listeners are told, and the
// sound and feedback signals go out.
void CharacterView::ApplyDamage(const DamageData &data) {
    SendGraphEvent(Damage, data.Damage);
    // The cast fails for a null source and for one that is not a character. The attacker recorded
    // earlier then stays, and no attacker event is sent.
    if (auto *attacker = dynamic_cast<CharacterView *>(data.Damaging)) {
        _damaging = attacker;
        SetVariable("Damaging", attacker);
        SendGraphEvent(DamagingEvent, attacker);
    }
    _onDamage.OnNext(data);
    if (_signalBus == nullptr)
        return;
    _signalBus->Fire(SignalPlaySoundFx{characterData != nullptr ? characterData->SoundDamageUnit() : nullptr});
    _signalBus->Fire(SignalPlayFeedback{feedbackDamage.Get()});
}

// Takes the ordinary damage path with the full maximum as the amount, which covers any health up
// to that maximum, and names no attacker. The flag lets Death report the cause in its signal.
void CharacterView::DeathSelf() {
    ApplyDamage(DamageData{MaxHealth(), nullptr});
    _isDeathSelf = true;
}

void CharacterView::Death() {
    if (IsMainPlayer()) {
        if (_uiCharactersIndicatorViewPresenter != nullptr)
            _uiCharactersIndicatorViewPresenter->HideMaxStackIndicator();
        if (_signalBus != nullptr)
            _signalBus->Fire(SignalPlayFeedback{feedbackDeath.Get()});
    }
    const engine::Template *deathVfx = characterData != nullptr ? characterData->DeathVfx() : nullptr;
    AnimationHelper *helper = _animationHelpers.empty() ? nullptr : _animationHelpers.front().Get();
    // The word "true" detaches the effect, so it stays where the unit fell instead of moving with
    // it. The anchor name is also the one on which the helper raises its death event.
    if (deathVfx != nullptr && helper != nullptr)
        helper->VfxCreate(AnimationVfxDto{deathVfx, "VfxPointDeath, true"});
    if (_signalBus != nullptr) {
        // The death is announced before the save is requested. Both signals go out for every unit,
        // whereas the indicator and the feedback above concern the leader alone.
        _signalBus->Fire(SignalCharacterDeath{this, _isDeathSelf});
        _signalBus->Fire(SignalSaveGame{});
    }
    // The flag covers one death only; left set, it would mark a later death of the same view as
    // self-inflicted.
    _isDeathSelf = false;
}

// ---- movement ----

void CharacterView::SetDestination(glm::vec3 point) {
    if (_lastDestination) {
        const glm::vec3 offset = *_lastDestination - point;
        // kDestinationTolerance is compared with a squared distance. A point this close to the
        // last one sent is dropped, so a graph may call each tick without starting a new path each
        // time.
        if (glm::dot(offset, offset) < kDestinationTolerance)
            return;
    }
    engine::NavAgent *agent = Agent();
    const glm::vec3 from = IsDetached() ? glm::vec3(0.0f) : GetTransform().Position();
    const float stoppingDistance = agent != nullptr ? agent->params.stoppingDistance : 0.0f;
    // With a stopping distance of 2, a point 5 away is sent and remembered, while one 1.5 away is
    // not sent. Forgetting the last destination in that second case lets the same far point be
    // sent again later.
    if (glm::distance(from, point) > stoppingDistance) {
        _lastDestination = point;
        SendDestination(point);
    } else {
        _lastDestination.reset();
    }
}

void CharacterView::SendDestination(glm::vec3 point) {
    if (engine::NavAgent *agent = Agent())
        agent->SetDestination(point);
}

void CharacterView::SetStoppingDistance(float value) {
    if (engine::NavAgent *agent = Agent())
        agent->SetStoppingDistance(value);
}

// ---- presentation ----

float CharacterView::FirstAnimatorClipLength(const std::string &namePart) const {
    return AnimationHelperStatic::GetAnimationDuration(Animator(), namePart);
}

void CharacterView::SetFirstAnimatorTrigger(const std::string &trigger, bool onlyWhenPresent) {
    engine::Animator *animator = Animator();
    if (animator == nullptr || trigger.empty())
        return;
    // Used for trigger names that come from a resource's settings, since this unit's animator need
    // not have a parameter for each of them.
    if (onlyWhenPresent && !AnimationHelperStatic::HasParameter(animator, trigger))
        return;
    animator->SetTrigger(trigger);
}

void CharacterView::HighlightOn() {
    _isHighlight = true;
    SetFirstAnimatorTrigger("unitHighlightOn", false);
}

void CharacterView::HighlightOff() {
    _isHighlight = false;
    SetFirstAnimatorTrigger("unitHighlightOff", false);
}

void CharacterView::PlayVictoryAnimationLoop() {
    SetFirstAnimatorTrigger("victory", false);
    if (_scheduler == nullptr)
        return;
    // The pause is drawn anew each round, so units that start together drift apart. Without a
    // victory clip its length counts as 0 and the random part alone keeps the rounds apart.
    const float pause = FirstAnimatorClipLength("victory") + engine::Random::Range(kVictoryPauseMin, kVictoryPauseMax);
    // Calling the method while a loop is running replaces that loop, so there is one pending round
    // at a time. The loop has no end of its own and goes on until its handle is cancelled.
    _victoryLoop.Cancel();
    _victoryLoop = _scheduler->Delay(pause, engine::TimeKind::Unscaled, [this] { PlayVictoryAnimationLoop(); });
}

glm::vec3 CharacterView::GetIndicatorSpawnPoint() const {
    glm::vec3 position(0.0f);
    if (const engine::Transform *anchor = indicatorSpawnPoint.Get())
        position = anchor->Position();
    else if (!IsDetached())
        position = GetTransform().Position();
    // The offset lies in the ground plane and is drawn on each call, so successive indicators
    // spread out. A radius of 0 puts them exactly on the anchor.
    const glm::vec2 offset = engine::Random::InsideUnitCircle() * indicatorRandomOffsetRadius;
    return position + glm::vec3(offset.x, 0.0f, offset.y);
}

// ---- ads ----

void CharacterView::ShowAd() {
    if (_signalBus != nullptr)
        _signalBus->Fire(SignalShowInterstitial{"ad_interstitial_resource_converted"});
}

void CharacterView::ShowAdStartRestoreHp() {
    if (_signalBus != nullptr)
        _signalBus->Fire(SignalShowInterstitial{"ad_interstitial_heal_after_combat"});
}

// ---- battle state ----

void CharacterView::SetCanBattle(bool value) {
    _canBattle = value;
    SetVariable("CanBattle", value);
}

void CharacterView::SetSquadFormation(SquadFormationBase *value) {
    _squadFormation = value;
}

SquadFormationBase *CharacterView::GetSquadFormation() const {
    return _squadFormation.Get();
}

void CharacterView::SetSquad(game::Squad *value) {
    _squad = value;
}

game::Squad *CharacterView::GetSquad() const {
    return _squad.Get();
}

void CharacterView::SetOcBuildingTarget(game::OcBuildingTarget *value) {
    _ocBuildingTarget = value;
}

game::OcBuildingTarget *CharacterView::OcBuildingTarget() const {
    return _ocBuildingTarget.Get();
}

// ---- attack start and hold-to-collect ----

void CharacterView::TryCollectResources(CollectedResource &resource, bool isRepeat) {
    // A resource without a process is attacked in the plain way. With one, a round plays the start
    // clip, runs the progress, deals damage once, and then either repeats or completes.
    InteractiveObjectExtendProcess *process = resource.GetInteractiveObjectExtendProcess();
    if (process == nullptr) {
        AttackResource(resource);
        return;
    }
    // The leader is held still only at the start of the first round. Blocking each repeat would
    // keep taking the joystick away, and moving it is how a player breaks off the collecting.
    if (!isRepeat && IsMainPlayer() && _inputProvider != nullptr && _scheduler != nullptr) {
        _inputProvider->SetMoveBlocked(true);
        // An unblock left from an earlier collect would otherwise cut this block short.
        _collectMoveUnblock.Cancel();
        _collectMoveUnblock = _scheduler->Delay(kCollectMoveBlockTime, engine::TimeKind::Unscaled, [this] {
            if (_inputProvider != nullptr)
                _inputProvider->SetMoveBlocked(false);
        });
    }
    const float startDelay = FirstAnimatorClipLength(process->StartCharacterAnimationClip());
    SetFirstAnimatorTrigger(process->StartCharacterTrigger(), true);

    // The resource may be destroyed while the round runs, so the callbacks hold this reference and
    // test it instead of keeping a plain one.
    engine::ObjectRef<CollectedResource> target(resource);
    StopCollectCheck();
    if (_scheduler != nullptr) {
        _collectCheck = _scheduler->EveryUpdate([this, target] {
            CollectedResource *held = target.Get();
            if (held == nullptr)
                return;
            const bool isLeaderMoving =
                IsMainPlayer() && _inputProvider != nullptr &&
                glm::dot(_inputProvider->InputVector(), _inputProvider->InputVector()) >= kInputTolerance;
            const GameEntity *entity = Entity();
            // Fullness matters only to a unit whose entity has the harvest component; for others
            // this stays false whatever CanStack says.
            const bool isHarvesterFull = entity != nullptr && entity->hasCharacterResourceHarvest() && !CanStack();
            // Ends the round early. CollectResourcesComplete cancels this per-update check from
            // inside its own callback.
            if (isLeaderMoving || isHarvesterFull)
                CollectResourcesComplete(*held);
        });
    }
    // A previous sequence still has its callbacks pending and would deal its damage on top of this
    // one's.
    if (_collectProcessTween)
        _collectProcessTween->Kill();
    engine::TweenRunner &runner = engine::TweenRunner::Main();
    engine::Sequence sequence = runner.NewSequence();
    // The start clip's length passes before the idle trigger and StartProcess. A missing clip has
    // length 0, so the process begins at once.
    sequence.AppendInterval(startDelay);
    sequence.AppendCallback([this, target] {
        InteractiveObjectExtendProcess *held = target ? target->GetInteractiveObjectExtendProcess() : nullptr;
        if (held == nullptr)
            return;
        SetFirstAnimatorTrigger(held->IdleCharacterTrigger(), true);
        held->StartProcess();
    });
    // Progress rises evenly thanks to the linear ease set below: in a process of 2 seconds it
    // stands at 0.25 after half a second.
    sequence.Append(runner.Float(0.0f, 1.0f, process->ProcessDuration(), [target](float value) {
        if (InteractiveObjectExtendProcess *held = target ? target->GetInteractiveObjectExtendProcess() : nullptr)
            held->SetProgress(value);
    }));
    sequence.SetEase(engine::Ease::Linear).SetIgnoreTimeScale(true).OnComplete([this, target] {
        CollectedResource *held = target.Get();
        // The check ends before the damage is dealt, so it cannot complete the same collect a
        // second time.
        StopCollectCheck();
        if (held == nullptr) {
            _collectProcessTween.reset();
            return;
        }
        const engine::Blackboard *blackboard = Blackboard();
        const float damage = blackboard != nullptr ? blackboard->Get<float>("DamageObjects") : 0.0f;
        held->ApplyDamage(damage, this);
        if (InteractiveObjectExtendProcess *process = held->GetInteractiveObjectExtendProcess())
            process->EndProcess();
        // A resource with 12 health that loses 5 a round needs three rounds. The repeat passes
        // true, which skips the move block.
        if (held->CurrentHealth() > 0.0f) {
            _collectProcessTween.reset(); // this one has finished; the repeat holds its own
            TryCollectResources(*held, true);
        } else {
            CollectResourcesComplete(*held);
        }
    });
    // Kept so that a new collect, an interruption or the view's end can stop the sequence.
    _collectProcessTween = sequence;
}

void CharacterView::StopCollectCheck() {
    _collectCheck.Cancel();
}

void CharacterView::CollectResourcesComplete(CollectedResource &resource) {
    InteractiveObjectExtendProcess *process = resource.GetInteractiveObjectExtendProcess();
    // Reached both from an interruption and from a finished round. In the second case OnComplete
    // has already ended the process, so EndProcess has to bear a second call.
    if (process != nullptr)
        process->EndProcess();
    StopCollectCheck();
    // Pausing stops the sequence's remaining callbacks at once, so an interrupted round deals no
    // damage; the kill follows when the end clip is over.
    if (_collectProcessTween)
        _collectProcessTween->Pause();
    const std::string endClip = process != nullptr ? process->EndCharacterAnimationClip() : std::string();
    if (process != nullptr)
        SetFirstAnimatorTrigger(process->EndCharacterTrigger(), true);
    if (_scheduler == nullptr)
        return;
    // A completion that arrives while an earlier one is waiting replaces it, so the closing steps
    // run once, timed by the latest end clip.
    _collectEnd.Cancel();
    _collectEnd = _scheduler->Delay(FirstAnimatorClipLength(endClip), engine::TimeKind::Unscaled, [this] {
        CheckAutoHide(true);
        if (_collectProcessTween)
            _collectProcessTween->Kill();
        _collectProcessTween.reset();
    });
}

} // namespace game
