#pragma once
// The scene component of one unit: the leader, squad soldiers, enemies,
// tower guards and worker bots. It links the unit's object with an entity,
// holds the unit's definition, and keeps every changeable stat in the
// blackboard of the unit's behaviour graph, which decides what the unit does
// and calls the operations below. It owns the displayed health, takes hits,
// dies, relays animation events, and runs the hold-to-collect process.

#include "game/battle/MapGuidLookup.h"
#include "game/characters/HitData.h"
#include "game/characters/attack/IAttackSettings.h"
#include "game/characters/attack/IAttacking.h"
#include "game/characters/attack/ITargetDamage.h"
#include "game/config/currencies/CurrencyAmount.h"
#include "game/core/ecs/EntityView.h"
#include "game/core/save/SavedCollections.h"
#include "game/core/save/SavedRecords.h"
#include "game/core/scenes/ISceneSide.h"

#include "engine/kernel/Scheduler.h"
#include "engine/reactive/CompositeDisposable.h"
#include "engine/reactive/Observable.h"
#include "engine/reactive/ReactiveProperty.h"
#include "engine/reactive/Subject.h"
#include "engine/scene/Component.h"
#include "engine/scene/ObjectRef.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tween.h"

#include <glm/vec3.hpp>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class Animator;
class Blackboard;
class FeedbackPlayer;
class GraphOwner;
class NavAgent;
class SceneObject;
class SignalBus;
class TypeRegistry;
} // namespace engine

namespace game {

class AnimationHelper;
class CharacterData;
class CollectedResource;
class GameConfig;
class GameContext;
class InteractiveObjectExtendProcess;
enum class EWeaponType;
class ICurrencyController;
class IInputProvider;
class ILocalizationProvider;
class ISceneController;
class IUiCharactersIndicatorViewPresenter;
class IUpgradeSequenceController;
class LootAnimation;
class OcBuildingTarget;
class PoolController;
class Squad;
class SquadFormationBase;
class StockZone;
class TriggerZone;
class WeaponView;

class CharacterView : public engine::Component,
                      public EntityView,
                      public ITargetDamage,
                      public IAttacking,
                      public ISceneSide<CharacterView> {
public:
    static constexpr const char *AttackDefaultAnimationName = "Stickman Attack Fast";
    static constexpr const char *kTagPlayerLeader = "PlayerLeader";
    static constexpr const char *kLayerEnemy = "Enemy";
    static constexpr const char *kAttackTarget = "Target";
    static constexpr const char *kAttackTargetBuilding = "TargetBuilding";
    static constexpr const char *kAttackTargetResource = "ResourceObject";
    static constexpr float kDestinationTolerance = 1e-10f; // squared distance of a repeated request
    static constexpr float kLeaderTargetHeight = 1.5f;
    static constexpr float kTargetHeight = 1.0f;
    static constexpr float kRestoreHpVfxLifeTime = 3.0f;
    static constexpr float kCollectMoveBlockTime = 0.2f; // unscaled seconds
    static constexpr float kVictoryPauseMin = 0.2f;
    static constexpr float kVictoryPauseMax = 0.5f;

    static void RegisterType(engine::TypeRegistry &registry);

    // A view on its own scene object (content makes these).
    CharacterView();
    // A view over a stand-in object (tests, tools).
    explicit CharacterView(std::unique_ptr<IViewObject> gameObject);
    ~CharacterView() override;

    using EntityView::GameObject;
    CharacterView *SceneSideOf() const override { return const_cast<CharacterView *>(this); }

    // Injection, once when the registry brings the unit into play.
    void Construct(engine::SignalBus &signalBus, GameContext &gameContext, engine::Scope &container,
                   PoolController &poolController, GameConfig &gameConfig, ISceneController &sceneController,
                   IUpgradeSequenceController &upgradeSequenceController, IInputProvider &inputProvider,
                   IUiCharactersIndicatorViewPresenter &uiCharactersIndicatorViewPresenter,
                   ICurrencyController &currencyController, ILocalizationProvider &localizationProvider);
    // Steps of Construct.
    void InitBlackboard();
    // A new entity with the CharacterView record, Link, then each object component.
    void CreateEntity(GameContext &gameContext, engine::Scope &container);

    // Identity.
    bool IsMainPlayer() const;
    bool IsEnemy() const override;
    // The guid of the object's MapGuid, read once; "" (logged on every ask) without one.
    const std::string &Guid() const;
    const std::string &CharacterDataId() const;
    std::string GetCaptionLocalize() const;
    const game::CharacterData *CharacterData() const { return characterData; }

    // ITargetDamage
    engine::SceneObject &TargetGo() const override;
    bool IsTowerCharacter() const override;
    glm::vec3 GetTargetPoint() const override;
    float AttackDistanceOffset() const override { return 0.5f; }
    void ApplyDamage(const DamageData &data) override;

    // IAttacking
    engine::Transform *AttackingTransform() const override { return _attackingTransform.Get(); }
    bool ShouldIgnoreRaycastToTarget() const override;
    engine::Transform *BulletSpawnPoint() const override { return bulletSpawnPoint.Get(); }
    float AttackSpeed() const override;

    // Health and damage.
    float MaxHealth() const;
    bool IsDeath() const;
    void SetHealth(float value);
    void DeathSelf();
    void Death();
    void RestoreHp();
    void SetInvulnerabilityDamage();
    bool IsInInvulnerabilityDamageState() const { return _isInInvulnerabilityDamageState; }
    engine::Observable<DamageData> OnDamage() const { return _onDamage.AsObservable(); }
    engine::Observable<CurrencyAmountPtr> OnStack() const { return _onStack.AsObservable(); }

    // Stats.
    void SetDamageObjects(float value);
    void UpgradeDamage(int level);
    void ApplyUpgradeSequenceDto(const UpgradeSequenceDto &entry);
    void ApplyCharacterUpgrade(EUpgradeSequenceType type);
    void SetUpgradeData(const SavedList<std::shared_ptr<UpgradeSequenceDto>> &list);
    int32_t GetUpgradeLevelByType(EUpgradeSequenceType type) const;
    const SavedList<std::shared_ptr<UpgradeSequenceDto>> &UpgradeSequenceDtoList() const {
        return _upgradeSequenceDtoList;
    }
    float GetMaxHealthCharactersValue() const;
    float GetDamageCharactersValue() const;

    // Movement.
    void SetDestination(glm::vec3 point);
    void SetStoppingDistance(float value);

    // Presentation.
    void HighlightOn();
    void HighlightOff();
    bool IsHighlight() const { return _isHighlight; }
    void PlayVictoryAnimationLoop();
    virtual glm::vec3 GetIndicatorSpawnPoint() const;

    // ---- The attack cycle ----
    // The graph's attack request on the blackboard's targets.
    void SetAnimationTrigger(const std::string &trigger);
    // The weapon for the last targets; `process` is the hold-to-collect
    // process of a chosen resource, else none.
    EWeaponType GetWeaponTarget(InteractiveObjectExtendProcess *&process) const;
    // The trigger on every active animator that has it (and on the weapon's),
    // with the attack clip fitted to "AttackSpeed".
    void ApplyAnimationTrigger(const std::string &trigger, const std::string &clipName);
    // The attack clip's hit moment.
    virtual void AttackEventFromAnimation();
    // The attack decision on the last targets; `process` set when the
    // attack is a hold-to-collect.
    void TryAttack(InteractiveObjectExtendProcess *process);
    void AttackBuilding(game::OcBuildingTarget &building);
    void AttackCharacter(CharacterView &enemy);
    virtual void AttackResource(CollectedResource &resource);
    // Hides the weapon at once, or after the selector's delay in game time.
    virtual void CheckAutoHide(bool useDuration);
    // The settings of the weapon in hand, else the unit's own copy of its
    // definition's; none without either.
    IAttackSettings *GetAttackSetting() const;
    // The selector's weapon model in hand, when the unit has a selector.
    WeaponView *GetCurrentWeaponModelData() const;
    // The unit's own deep copy of its definition's attack settings, made and
    // injected anew: units of one kind never share a pending start, hit list
    // or bullet-hit stream. The registry calls it when it injects the unit.
    void InjectAttackSettings(engine::Scope &container);
    // The damage of one hit on a unit or building: "DamageCharacters", times
    // the level's enemy attack multiplier for an enemy.
    float GetDamageValue() const;
    bool HasPendingAutoHide() const { return _autoHideTween.IsActive(); }

    // ---- Hold-to-collect ----
    void TryCollectResources(CollectedResource &resource, bool isRepeat);
    void CollectResourcesComplete(CollectedResource &resource);
    bool HasCollectProcess() const { return _collectProcessTween.has_value(); }

    // Ads.
    void ShowAd();
    void ShowAdStartRestoreHp();

    // Setters and state.
    void SetSquadFormation(SquadFormationBase *value);
    SquadFormationBase *GetSquadFormation() const;
    void SetSquad(game::Squad *value);
    game::Squad *GetSquad() const;
    void SetOcBuildingTarget(game::OcBuildingTarget *value);
    game::OcBuildingTarget *OcBuildingTarget() const;
    void SetCanBeAttacked(bool value) { _canBeAttacked = value; }
    bool CanBeAttacked() const { return IsTowerCharacter() || _canBeAttacked; }
    void SetHasDropTriggerZoneActive(bool value) { HasDropTriggerZoneActive = value; }
    // The field and the blackboard bool "CanBattle".
    void SetCanBattle(bool value);
    bool CanBattle() const { return _canBattle; }
    int32_t MaxStack() const { return _maxStack; }
    bool HasInit() const { return _hasInit; }
    engine::NavAgent *Agent() const;
    // The unit's own transform: its object's, else the stand-in's; none when detached.
    engine::Transform *UnitTransform() const;
    engine::GraphOwner *GraphOwner() const;
    // The graph owner's blackboard; the stand-in's for a view without an object.
    engine::Blackboard *Blackboard() const;
    engine::Animator *Animator() const;
    float DurationDeathAnimation() const { return _durationDeathAnimation; }
    CharacterView *Damaging() const { return _damaging.Get(); }
    WeaponView *LastCurrentWeapon() const;
    const std::vector<engine::ObjectRef<AnimationHelper>> &AnimationHelpers() const { return _animationHelpers; }

    // The displayed health: 0 until the blackboard is seeded.
    engine::ReactiveProperty<float> Health{0.0f};

    // Template fields, in content order.
    bool isStationary = false; // never walks; not placed on the navigation mesh
    game::CharacterData *characterData = nullptr;
    engine::ObjectRef<engine::Transform> bulletSpawnPoint;
    engine::ObjectRef<engine::Transform> indicatorSpawnPoint; // the unit itself when unset
    float indicatorRandomOffsetRadius = 0.0f;
    engine::ObjectRef<engine::Transform> stackRoot;
    // Graph events the template wires the view's events to, each sent with
    // its value; "" sends nothing.
    std::string Damage;         // with the amount of every hit
    std::string FriendAttacked; // with the friend who needs help
    std::string DamagingEvent;  // with the attacking character
    engine::ObjectRef<engine::FeedbackPlayer> feedbackAttack;
    engine::ObjectRef<engine::FeedbackPlayer> feedbackDamage;
    engine::ObjectRef<engine::FeedbackPlayer> feedbackDeath;

    // Raised by the registry when a friend of this unit is hit.
    void RaiseFriendAttacked(CharacterView &friendView);

    // The leader stands in an active loot drop zone.
    bool HasDropTriggerZoneActive = false;

    // ---- The carried stack: items laid on the stack root in columns ----
    // Room for one more, counting items still flying in.
    virtual bool CanStack() const;
    virtual bool IsEmptyStack() const { return _stack.empty(); }
    // Something carried and no unload running.
    bool CanDrop() const;
    bool CanDropLootInStockZone() const { return CanDrop(); }
    // An item flying in takes its place now.
    virtual void ReserveStackPlace(LootAnimation &item);
    // Where the next item of that height goes, in world space.
    virtual glm::vec3 GetStackPosition(float nextElementHeight) const;
    // Lays an arrived item on top.
    virtual void StackLootAnimation(LootAnimation &item);
    // Lays every carried item out again, oldest first.
    void ReApplyStack();
    // The carried items of the currency, newest first; the same list on every call.
    const std::vector<LootAnimation *> &GetLootAnimationsFromStackByCurrencyId(const std::string &currencyId);
    // Hides the leader's stack-full indicator while the stack is full.
    void HideMaxStackIndicator();
    void RemoveLootFromStack(LootAnimation &item);
    // Every carried item ended (pooled ones go back to their pool).
    void ClearStack();
    // Unloads the whole stack, newest first: onto the ground at `target`, or
    // without one into the resources panel.
    virtual void DropLoot(std::optional<glm::vec3> target = std::nullopt);
    void DropLootInResourcePanel(LootAnimation *item);
    void DropLootFromStackOnGround(LootAnimation &item);
    // The newest items into the free slots of a stock zone's pile; none when
    // nothing fits.
    std::optional<engine::Sequence> DropLootInStockZone(int32_t dropCount, TriggerZone &triggerZone,
                                                        StockZone &stockZone);
    // The newest items of a pile (of the listed currencies) into this stack,
    // as far as it has room; none, and no `complete`, when nothing is taken.
    std::optional<engine::Sequence> DropLootFromStockZone(const std::string &guildBuilding, TriggerZone &triggerZone,
                                                          StockZone &stockZone, std::function<void()> complete);
    std::optional<engine::Sequence> DropLootFromStockZone(const std::string &guildBuilding,
                                                          const std::vector<CurrencyAmountPtr> &requiredCurrencyAmount,
                                                          TriggerZone &triggerZone, StockZone &stockZone,
                                                          std::function<void()> complete);
    const std::vector<engine::ObjectRef<LootAnimation>> &Stack() const { return _stack; }
    size_t ReservedCount() const { return _reservedPlaces.size(); }
    bool IsDropping() const { return _dropSequence.has_value(); }

    // A view over a stand-in object has no tag, layer or graph of its own.
    struct StandIn {
        bool isMainPlayer = false;
        bool isEnemy = false;
        engine::Blackboard *blackboard = nullptr;
        engine::Transform *transform = nullptr;
    };
    StandIn standIn;

protected:
    void OnDestroy() override;
    // The rest of an attack's start, after the hold-to-collect gate.
    virtual void BeginAttack(const std::string &trigger);
    // Hands a destination to the agent (a seam for tests without a navigation mesh).
    virtual void SendDestination(glm::vec3 point);

private:
    void CollectAnimators();
    // The settings a strike uses; a weapon in hand without any is told once.
    IAttackSettings *SettingsForStrike();
    // Those settings with their splash range set to the reach ("AttackDistance"); none without them.
    IAttackSettings *PrepareStrike(float &reach);
    void InitUpgrades();
    void CreateWeapon();
    void SendGraphEvent(const std::string &name, float value);
    void SendGraphEvent(const std::string &name, CharacterView *value);
    void EndInvulnerability();
    void ReleaseShield();
    void StopCollectCheck();
    float FirstAnimatorClipLength(const std::string &namePart) const;
    void SetFirstAnimatorTrigger(const std::string &trigger, bool onlyWhenPresent);
    std::optional<engine::Sequence> LoadFromStockZone(const std::string &guildBuilding, TriggerZone &triggerZone,
                                                      StockZone &stockZone, std::function<void()> complete,
                                                      bool reapplyPile);
    void LayInStockSlot(LootAnimation &item, StockZone &stockZone);
    void LandInStockSlot(LootAnimation &item, StockZone &stockZone);
    template <class T> bool SetVariable(const char *name, const T &value);
    std::string ObjectName() const;
    bool IsDetached() const { return !HasGameObject(); }

    engine::SignalBus *_signalBus = nullptr;
    GameContext *_gameContext = nullptr;
    engine::Scope *_container = nullptr;
    PoolController *_poolController = nullptr;
    GameConfig *_gameConfig = nullptr;
    ISceneController *_sceneController = nullptr;
    IUpgradeSequenceController *_upgradeSequenceController = nullptr;
    IInputProvider *_inputProvider = nullptr;
    IUiCharactersIndicatorViewPresenter *_uiCharactersIndicatorViewPresenter = nullptr;
    ICurrencyController *_currencyController = nullptr;
    ILocalizationProvider *_localizationProvider = nullptr;
    engine::Scheduler *_scheduler = nullptr;

    engine::Subject<DamageData> _onDamage;
    engine::Subject<CurrencyAmountPtr> _onStack;
    engine::ObjectRef<game::OcBuildingTarget> _ocBuildingTarget;
    engine::ObjectRef<SquadFormationBase> _squadFormation;
    engine::ObjectRef<game::Squad> _squad;
    engine::ObjectRef<engine::NavAgent> _agent;
    engine::ObjectRef<engine::GraphOwner> _graphOwner;
    std::vector<engine::ObjectRef<engine::Animator>> _animators;
    std::vector<engine::ObjectRef<AnimationHelper>> _animationHelpers;
    engine::ObjectRef<CharacterView> _damaging;
    engine::ObjectRef<engine::SceneObject> _targetGo;
    engine::ObjectRef<engine::Transform> _attackingTransform;
    engine::ObjectRef<WeaponView> _lastCurrentWeapon; // the weapon in hand
    // The targets taken when the last attack began.
    engine::ObjectRef<game::OcBuildingTarget> _lastBuildingTarget;
    engine::ObjectRef<CharacterView> _lastEnemyTarget;
    engine::ObjectRef<CollectedResource> _lastResourceTarget;
    std::unique_ptr<IAttackSettings> _attackSettings; // this unit's own copy
    engine::ObjectRef<engine::SceneObject> _shieldEffect;
    SavedList<std::shared_ptr<UpgradeSequenceDto>> _upgradeSequenceDtoList;
    std::optional<glm::vec3> _lastDestination;
    float _durationDeathAnimation = 0.0f;
    int32_t _maxStack = 0;
    bool _canBattle = false;
    bool _canBeAttacked = true;
    bool _hasInit = false;
    bool _isInInvulnerabilityDamageState = false;
    bool _isDeathSelf = false;
    bool _isHighlight = false;
    bool _hasLoggedNoWeaponSettings = false;
    mutable std::optional<std::string> _characterDataId;

    engine::CallHandle _invulnerabilityTimer;
    engine::CallHandle _victoryLoop;
    engine::CallHandle _collectMoveUnblock;
    engine::CallHandle _collectCheck;  // the per-frame end test of hold-to-collect
    engine::CallHandle _collectEnd;    // the wait for the end clip
    engine::CallHandle _autoHideTween; // the weapon's hide after a strike
    // The delayed start and then the progress tween of hold-to-collect.
    std::optional<engine::Tween> _collectProcessTween;
    engine::CompositeDisposable _disposable; // tied to the object's life

    MapGuidLookup _mapGuid;

    // The carried stack, oldest first, and the items flying in.
    std::vector<engine::ObjectRef<LootAnimation>> _stack;
    std::vector<engine::ObjectRef<LootAnimation>> _reservedPlaces;
    std::optional<engine::Sequence> _dropSequence;
    // Reused working lists: a copy of the stack, one currency's items, items to unload.
    std::vector<engine::ObjectRef<LootAnimation>> _stackCopy;
    std::vector<LootAnimation *> _currencyItems;
    std::vector<engine::ObjectRef<LootAnimation>> _unloadItems;
};

} // namespace game
