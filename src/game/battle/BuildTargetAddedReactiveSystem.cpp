/*
 * Turns hits on building targets into damage, destruction, rewards and replacement objects.
 * Execute subscribes to the hits of each newly added target; OnApplyDamage lowers its health and
 * goes on to either the hit animation or Destroy. Destroy can re-enter itself, because linked
 * buildings are brought down by ordinary damage that comes back through OnApplyDamage. The list of
 * falling targets and the depth counter are shared by the whole chain and keep it finite.
 * FinishDestroy comes last, since it removes the target component that earlier steps still read.
 */
#include "game/battle/BuildTargetAddedReactiveSystem.h"

#include "game/buildings/components/BuildingDestroyHelper.h"
#include "game/buildings/components/BuildingView.h"
#include "game/buildings/components/OcBuildingTarget.h"
#include "game/buildings/components/OcSquadRepair.h"
#include "game/characters/CharacterView.h"
#include "game/characters/registry/ICharactersController.h"
#include "game/config/currencies/CurrencyData.h"
#include "game/config/currencies/ICurrencyController.h"
#include "game/core/ecs/GameContext.h"
#include "game/core/ecs/GameMatcher.h"
#include "game/core/level/INavMeshController.h"
#include "game/core/level/PoolController.h"
#include "game/core/signals/AppSignals.h"
#include "game/core/signals/LevelSignals.h"
#include "game/monetisation/AdPlacement.h"
#include "game/screens/hud/IUiCharactersIndicatorViewPresenter.h"

#include "engine/anim/Animator.h"
#include "engine/kernel/Log.h"
#include "engine/scene/SceneObject.h"
#include "engine/signals/SignalBus.h"

#include <algorithm>
#include <glm/geometric.hpp>

namespace game {
namespace {

constexpr const char *kOwner = "BuildTargetAddedReactiveSystem";

// Null both when the entity has no view component and when the component's reference no longer
// resolves, so callers need a single check.
BuildingView *ViewOf(const GameEntity &entity) {
    return entity.hasBuildingView() ? entity.buildingView().BuildingView.Get() : nullptr;
}

OcBuildingTarget *TargetOf(const GameEntity &entity) {
    return entity.hasBuildingTarget() ? entity.buildingTarget().Data.Get() : nullptr;
}

bool IsActiveInScene(const engine::Component &component) {
    return component.HasGameObject() && component.GameObject().ActiveInHierarchy();
}

} // namespace

BuildTargetAddedReactiveSystem::BuildTargetAddedReactiveSystem(
    GameContext &context, engine::SignalBus &signalBus, ICharactersController &charactersController,
    ICurrencyController &currencyController, INavMeshController &navMeshController, PoolController &poolController,
    IUiCharactersIndicatorViewPresenter *indicators, engine::Scheduler &scheduler, engine::Time &time)
    : ReactiveSystem(context.CreateCollector({GameMatcher::BuildingTarget().Added()})), _signalBus(signalBus),
      _charactersController(charactersController), _currencyController(currencyController),
      _navMeshController(navMeshController), _poolController(poolController), _indicators(indicators),
      _scheduler(scheduler), _time(time) {}

// Running Dispose again after an explicit call does nothing, as the handle list is empty by then.
BuildTargetAddedReactiveSystem::~BuildTargetAddedReactiveSystem() {
    Dispose();
}

// The scheduled callbacks capture this object, so they must be cancelled before it goes away.
void BuildTargetAddedReactiveSystem::Dispose() {
    for (engine::CallHandle &call : _navMeshBuilds)
        call.Cancel();
    _navMeshBuilds.clear();
}

// Entities are collected when the component is added and may have changed before Execute runs, so
// the components and the destroyed flag are checked again.
bool BuildTargetAddedReactiveSystem::Filter(GameEntity &entity) {
    return entity.hasBuildingTarget() && entity.hasBuildingView() && !entity.isDestroyed();
}

void BuildTargetAddedReactiveSystem::Execute(std::vector<GameEntity *> &entities) {
    for (GameEntity *entity : entities) {
        OcBuildingTarget *target = TargetOf(*entity);
        if (target == nullptr)
            continue;
        BindRewardCurrencies(*target);
        if (_indicators != nullptr)
            _indicators->AddBuildingIndicator(*entity);
        // The subscription holds a reference that can be checked rather than a raw entity pointer,
        // because a hit may arrive after the entity has ended. Tying it to the target's lifetime
        // ends it together with the target.
        engine::EntityRef<GameEntity> ref(entity);
        target->OnApplyDamage()
            .Subscribe([this, ref](const DamageData &damageData) { OnApplyDamage(ref, damageData); })
            .AddTo(target->Lifetime());
    }
}

void BuildTargetAddedReactiveSystem::BindRewardCurrencies(OcBuildingTarget &target) {
    // Content may name a reward's currency by id; it is bound to its definition here.
    for (CurrencyAmountPtr &amount : target.addCurrencyOnDestroy) {
        // Amounts that are already valid are left alone, so binding the same target again changes
        // nothing. An id that isn't found is logged and its amount stays unbound; GiveReward then
        // passes over it.
        if (amount == nullptr || amount->IsValid() || amount->Id().empty())
            continue;
        if (const CurrencyData *currency = _currencyController.GetCurrencyDataById(amount->Id()))
            amount = std::make_shared<CurrencyAmount>(currency, amount->Amount());
        else
            engine::Log::Error(kOwner,
                               "no currency \"" + amount->Id() + "\" for the reward of " + target.GameObject().Name());
    }
}

// Applies one hit. The entity is resolved afresh each time, and hits on a target that is already
// falling are dropped, which is what stops two buildings that list each other. Health of exactly
// zero counts as destroyed: 30 health and a hit of 30 leads to Destroy, a hit of 29 to the hit
// animation.
void BuildTargetAddedReactiveSystem::OnApplyDamage(const engine::EntityRef<GameEntity> &ref,
                                                   const DamageData &damageData) {
    GameEntity *entity = ref.Get();
    OcBuildingTarget *target = entity != nullptr ? TargetOf(*entity) : nullptr;
    if (target == nullptr || IsFalling(*target))
        return;
    target->SetCurrentHealth(target->CurrentHealth() - damageData.Damage);
    if (target->CurrentHealth() <= 0.0f)
        Destroy(*entity, *target);
    else
        PlayHitAnimation(*entity, *target);
}

void BuildTargetAddedReactiveSystem::PlayHitAnimation(GameEntity &entity, const OcBuildingTarget &target) {
    BuildingView *view = ViewOf(entity);
    auto *animator = view != nullptr ? view->GetComponentInChildren<engine::Animator>() : nullptr;
    // The trigger is set only on an animator that has the parameter, so a building without a hit
    // animation simply shows none.
    if (animator != nullptr && animator->HasParameter(target.DamageAnimationTrigger()))
        animator->SetTrigger(target.DamageAnimationTrigger());
}

// Compares addresses only and never reads through the stored pointers, so an entry may outlive its
// target while the chain unwinds.
bool BuildTargetAddedReactiveSystem::IsFalling(const OcBuildingTarget &target) const {
    return std::find(_falling.begin(), _falling.end(), &target) != _falling.end();
}

// Runs the whole fall in a fixed order. The target is marked before anything else because the
// linked buildings may hit it back. If A and B list each other, A falls at depth 1 and hits B, B
// falls at depth 2 and its hit on A is ignored; B ends at depth 1 with the list kept, and A ends
// at depth 0 and clears it.
void BuildTargetAddedReactiveSystem::Destroy(GameEntity &entity, OcBuildingTarget &target) {
    _falling.push_back(&target);
    ++_destroyDepth;
    // Taken before any signal or nested fall, so that the end of this method can tell whether the
    // entity still exists.
    engine::EntityRef<GameEntity> ref(&entity);
    BuildingView *view = ViewOf(entity);
    _signalBus.Fire(SignalPlayFeedback{view != nullptr ? view->FeedbackDestroy() : nullptr});
    KillGuards(target);
    DestroyLinkedBuildings(target);
    LevelUpBuildings(target);
    _signalBus.Fire(SignalBuildingDestroyInProcess{view != nullptr ? view->Guid() : std::string()});
    GiveReward(entity, target);
    SpawnNonDestroyedPrefab(entity);
    SpawnDestroyedPrefab(entity, target);
    // The nested destructions and the receivers above may have ended the entity.
    if (GameEntity *alive = ref.Get())
        FinishDestroy(*alive);
    // Clearing waits for the outermost fall, since an earlier clear would let a nested building
    // strike one that is still falling. The list must not be kept longer either, as a later target
    // could reuse an old address and be ignored.
    if (--_destroyDepth == 0)
        _falling.clear();
}

void BuildTargetAddedReactiveSystem::KillGuards(const OcBuildingTarget &target) {
    for (const engine::ObjectRef<CharacterView> &guardRef : target.CharactersTower()) {
        CharacterView *guard = guardRef.Get();
        // Guards that are switched off in the scene are left out. The damage equals the guard's
        // present health, so 40 health takes a hit of 40.
        if (guard != nullptr && IsActiveInScene(*guard))
            guard->ApplyDamage(DamageData{guard->Health.Value(), nullptr});
    }
}

void BuildTargetAddedReactiveSystem::DestroyLinkedBuildings(const OcBuildingTarget &target) {
    for (const engine::ObjectRef<OcBuildingTarget> &linkedRef : target.BuildingsDestroyed()) {
        OcBuildingTarget *linked = linkedRef.Get();
        // Full health is dealt whatever is left: a building with 60 of 100 takes 100. Its own
        // Destroy then handles guards, reward and remains, just as for a direct hit.
        if (linked != nullptr && IsActiveInScene(*linked))
            linked->ApplyDamage(DamageData{linked->MaxHealth(), nullptr});
    }
}

void BuildTargetAddedReactiveSystem::LevelUpBuildings(const OcBuildingTarget &target) {
    for (const engine::ObjectRef<BuildingView> &buildingRef : target.LevelUpBuildings()) {
        BuildingView *building = buildingRef.Get();
        if (building == nullptr)
            continue;
        // A locked building is unlocked first and then still levelled up, so it receives both
        // calls.
        if (building->IsLocked())
            building->Unlock(false);
        building->LevelUp(0);
    }
}

// Pays by kind of currency: one without xp drops as loot at the building, in at most kMaxLootPiles
// piles, and xp itself is credited directly. A currency that has xp but isn't xp pays nothing
// here. Without a view the position falls back to the world origin.
void BuildTargetAddedReactiveSystem::GiveReward(GameEntity &entity, const OcBuildingTarget &target) {
    BuildingView *view = ViewOf(entity);
    const glm::vec3 position = view != nullptr ? view->GetTransform().Position() : glm::vec3(0.0f);
    for (const CurrencyAmountPtr &amount : target.AddCurrencyOnDestroy()) {
        if (amount == nullptr || !amount->IsValid())
            continue;
        const CurrencyData &currency = *amount->Currency();
        if (!currency.HasXp()) {
            // The order of the list matters here: xp entries ahead of the first loot entry have
            // already been credited when this returns.
            if (_charactersController.PlayerMain() == nullptr)
                return; // without a leader the rest of the reward is not paid
            _currencyController.DropLootInGround(amount, position, target.ShouldUseStack(), kMaxLootPiles);
        } else if (currency.IsXp()) {
            _currencyController.AddCurrency(amount);
        }
    }
}

// Reads the target from the entity, so it has to run before FinishDestroy removes the component;
// after that it does nothing.
void BuildTargetAddedReactiveSystem::SpawnNonDestroyedPrefab(GameEntity &entity) {
    const OcBuildingTarget *target = TargetOf(entity);
    const engine::SceneObject *original = target != nullptr ? target->NonDestroyedPrefab() : nullptr;
    if (original == nullptr)
        return;
    if (engine::SceneObject *copy = Place(*original))
        copy->SetActive(true);
}

void BuildTargetAddedReactiveSystem::SpawnDestroyedPrefab(GameEntity &entity, const OcBuildingTarget &target) {
    const engine::SceneObject *original = target.DestroyedPrefab();
    if (original == nullptr)
        return;
    // The animator must sit on the prefab's root object. Without one, the error is logged and no
    // collapse is spawned, while the rest of the destruction goes on.
    if (original->GetComponent<engine::Animator>() == nullptr) {
        const BuildingView *view = ViewOf(entity);
        const std::string name =
            view != nullptr ? view->engine::Component::GameObject().Name() : target.GameObject().Name();
        engine::Log::Error(kOwner, "Potential error " + name + " set DestroyedPrefab with out animator");
        return;
    }
    engine::SceneObject *copy = Place(*original);
    if (copy == nullptr)
        return;
    copy->SetActive(false); // the helper arms itself when the copy is switched on
    // Construct hands over the clock while the copy is still off, so the helper has it by the time
    // it is switched on.
    copy->AddComponent<BuildingDestroyHelper>().Construct(_time);
    copy->SetActive(true);
}

engine::SceneObject *BuildTargetAddedReactiveSystem::Place(const engine::SceneObject &original) {
    // At the top of the level, not under the pool's root: that root stays
    // switched off so the pooled copies it keeps are hidden.
    engine::SceneObject *copy = _poolController.Spawn(&original, nullptr);
    if (copy == nullptr)
        return nullptr;
    engine::Transform &placed = copy->GetTransform();
    const engine::Transform &source = original.GetTransform();
    placed.SetPosition(source.Position());
    placed.SetRotation(source.Rotation());
    placed.SetLocalScale(source.LocalScale());
    return copy;
}

// Removing the component ends the building's role as a target and sets off the indicator's
// removal. A main castle isn't flagged as destroyed; its signal is fired instead. The squad check
// comes after this, and a missing view counts as not being an enemy.
void BuildTargetAddedReactiveSystem::FinishDestroy(GameEntity &entity) {
    if (entity.hasBuildingTarget())
        entity.RemoveBuildingTarget();
    if (entity.hasCastleMainLevel())
        _signalBus.Fire(SignalBuildingCastleMainDestroy{&entity});
    else
        entity.isDestroyed(true);
    if (entity.hasBuildingSquadRepair()) {
        const OcSquadRepair *repair = entity.buildingSquadRepair().Data.Get();
        const BuildingView *view = ViewOf(entity);
        _charactersController.CheckSquadDefeated(repair != nullptr ? repair->Squad() : nullptr,
                                                 view != nullptr && view->IsEnemy());
    }
    // Drops handles that have run or been cancelled, so the list doesn't grow with every fallen
    // building.
    _navMeshBuilds.erase(std::remove_if(_navMeshBuilds.begin(), _navMeshBuilds.end(),
                                        [](const engine::CallHandle &call) { return !call.IsActive(); }),
                         _navMeshBuilds.end());
    // The rebuild is put off to the next frame, after this destruction has finished changing the
    // scene.
    _navMeshBuilds.push_back(_scheduler.NextFrame([this] { _navMeshController.BuildNavMesh({}, true); }));
    _signalBus.Fire(SignalShowInterstitial{AdPlacement::AdInterstitialEventBuildingDestroyed});
    _signalBus.Fire(SignalBuildingDestroyComplete{});
}

} // namespace game
