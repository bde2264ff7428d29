#pragma once
// The scene view of one building: its guid, level (0: not built), active and
// locked flags, definition assets and per-level look. Injecting it creates
// the building's entity and hands that entity to every building component
// on the same object. It is the only place where a building's level and
// flags change; everything else listens to its streams and to the signals it
// fires. It is also an attacker, for towers and the ballista.

#include "game/buildings/components/LevelView.h"
#include "game/characters/attack/IAttacking.h"
#include "game/core/ecs/EntityView.h"
#include "game/core/scenes/ISceneSide.h"

#include "engine/camera/FeedbackPlayer.h"
#include "engine/kernel/Scheduler.h"
#include "engine/reactive/CompositeDisposable.h"
#include "engine/reactive/Subject.h"
#include "engine/reactive/Unit.h"
#include "engine/scene/Component.h"
#include "engine/scene/ObjectRef.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class Animator;
class Scope;
class SignalBus;
class Template;
class Transform;
class TypeRegistry;
} // namespace engine

namespace game {

class BuildingData;
struct BuildingVo;
class GameConfig;
class GameContext;
class ILocalizationProvider;
class INavMeshController;
class PoolController;
class UiHintsViewPresenter;
class UpgradeBuildingData;

class BuildingView : public engine::Component, public EntityView, public IAttacking, public ISceneSide<BuildingView> {
public:
    static constexpr const char *kTriggerUpgrade = "upgrade";
    static constexpr const char *kTriggerBuild = "build";
    static constexpr const char *kTriggerHighlightOn = "unitHighlightOn";
    static constexpr const char *kTriggerHighlightOff = "unitHighlightOff";
    static constexpr float kNavMeshUpdateDelay = 1.0f; // unscaled seconds after an upgrade animation

    static void RegisterType(engine::TypeRegistry &registry);

    // A view on its own scene object (content makes these).
    BuildingView();
    // A view over a stand-in object (tests, tools).
    explicit BuildingView(std::unique_ptr<IViewObject> gameObject);
    ~BuildingView() override;

    // The entity side's view of the object (name, guid, components).
    using EntityView::GameObject;
    BuildingView *SceneSideOf() const override { return const_cast<BuildingView *>(this); }

    // Injection: services, the look's container, the guid, the entity, the
    // animation-event relays. The services are optional so that a view in a
    // reduced scope still gets its entity.
    void Construct(engine::Scope &diContainer, GameContext &gameContext, engine::SignalBus *signalBus,
                   engine::Scope &container, PoolController *poolController,
                   ILocalizationProvider *localizationProvider, GameConfig *gameConfig,
                   UiHintsViewPresenter *uiHintsViewPresenter, INavMeshController *navMeshController);
    // A new entity with the BuildingView record, Link, then each object component.
    void CreateEntity(GameContext &gameContext, engine::Scope &container);

    // Field reads.
    const std::string &Guid() const { return guid; }
    int32_t Level() const { return level; }
    bool IsActive() const { return isActive; }
    bool IsLocked() const { return isLocked; }
    const game::BuildingData *BuildingData() const { return buildingData; }
    game::UpgradeBuildingData *UpgradeData() const { return upgradeData; }
    game::LevelView *LevelView() const { return levelView.Get(); }
    bool ActivateOnStart() const { return activateOnStart; }
    engine::FeedbackPlayer *FeedbackDestroy() const { return feedbackDestroy.Get(); }
    engine::FeedbackPlayer *FeedbackBuild() const { return feedbackBuild.Get(); }
    engine::FeedbackPlayer *FeedbackUpgrade() const { return feedbackUpgrade.Get(); }
    engine::FeedbackPlayer *FeedbackAvailableForBuilding() const { return feedbackAvailableForBuilding.Get(); }

    // Streams.
    engine::Observable<game::LevelView *> OnLock() const { return onLock.AsObservable(); }
    engine::Observable<game::LevelView *> OnUnlock() const { return onUnlock.AsObservable(); }
    engine::Observable<BuildingView *> OnBuild() const { return onBuild.AsObservable(); }
    engine::Observable<int32_t> OnLevelChange() const { return onLevelChange.AsObservable(); }
    engine::Observable<int32_t> OnLevelUp() const { return onLevelUp.AsObservable(); }
    engine::Observable<bool> OnActive() const { return onActive.AsObservable(); }
    engine::Observable<int32_t> OnSetMaxLevel() const { return onSetMaxLevel.AsObservable(); }
    engine::Observable<engine::Unit> OnDestroyView() const { return onDestroyView.AsObservable(); }

    // The localised caption and description for the current level.
    std::string GetCaptionLocalize() const;
    std::string GetDescriptionLocalize() const;

    // State changes; each fires its streams and signals before it returns.
    void SetIsActive(bool value);
    void SetLevel(int32_t value);
    // The look only: index `value`, clamped to the last one.
    void SetLevelView(int32_t value);
    void Lock();
    void Unlock(bool shouldSkipEvent);
    void Build();
    // To `setLevel`, or one up when it is 0.
    void LevelUp(int32_t setLevel);
    void RestoreState(const BuildingVo &data);
    void Upgrade(int32_t setLevel);
    void ShowUpgradeAnimation();
    void HighlightOn();
    void HighlightOff();
    void SetBulletSpawnPont(engine::Transform *transform);
    void SetAttackingTransform(engine::Transform *transform);
    void ShowFxUpgrade();
    void ShowUpgradeSplitAnimation();

    // IAttacking
    engine::Transform *AttackingTransform() const override { return _attackingTransform.Get(); }
    bool ShouldIgnoreRaycastToTarget() const override { return false; }
    engine::Transform *BulletSpawnPoint() const override { return bulletSpawnPoint.Get(); }
    bool IsEnemy() const override { return isEnemy; }
    float AttackSpeed() const override;

    // Fields, in the order the content lists them.
    engine::Subject<engine::Unit> onDestroyView;
    engine::ObjectRef<engine::Transform> bulletSpawnPoint;
    int32_t level = 0; // 0: not built
    std::string guid;  // key of the building's saved record
    bool isActive = false;
    bool isLocked = false;
    const game::BuildingData *buildingData = nullptr; // the settings hub's (not owned)
    game::UpgradeBuildingData *upgradeData = nullptr; // may be absent (not owned)
    engine::ObjectRef<game::LevelView> levelView;     // required
    bool activateOnStart = false;
    bool isEnemy = false;
    const engine::Template *vfxUpgrade = nullptr;
    engine::ObjectRef<engine::Transform> vfxUpgradeSpawnPoint;
    std::vector<engine::ObjectRef<engine::Animator>> animatorsForEvents;
    engine::ObjectRef<engine::FeedbackPlayer> feedbackDestroy;
    engine::ObjectRef<engine::FeedbackPlayer> feedbackBuild;
    engine::ObjectRef<engine::FeedbackPlayer> feedbackUpgrade;
    engine::ObjectRef<engine::FeedbackPlayer> feedbackAvailableForBuilding;
    engine::Subject<game::LevelView *> onLock;
    engine::Subject<game::LevelView *> onUnlock;
    engine::Subject<BuildingView *> onBuild;
    engine::Subject<int32_t> onLevelChange;
    engine::Subject<int32_t> onLevelUp;
    engine::Subject<bool> onActive;
    engine::Subject<int32_t> onSetMaxLevel; // for the upgrade zone; nothing here fires it
    PoolController *poolController = nullptr;
    GameConfig *gameConfig = nullptr;
    ILocalizationProvider *localizationProvider = nullptr;
    engine::SignalBus *signalBus = nullptr;
    UiHintsViewPresenter *uiHintsViewPresenter = nullptr;
    INavMeshController *navMeshController = nullptr;
    bool IsHighlight = false; // a ballista target

    // Content names of the definition assets, bound to the settings hub's at injection.
    std::string buildingDataId;
    std::string upgradeDataId;

protected:
    void OnDestroy() override;

private:
    void BindDefinitions();
    void ReadGuid();
    void AddAnimationHelper(engine::Animator &animator);
    void AddMarkerHelpers();
    void ShowFx(engine::Transform *point);
    void UpdateNavMeshLater();
    std::string Localize(const std::string &key) const;
    std::string ObjectName() const;
    // A view over a stand-in object has no scene object of its own.
    bool IsDetached() const { return !HasGameObject(); }

    engine::ObjectRef<engine::Transform> _attackingTransform;
    engine::Scheduler *_scheduler = nullptr;
    std::vector<engine::CallHandle> _navMeshUpdates;
    engine::CompositeDisposable _disposable; // tied to the scene object's life
};

} // namespace game
