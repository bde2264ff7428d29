/*
 * Holds a building's level, lock and activity state and carries each change to its look, its
 * subscribers and the signal bus. Injection comes first: Construct stores the services, resolves
 * definitions, reads the guid, creates the entity and attaches animation helpers. After that,
 * level changes pass through SetLevel, whether they come from an upgrade, a restored save or
 * deactivation. Upgrades add effects, animation triggers and a delayed navigation update. Delayed
 * calls and subscriptions point back to the view, so they are ended when it goes away.
 */
#include "game/buildings/components/BuildingView.h"

#include "game/battle/MapGuid.h"
#include "game/buildings/components/BuildingComponents.h"
#include "game/buildings/components/BuildingViewInjection.h"
#include "game/buildings/components/LevelView.h"
#include "game/buildings/components/NeedAddAnimationEventHandler.h"
#include "game/characters/AnimationHelper.h"
#include "game/config/tables/BuildingData.h"
#include "game/config/tables/BuildingsTableData.h"
#include "game/config/tables/GameConfig.h"
#include "game/config/tables/Placeholders.h"
#include "game/core/ecs/ComponentViewObject.h"
#include "game/core/ecs/GameContext.h"
#include "game/core/ecs/GameEntity.h"
#include "game/core/ecs/ObjectComponents.h"
#include "game/core/level/INavMeshController.h"
#include "game/core/level/PoolController.h"
#include "game/core/save/SavedRecords.h"
#include "game/core/signals/AppSignals.h"
#include "game/core/signals/LevelSignals.h"
#include "game/screens/hud/UiHintsViewPresenter.h"
#include "game/ui_framework/ILocalizationProvider.h"

#include "engine/anim/Animator.h"
#include "engine/camera/FeedbackPlayer.h"
#include "engine/di/Injectors.h"
#include "engine/di/Scope.h"
#include "engine/kernel/Log.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Template.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/signals/SignalBus.h"

#include <algorithm>

namespace game {
namespace {

constexpr const char *kOwner = "BuildingView";

} // namespace

void BuildingView::RegisterType(engine::TypeRegistry &registry) {
    // The content fields "buildingData" and "upgradeData" load into id strings. The definition
    // pointers stay unset until BindDefinitions looks those ids up.
    registry.Type<BuildingView>("BuildingView")
        .Field("bulletSpawnPoint", &BuildingView::bulletSpawnPoint)
        .Field("level", &BuildingView::level)
        .Field("guid", &BuildingView::guid)
        .Field("isActive", &BuildingView::isActive)
        .Field("isLocked", &BuildingView::isLocked)
        .Field("buildingData", &BuildingView::buildingDataId)
        .Field("upgradeData", &BuildingView::upgradeDataId)
        .Field("levelView", &BuildingView::levelView)
        .Required()
        .Field("activateOnStart", &BuildingView::activateOnStart)
        .Field("isEnemy", &BuildingView::isEnemy)
        .Field("vfxUpgrade", &BuildingView::vfxUpgrade)
        .Field("vfxUpgradeSpawnPoint", &BuildingView::vfxUpgradeSpawnPoint)
        .Field("animatorsForEvents", &BuildingView::animatorsForEvents)
        .Field("feedbackDestroy", &BuildingView::feedbackDestroy)
        .Field("feedbackBuild", &BuildingView::feedbackBuild)
        .Field("feedbackUpgrade", &BuildingView::feedbackUpgrade)
        .Field("feedbackAvailableForBuilding", &BuildingView::feedbackAvailableForBuilding);
    RegisterBuildingInjection<BuildingView>();
}

BuildingView::BuildingView() : EntityView(std::make_unique<ComponentViewObject>(*this)) {}

// Takes ownership of the view object handed in, where the default constructor wraps this component
// itself.
BuildingView::BuildingView(std::unique_ptr<IViewObject> gameObject) : EntityView(std::move(gameObject)) {}

// Pending navigation updates capture `this`, so they must be cancelled before the memory goes.
BuildingView::~BuildingView() {
    // A view whose object never ran (inactive all its life) gets no OnDestroy.
    for (engine::CallHandle &call : _navMeshUpdates)
        call.Cancel();
}

// ---- injection ----

void BuildingView::Construct(engine::Scope &diContainer, GameContext &gameContext, engine::SignalBus *signalBus_,
                             engine::Scope &container, PoolController *poolController_,
                             ILocalizationProvider *localizationProvider_, GameConfig *gameConfig_,
                             UiHintsViewPresenter *uiHintsViewPresenter_, INavMeshController *navMeshController_) {
    // The service pointers may be null, and methods here test them before calling through them.
    // The two scopes are references and must exist.
    signalBus = signalBus_;
    poolController = poolController_;
    localizationProvider = localizationProvider_;
    gameConfig = gameConfig_;
    uiHintsViewPresenter = uiHintsViewPresenter_;
    navMeshController = navMeshController_;
    _scheduler = &container.GetScheduler();
    // The building's own transform is the default until SetAttackingTransform replaces it.
    if (!IsDetached())
        _attackingTransform = &GetTransform();
    BindDefinitions();
    if (game::LevelView *look = LevelView())
        look->SetDependencies(&diContainer);
    else
        engine::Log::Error(kOwner, "error not set levelView for " + ObjectName());
    // The guid is read before the entity is created, so code that reaches the view through its
    // entity finds the guid from the map.
    ReadGuid();
    CreateEntity(gameContext, container);
    for (const engine::ObjectRef<engine::Animator> &animator : animatorsForEvents) {
        if (engine::Animator *found = animator.Get())
            AddAnimationHelper(*found);
    }
    // A level update can bring in new objects under the look, so the markers are searched again
    // each time. The subscription captures `this` and is ended in OnDestroy.
    if (game::LevelView *look = LevelView())
        _disposable.Add(look->OnLevelUpdate().Subscribe([this] { AddMarkerHelpers(); }));
}

void BuildingView::CreateEntity(GameContext &gameContext, engine::Scope &container) {
    CreateEntityWith(gameContext, container, [this](GameEntity &entity) { entity.AddBuildingView(this); });
}

// Fills only pointers that are still null, so a definition assigned beforehand wins over the id.
// An unknown id is logged and its pointer stays null; an empty id is skipped without a message.
void BuildingView::BindDefinitions() {
    if (gameConfig == nullptr)
        return;
    if (buildingData == nullptr && !buildingDataId.empty()) {
        buildingData = gameConfig->GetBuildingData(buildingDataId);
        if (buildingData == nullptr)
            engine::Log::ErrorF(kOwner, "no building definition \"{0}\" for {1}", buildingDataId, ObjectName());
    }
    if (upgradeData == nullptr && !upgradeDataId.empty()) {
        const std::vector<UpgradeBuildingData *> &all = gameConfig->GetUpgradeBuildingData();
        auto found = std::find_if(all.begin(), all.end(), [this](const UpgradeBuildingData *data) {
            return data != nullptr && data->Id() == upgradeDataId;
        });
        upgradeData = found != all.end() ? *found : nullptr;
        if (upgradeData == nullptr)
            engine::Log::ErrorF(kOwner, "no upgrade data \"{0}\" for {1}", upgradeDataId, ObjectName());
    }
}

// The map's guid replaces the one loaded from content. Without a map guid the loaded value stays
// and an error is logged.
void BuildingView::ReadGuid() {
    std::optional<std::string> mapGuid = GameObject() != nullptr ? GameObject()->MapGuid() : std::nullopt;
    if (mapGuid) {
        guid = *mapGuid;
        return;
    }
    engine::Log::Error(kOwner, "error not set guid for " + ObjectName());
}

void BuildingView::AddAnimationHelper(engine::Animator &animator) {
    engine::SceneObject &object = animator.GameObject();
    // One relay per object: a second one would play each clip's effects and sounds twice.
    if (object.GetComponent<AnimationHelper>() != nullptr)
        return;
    object.AddComponent<AnimationHelper>().Initialize(&animator, poolController, signalBus, true);
}

// Scans the whole look on every level update, including objects handled before. This relies on
// AddAnimationHelper skipping an object that already has a helper.
void BuildingView::AddMarkerHelpers() {
    game::LevelView *look = LevelView();
    if (look == nullptr)
        return;
    for (NeedAddAnimationEventHandler *marker : look->GetComponentsInChildren<NeedAddAnimationEventHandler>(true)) {
        if (auto *animator = marker->GetComponent<engine::Animator>())
            AddAnimationHelper(*animator);
    }
}

void BuildingView::OnDestroy() {
    // Subscribers hear of the end first, while the view's own subscriptions and entity link have
    // not yet been torn down here.
    onDestroyView.OnNext(engine::Unit{});
    OnDestroyMono();
    _disposable.Dispose();
    for (engine::CallHandle &call : _navMeshUpdates)
        call.Cancel();
    _navMeshUpdates.clear();
}

// ---- texts ----

std::string BuildingView::GetCaptionLocalize() const {
    const std::string id = buildingData != nullptr ? buildingData->Id() : std::string();
    std::string key;
    BuildingsTableData *table = gameConfig != nullptr ? gameConfig->GetBuildingsTableData() : nullptr;
    // The table may supply another key for this id at this level. Otherwise the key is built from
    // the id: "tower" gives "building_caption_tower".
    if (table == nullptr || !table->HasOverrideDisplayName(id, level, key))
        key = "building_caption_" + id;
    return Localize(key);
}

std::string BuildingView::GetDescriptionLocalize() const {
    const std::string id = buildingData != nullptr ? buildingData->Id() : std::string();
    std::string key;
    BuildingsTableData *table = gameConfig != nullptr ? gameConfig->GetBuildingsTableData() : nullptr;
    // Follows the same steps as the caption, with its own override and prefix. The level is part
    // of the lookup, so the text can change as the building rises.
    if (table == nullptr || !table->HasOverrideDescription(id, level, key))
        key = "building_description_" + id;
    return Localize(key);
}

std::string BuildingView::Localize(const std::string &key) const {
    // Without a provider the key itself is returned, so the text is not empty merely because
    // localization is absent.
    return localizationProvider != nullptr ? localizationProvider->Get(key, {}) : key;
}

// ---- state changes ----

void BuildingView::SetIsActive(bool value) {
    // Activation leaves the level alone. Deactivation resets it to 0, so subscribers get
    // onLevelChange with 0 before onActive with false.
    isActive = value;
    if (value) {
        if (signalBus != nullptr)
            signalBus->Fire(SignalBuildingActivate{this});
    } else {
        SetLevel(0);
    }
    onActive.OnNext(value);
}

// The central level change. The number is stored and the look switched before onLevelChange goes
// out, so subscribers see both in their new state. A level above 0 also marks the building active
// and unlocked, without emitting onActive or onUnlock; level 0 leaves both flags as they were.
void BuildingView::SetLevel(int32_t value) {
    level = value;
    SetLevelView(level);
    if (value > 0) {
        isActive = true;
        isLocked = false;
    }
    onLevelChange.OnNext(level);
}

void BuildingView::SetLevelView(int32_t value) {
    game::LevelView *look = LevelView();
    if (look == nullptr)
        return; // logged once, at injection
    const int32_t count = look->LevelsCount();
    // The look stops at its last level while `level` keeps the true number: with 3 looks, levels 0
    // to 2 map to themselves and level 5 shows look 2.
    look->SetLevel(value < count ? value : count - 1);
}

void BuildingView::Lock() {
    isLocked = true;
    onLock.OnNext(LevelView());
}

// Skipping the event changes only the flag, so onUnlock subscribers do not learn of it.
void BuildingView::Unlock(bool shouldSkipEvent) {
    isLocked = false;
    if (!shouldSkipEvent)
        onUnlock.OnNext(LevelView());
}

// Announces the build without changing the level itself; raising it is left to others. The hint is
// shown only when there is a description.
void BuildingView::Build() {
    const std::string description = GetDescriptionLocalize();
    if (!description.empty() && uiHintsViewPresenter != nullptr)
        uiHintsViewPresenter->ShowUpgradeBuilding(description);
    onBuild.OnNext(this);
}

void BuildingView::LevelUp(int32_t setLevel) {
    // Zero means one above the current level: from 2 it gives 3. Another value is taken as the
    // level to set, so 5 jumps straight to 5.
    SetLevel(setLevel == 0 ? level + 1 : setLevel);
    onLevelUp.OnNext(level);
    if (signalBus == nullptr)
        return;
    // The false flag marks a rise during play, where RestoreState sends true. The save request
    // follows once the level has been stored.
    signalBus->Fire(SignalBuildingLevelUp{this, false});
    signalBus->Fire(SignalSaveGame{});
}

// Puts a saved level back without asking for a save and without emitting onLevelUp. Subscribers of
// onLevelChange are still told.
void BuildingView::RestoreState(const BuildingVo &data) {
    SetLevel(data.Level);
    if (signalBus != nullptr)
        signalBus->Fire(SignalBuildingLevelUp{this, true});
}

// The level must rise first, because both presentation steps read the look's objects and should
// find those of the new level.
void BuildingView::Upgrade(int32_t setLevel) {
    LevelUp(setLevel);
    ShowFxUpgrade();
    ShowUpgradeSplitAnimation();
}

// Plays the upgrade trigger on the whole look without raising the level, then schedules the
// navigation update as a real upgrade does.
void BuildingView::ShowUpgradeAnimation() {
    if (game::LevelView *look = LevelView())
        look->SetAnimationTriggerForAllRootInLevels(kTriggerUpgrade);
    UpdateNavMeshLater();
}

void BuildingView::HighlightOn() {
    // The flag is set even when there is no look to animate, so it records the request and not
    // what is visible.
    IsHighlight = true;
    if (game::LevelView *look = LevelView())
        look->SetAnimationTrigger(kTriggerHighlightOn);
}

void BuildingView::HighlightOff() {
    IsHighlight = false;
    if (game::LevelView *look = LevelView())
        look->SetAnimationTrigger(kTriggerHighlightOff);
}

void BuildingView::SetBulletSpawnPont(engine::Transform *transform) {
    bulletSpawnPoint = transform;
}

void BuildingView::SetAttackingTransform(engine::Transform *transform) {
    _attackingTransform = transform;
}

float BuildingView::AttackSpeed() const {
    // A detached view answers 0 before the component lookup, the same value as a building without
    // an attack component.
    if (IsDetached())
        return 0.0f;
    const auto *attack = GetComponent<OcBuildingAttack>();
    return attack != nullptr ? attack->attackSpeed : 0.0f;
}

// ---- presentation ----

void BuildingView::ShowFxUpgrade() {
    game::LevelView *look = LevelView();
    std::vector<game::LevelView *> looks;
    if (look != nullptr)
        looks = look->GetComponentsInChildren<game::LevelView>(true);
    // With fewer than two looks the effect plays once, at the configured spawn point. With more,
    // each look found gets its own: three looks give three effects, and the spawn point is not
    // used.
    if (looks.size() < 2) {
        ShowFx(vfxUpgradeSpawnPoint.Get());
        return;
    }
    for (game::LevelView *nested : looks)
        ShowFx(&nested->GetTransform());
}

void BuildingView::ShowFx(engine::Transform *point) {
    if (vfxUpgrade == nullptr || point == nullptr || poolController == nullptr)
        return;
    // The configured lifetime comes first, and the pool's own default serves when there is no
    // config.
    const float lifetime =
        gameConfig != nullptr ? gameConfig->VfxDefaultLifeTime() : poolController->VfxDefaultLifeTime();
    engine::SceneObject *effect = poolController->Spawn(vfxUpgrade, nullptr, lifetime);
    // Spawned without a parent, then moved to the point's position. It does not follow the
    // building afterwards.
    if (effect != nullptr)
        effect->GetTransform().SetPosition(point->Position());
}

void BuildingView::ShowUpgradeSplitAnimation() {
    game::LevelView *look = LevelView();
    if (look == nullptr) {
        UpdateNavMeshLater();
        return;
    }
    engine::Transform *root = look->instantiatePrefabsRoots.Get();
    // With at most one child under the root there are no separate parts to tell apart, so the
    // whole look gets the upgrade trigger.
    if (root == nullptr || root->ChildCount() <= 1) {
        look->SetAnimationTriggerForAllRootInLevels(kTriggerUpgrade);
        UpdateNavMeshLater();
        return;
    }
    const std::vector<const engine::Template *> &created = look->NeedInstantiatePrefabs();
    for (const engine::ObjectRef<engine::SceneObject> &ref : look->InstantiateGameObjects()) {
        engine::SceneObject *instance = ref.Get();
        if (instance == nullptr)
            continue;
        // An instance counts as new when its name equals the root name of a template in the look's
        // list. If the list holds "gate", the object "gate" gets the build trigger and "wall" the
        // upgrade trigger. Renaming instances would break this match, and instances sharing a
        // listed name all count as new.
        const bool isNew = std::any_of(created.begin(), created.end(), [instance](const engine::Template *original) {
            return original != nullptr && original->Root().Name() == instance->Name();
        });
        // Set without the parameter test: the instance's controllers are made for these triggers.
        for (engine::Animator *animator : instance->GetComponentsInChildren<engine::Animator>(true))
            animator->SetTrigger(isNew ? kTriggerBuild : kTriggerUpgrade);
    }
    UpdateNavMeshLater();
}

// Schedules one navigation update per call, so several upgrades in a row can leave several
// pending. The delay runs on unscaled time, so slowed or paused game time does not stretch it.
void BuildingView::UpdateNavMeshLater() {
    if (_scheduler == nullptr || navMeshController == nullptr)
        return;
    // Finished calls are dropped before a new one is added, which keeps the list from growing with
    // every upgrade. Active handles must stay, since OnDestroy and the destructor cancel through
    // them.
    std::erase_if(_navMeshUpdates, [](const engine::CallHandle &call) { return !call.IsActive(); });
    _navMeshUpdates.push_back(_scheduler->Delay(kNavMeshUpdateDelay, engine::TimeKind::Unscaled, [this] {
        if (navMeshController != nullptr)
            navMeshController->UpdateNavMeshNow(false);
    }));
}

// Gives log messages a name; without an object it is empty, so the error paths can call it at any
// time.
std::string BuildingView::ObjectName() const {
    return GameObject() != nullptr ? GameObject()->Name() : std::string();
}

} // namespace game
