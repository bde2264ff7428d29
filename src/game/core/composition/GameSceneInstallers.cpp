/*
 * Fills the dependency scope of the game scene, recording which class answers for each interface
 * and what each class is built from. InstallBindings gives the boot scene two loading controllers;
 * a level scene gets entity systems, providers, factories, controllers, signals and missions, and
 * then the remote-config overlay runs. The groups meet through collected sets: MainBootstrap takes
 * the ISystem set, GameDataController the ISetLoadedData set and DataLoadController the
 * ISceneDataLoad set. Construct has to run before InstallBindings, because the overlay works on
 * the two references it stores.
 */
#include "game/core/composition/GameSceneInstallers.h"

#include "game/battle/BattleController.h"
#include "game/battle/BuildTargetAddedReactiveSystem.h"
#include "game/battle/BuildTargetRemovedReactiveSystem.h"
#include "game/battle/BuildingAttackExecuteSystem.h"
#include "game/battle/OpenIslandAddedReactiveSystem.h"
#include "game/battle/ProgressBattleController.h"
#include "game/battle/ballista/BallistaAddedReactiveSystem.h"
#include "game/battle/ballista/BallistaExecuteSystem.h"
#include "game/battle/ballista/BallistaService.h"
#include "game/battle/barracks/ForgeZoneAddedReactiveSystem.h"
#include "game/battle/barracks/ProduceZoneAddedReactiveSystem.h"
#include "game/battle/barracks/ProductionAdvanceCharacterAddedReactiveSystem.h"
#include "game/battle/barracks/ProductionAdvanceCharacterExecuteSystem.h"
#include "game/battle/barracks/ProductionCharacterAddedReactiveSystem.h"
#include "game/battle/barracks/ProductionCharacterExecuteSystem.h"
#include "game/battle/barracks/SquadRepairExecuteSystem.h"
#include "game/buildings/BuildingsController.h"
#include "game/buildings/components/CastleLevelUpController.h"
#include "game/buildings/upgrades/BuildingActionController.h"
#include "game/buildings/upgrades/BuildingArrowNavigationController.h"
#include "game/buildings/upgrades/BuildingCharacterUpgradeAddedReactiveSystem.h"
#include "game/buildings/upgrades/CameraHighlightController.h"
#include "game/buildings/upgrades/UpgradeBuildingController.h"
#include "game/buildings/upgrades/UpgradeSequenceController.h"
#include "game/buildings/zones/BuildTriggerZoneAddedReactiveSystem.h"
#include "game/buildings/zones/InputProvider.h"
#include "game/buildings/zones/UpgradeTriggerZoneAddedReactiveSystem.h"
#include "game/buildings/zones/UpgradeTriggerZoneInitializeSystem.h"
#include "game/characters/CharacterFactory.h"
#include "game/characters/registry/CastleMainDestroyController.h"
#include "game/characters/registry/CharactersController.h"
#include "game/config/collectables/CollectedResourceController.h"
#include "game/config/currencies/CurrencyController.h"
#include "game/config/currencies/LootAnimationFactory.h"
#include "game/config/currencies/Player.h"
#include "game/config/currencies/PlayerService.h"
#include "game/config/tables/AdConfig.h"
#include "game/config/tables/GameConfig.h"
#include "game/config/tables/RemoteConfigOverlay.h"
#include "game/core/ecs/ContextExtension.h"
#include "game/core/ecs/Contexts.h"
#include "game/core/ecs/GameMatcher.h"
#include "game/core/ecs/MainBootstrap.h"
#include "game/core/level/FeedbacksController.h"
#include "game/core/level/NavMeshController.h"
#include "game/core/level/PoolController.h"
#include "game/core/level/SceneResourceController.h"
#include "game/screens/IUiBarracksUpgradeViewPresenter.h"
#include "game/screens/IUiBattleActivateMapViewPresenter.h"
#include "game/screens/IUiButtonsUpgradeViewPresenter.h"
#include "game/screens/battle/UiLevelNumberViewPresenter.h"
#include "game/screens/common/UiLoadingClouds.h"
#include "game/screens/common/UiLoadingView.h"
#include "game/screens/hud/IUiPlayerResourcesViewPresenter.h"
#include "game/screens/hud/UiMissionsViewPresenter.h"
// Complete before the camera target service, whose inline members read it.
#include "game/core/level/TargetCameraController.h"
#include "game/core/level/TimerMainLevelController.h"
#include "game/core/providers/BuildingsProvider.h"
#include "game/core/providers/CameraProvider.h"
#include "game/core/providers/CharacterProvider.h"
#include "game/core/providers/TargetBuildingProvider.h"
#include "game/core/providers/UpgradeProvider.h"
#include "game/core/save/GameDataVo.h"
#include "game/core/save/IDao.h"
#include "game/core/save/PrefsKeys.h"
#include "game/core/scenes/DataLoadController.h"
#include "game/core/scenes/GameDataController.h"
#include "game/core/scenes/GameSceneConfig.h"
#include "game/core/scenes/IGameDataLoadController.h"
#include "game/core/scenes/IReset.h"
#include "game/core/scenes/ISceneController.h"
#include "game/core/services/IApplicationState.h"
#include "game/core/services/INetworkReachability.h"
#include "game/core/services/ISoundController.h"
#include "game/core/services/ITimeProvider.h"
#include "game/core/signals/LevelSignals.h"
#include "game/economy/bots/CharacterResourceHarvestBotExecuteSystem.h"
#include "game/economy/bots/ProductionResourcesBotAddedReactiveSystem.h"
#include "game/economy/bots/ProductionSellerBotAddedReactiveSystem.h"
#include "game/economy/bots/ProductionTradeBotAddedReactiveSystem.h"
#include "game/economy/bots/ProductionTransporterBotAddedReactiveSystem.h"
#include "game/economy/production/CollectionZoneAddedReactiveSystem.h"
#include "game/economy/production/CollectionZoneExecuteSystem.h"
#include "game/economy/production/ProductionCurrencyAddedReactiveSystem.h"
#include "game/economy/production/ProductionCurrencyExecuteSystem.h"
#include "game/economy/production/ResourceExchangerAddedReactiveSystem.h"
#include "game/economy/production/ResourcesDisposeAddedReactiveSystem.h"
#include "game/economy/trade/TradeTentAddedReactiveSystem.h"
#include "game/guidance/MissionsController.h"
#include "game/guidance/missions/IndicatorRenderer.h"
#include "game/guidance/missions/MissionBuildBuildingX.h"
#include "game/guidance/missions/MissionGetLevelX.h"
#include "game/guidance/missions/MissionGetXResOfTypeY.h"
#include "game/guidance/missions/MissionGetXResOfTypeYFromZ.h"
#include "game/guidance/missions/MissionSpendXResOfTypeYInZ.h"
#include "game/guidance/missions/MissionUpgradeBuildingXToLevelY.h"
#include "game/guidance/missions/MissionWinBattleXTimes.h"
#include "game/guidance/missions/TargetCameraFactory.h"
#include "game/guidance/missions/TargetCameraView.h"
#include "game/guidance/missions/TargetIndicatorsController.h"
#include "game/monetisation/IapNoAdsController.h"
#include "game/monetisation/PurchaseController.h"
#include "game/monetisation/PurchaseHelper.h"
#include "game/monetisation/RwUiOfferProvider.h"
#include "game/monetisation/ShopController.h"
#include "game/monetisation/VexoltAdController.h"
#include "game/screens/IUiBallistaViewPresenter.h"
#include "game/screens/console/FrameRateMonitor.h"
#include "game/screens/hud/IUiCharactersIndicatorViewPresenter.h"
#include "game/screens/hud/IUiJoystickTutorialViewPresenter.h"
#include "game/screens/hud/UiHintsViewPresenter.h"
#include "game/screens/offers/UiOfferNoAdsViewPresenter.h"
#include "game/screens/offers/UiShopViewPresenter.h"
#include "game/screens/settings/IUiSettingsOpenViewPresenter.h"
#include "game/ui_framework/ILocalizationProvider.h"

#include "engine/di/Injectors.h"
#include "engine/kernel/Log.h"
#include "engine/kernel/Time.h"
#include "engine/prefs/IPreferences.h"
#include "engine/scene/Resources.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/signals/SignalBus.h"
#include "engine/tween/TweenRunner.h"
#include "engine/ui/Joystick.h"

namespace game {
namespace {

constexpr const char *kOwner = "GameSceneInstallers";

using engine::All;
using engine::ICleanupSystem;
using engine::IExecuteSystem;
using engine::IInitializeSystem;
using engine::IReactiveSystem;
using engine::ISystem;
using engine::Optional;
using engine::Scope;
using engine::SignalBus;

// A scene object of "game" bound as its own type; a missing one is an
// authoring fault of the scene, logged so it can be fixed.
template <class T> void BindConfigured(Scope &scope, T *instance, const char *field) {
    // A null field leaves T unbound and the installation goes on. Consumers that list Optional<T>
    // can live with that, as InputProvider does for the joystick; a consumer that lists plain T
    // cannot.
    if (instance == nullptr) {
        engine::Log::Error(kOwner, std::string("the scene does not set ") + field);
        return;
    }
    // The scope gets a pointer to an object the scene has already made, so no dependency list is
    // given here.
    scope.Bind<T>().FromInstance(instance);
}

// An entity system: lazy and single, reachable as ISystem, the listed
// interfaces and itself.
template <class T, class... Interfaces> void BindSystem(Scope &scope) {
    // The word "template" before As is required by C++: the type returned by Bind<T>() depends on
    // T, and without it the "<" would be read as a comparison.
    scope.Bind<T>().template As<ISystem, Interfaces...>().AsSelf().Lazy();
}

// A worker-bot spawn system: wired by its records, started by the level start.
template <class T> void BindBotSpawnSystem(Scope &scope) {
    // The four bot systems share this one dependency list. A bot that needs another service has to
    // be bound in full in BindSystems, or the list grows for all four.
    scope.Bind<T>()
        .template As<ISystem, IInitializeSystem, IExecuteSystem, IReactiveSystem>()
        .AsSelf()
        .Lazy()
        .template WithDeps<GameContext, SignalBus, ICharactersController, IBuildingsProvider>();
}

} // namespace

void GameSceneInstallers::RegisterType(engine::TypeRegistry &registry) {
    using G = GameSceneInstallers;
    registry.Type<G>("GameSceneInstallers")
        .Field("joystick", &G::joystick)
        .Field("gameSceneConfig", &G::gameSceneConfig)
        .Field("indicatorRenderer", &G::indicatorRenderer)
        .Field("frameRateMonitor", &G::frameRateMonitor);
    // Registers the class with the same shared injectors through which GamePrefabsInstaller
    // injects the components of new loot items.
    engine::Injectors::Shared().Register<G>();
}

// Stores addresses, not copies, so both objects must stay alive as long as the installer uses
// them. GetActualData and UseRemoteConfig test the pointers for null before they read them.
void GameSceneInstallers::Construct(GameConfig &gameConfig, ISceneController &sceneController) {
    _gameConfig = &gameConfig;
    _sceneController = &sceneController;
}

void GameSceneInstallers::InstallBindings(Scope &scope) {
    engine::Log::Info(kOwner, "InstallBindings");
    // The boot scene takes a separate, much smaller path and returns before the remote-config
    // overlay, so neither the level's systems nor its signal bus is bound there.
    if (IsBootScene()) {
        engine::Log::Info(kOwner, "skip InstallBindings");
        BindBoot(scope);
        return;
    }
    // These steps only record bindings, and their lists point forward: the systems bound first ask
    // for ICharactersController, which BindControllers binds later. Resolving something from the
    // scope between two steps could therefore meet a dependency that is not bound yet.
    BindEcsCore(scope);
    BindProviders(scope);
    BindFactory(scope);
    BindControllers(scope);
    BindSignals(scope);
    BindMissions(scope);
    BindModels(scope);
    BindEntityFactories(scope);
    // Runs after the bindings are recorded and works on the stored GameConfig directly, not
    // through the scope.
    UseRemoteConfig();
}

// Text that is already at hand wins over the file. With json "{}" the path is not even looked at;
// with an empty json the result is whatever GameConfig loads from the path, or an empty string
// when no config was injected.
std::string GameSceneInstallers::GetActualData(const std::string &json, const std::string &path) const {
    if (!json.empty())
        return json;
    return _gameConfig != nullptr ? _gameConfig->LoadTxt(path) : std::string();
}

// Compares the whole name, although the constant is called a prefix: a scene whose name is that
// text plus a number does not count as the boot scene. Without a scene manager or an active scene
// the answer is false, so InstallBindings then takes the full level path.
bool GameSceneInstallers::IsBootScene() const {
    engine::SceneManager *scenes = GameObject().Manager();
    engine::Scene *active = scenes != nullptr ? scenes->ActiveScene() : nullptr;
    return active != nullptr && active->Name() == PrefsKeys::GameLogicScenePrefix;
}

// Both classes are bound again in BindControllers with the same dependency lists, so a change to
// either constructor has to be made in both places. The level version of DataLoadController also
// sets a startup order, which this one does not.
void GameSceneInstallers::BindBoot(Scope &scope) {
    // This path binds no ISceneDataLoad class and no IInputProvider itself. The All and Optional
    // forms in the list allow for that, while the plain entries, such as SignalBus and GameConfig,
    // must be available to the scope from elsewhere.
    scope.Bind<DataLoadController>()
        .As<IDataLoadController>()
        .AsSelf()
        .WithDeps<SignalBus, Scope, IGameDataController, All<ISceneDataLoad>, ISceneController, ISoundController,
                  GameConfig, Optional<IInputProvider>, engine::SceneManager>();
    scope.Bind<GameDataController>()
        .As<IGameDataController>()
        .AsSelf()
        .WithDeps<SignalBus, IGameDataLoadController, All<IReset>, All<ISetLoadedData>, ILocalStorageDao<GameDataVo>,
                  ISceneController, IApplicationState, engine::Time>();
}

void GameSceneInstallers::BindEcsCore(Scope &scope) {
    // Logged under a tag of its own and not under kOwner, so a log filter for this installer's tag
    // does not show this line.
    engine::Log::Info("GameEcsInstaller", "InstallBindings");
    // The contexts are a shared instance that exists apart from the scope. The scope is handed
    // pointers to it and to its game context, so entities live in the same contexts that other
    // users of sharedInstance see.
    Contexts &contexts = Contexts::sharedInstance();
    // Bound under the name of this scene object as its id. A lookup has to give that id, which is
    // why renaming the object in the scene also changes the key.
    scope.Bind<Contexts>().WithId(GameObject().Name()).FromInstance(&contexts);
    scope.Bind<GameContext>().FromInstance(&contexts.game());
    BindSystems(scope);
    ContextExtension::BindDestroyedCleanup<GameContext, GameEntity>(scope, GameMatcher::Destroyed());
    // Reachable by its interfaces only; the contexts instance reaches it alone.
    scope.Bind<MainBootstrap>().As<IBootstrap>().WithDeps<Contexts, All<ISystem>, All<IResetable>>().WithArgs(
        &contexts);
}

// Each class here is bound as ISystem, as itself and as the interfaces its partners ask for, and
// is marked Lazy. Those listing IReactiveSystem list IExecuteSystem too. When adding a system,
// name each role in As: the collected sets go by these interfaces, not by what the class inherits.
void GameSceneInstallers::BindSystems(Scope &scope) {
    // Has an initialize role but no execute role, unlike the other systems of this method. It
    // depends on the added-reactive system for the same zones, so that one has to exist before
    // this one can be built.
    scope.Bind<UpgradeTriggerZoneInitializeSystem>()
        .As<ISystem, IInitializeSystem, IUpgradeTriggerZoneInitializeSystem>()
        .AsSelf()
        .Lazy()
        .WithDeps<SignalBus, IBuildingsProvider, IUpgradeProvider, IUpgradeTriggerZoneAddedReactiveSystem>();
    scope.Bind<ProduceZoneAddedReactiveSystem>()
        .As<ISystem, IExecuteSystem, IReactiveSystem, IProduceZoneAddedReactiveSystem>()
        .AsSelf()
        .Lazy()
        .WithDeps<GameContext, ICharactersController, ICameraProvider>();
    scope.Bind<ForgeZoneAddedReactiveSystem>()
        .As<ISystem, IExecuteSystem, IReactiveSystem>()
        .AsSelf()
        .Lazy()
        .WithDeps<GameContext, ICharactersController, ICurrencyController>();
    // ISetLoadedData puts this system into the set that GameDataController takes, besides the
    // ISystem set of the bootstrap. Dropping it from As would still compile here, but the system
    // would leave that set.
    scope.Bind<BuildTriggerZoneAddedReactiveSystem>()
        .As<ISystem, IInitializeSystem, IExecuteSystem, IReactiveSystem, ISetLoadedData,
            IBuildTriggerZoneAddedReactiveSystem>()
        .AsSelf()
        .Lazy()
        .WithDeps<GameContext, SignalBus, ICharactersController, ICurrencyController, GameConfig, ISceneController,
                  INavMeshController, IBuildingsProvider, ILocalizationProvider, engine::Scheduler>();
    // The two upgrade presenters are Optional, so the system must cope with a scene in which
    // neither is bound.
    scope.Bind<UpgradeTriggerZoneAddedReactiveSystem>()
        .As<ISystem, IExecuteSystem, IReactiveSystem, ISetLoadedData, IUpgradeTriggerZoneAddedReactiveSystem>()
        .AsSelf()
        .Lazy()
        .WithDeps<GameContext, SignalBus, IUpgradeProvider, ICurrencyController,
                  Optional<IUiBarracksUpgradeViewPresenter>, Optional<IUiButtonsUpgradeViewPresenter>,
                  ICharactersController>();
    scope.Bind<BuildTargetAddedReactiveSystem>()
        .As<ISystem, IExecuteSystem, IReactiveSystem, IBuildTargetAddedReactiveSystem>()
        .AsSelf()
        .Lazy()
        .WithDeps<GameContext, SignalBus, ICharactersController, ICurrencyController, INavMeshController,
                  PoolController, Optional<IUiCharactersIndicatorViewPresenter>, engine::Scheduler, engine::Time>();
    // Depends directly on two execute systems bound further down, through
    // IProductionCurrencyExecuteSystem and ICollectionZoneExecuteSystem. Those interfaces must
    // stay in the As lists there, or this class can no longer be built.
    scope.Bind<ProductionCurrencyAddedReactiveSystem>()
        .As<ISystem, IInitializeSystem, IExecuteSystem, IReactiveSystem, IProductionCurrencyAddedReactiveSystem>()
        .AsSelf()
        .Lazy()
        .WithDeps<GameContext, ICurrencyController, IProductionCurrencyExecuteSystem, ICollectionZoneExecuteSystem,
                  ICharactersController>();
    scope.Bind<ProductionCharacterAddedReactiveSystem>()
        .As<ISystem, IExecuteSystem, IReactiveSystem>()
        .AsSelf()
        .Lazy()
        .WithDeps<GameContext, IProduceZoneAddedReactiveSystem>();
    // Takes the Scope itself, so its dependency list does not show everything it may ask for;
    // check the class before removing a binding that looks unneeded.
    scope.Bind<ProductionAdvanceCharacterAddedReactiveSystem>()
        .As<ISystem, IExecuteSystem, IReactiveSystem>()
        .AsSelf()
        .Lazy()
        .WithDeps<GameContext, Scope, ICharactersController>();
    BindBotSpawnSystem<ProductionResourcesBotAddedReactiveSystem>(scope);
    BindBotSpawnSystem<ProductionTradeBotAddedReactiveSystem>(scope);
    BindBotSpawnSystem<ProductionSellerBotAddedReactiveSystem>(scope);
    BindBotSpawnSystem<ProductionTransporterBotAddedReactiveSystem>(scope);
    scope.Bind<ResourceExchangerAddedReactiveSystem>()
        .As<ISystem, IExecuteSystem, IReactiveSystem, IResourceExchangerAddedReactiveSystem>()
        .AsSelf()
        .Lazy()
        .WithDeps<GameContext, IGameDataController>();
    scope.Bind<BuildingCharacterUpgradeAddedReactiveSystem>()
        .As<ISystem, IExecuteSystem, IReactiveSystem, IBuildingCharacterUpgradeAddedReactiveSystem>()
        .AsSelf()
        .Lazy()
        .WithDeps<GameContext, IGameDataController>();
    // Listing a type in WithDeps does not supply it. This file has no binding for TweenRunner, so
    // each class that lists it, here and below, is handed the main runner through WithArgs. Adding
    // TweenRunner to another list calls for the same WithArgs line.
    scope.Bind<BallistaAddedReactiveSystem>()
        .As<ISystem, IExecuteSystem, IReactiveSystem, IBallistaAddedReactiveSystem, ISetLoadedData>()
        .AsSelf()
        .Lazy()
        .WithDeps<GameContext, SignalBus, GameConfig, ITimeProvider, ICurrencyController, IInputProvider, IAdController,
                  PoolController, IBuildingsProvider, Optional<IUiSettingsOpenViewPresenter>, ISceneController,
                  Optional<IUiJoystickTutorialViewPresenter>, Optional<IUiBallistaViewPresenter>, ICharactersController,
                  ITargetBuildingProvider, IBallistaService, ILocalizationProvider, engine::IPreferences,
                  engine::Scheduler, engine::TweenRunner>()
        .WithArgs(&engine::TweenRunner::Main());
    // Needs both IDataLoadController and IGameDataController, so building it pulls in the two
    // loading controllers together with the sets they collect.
    scope.Bind<OpenIslandAddedReactiveSystem>()
        .As<ISystem, IExecuteSystem, IReactiveSystem>()
        .AsSelf()
        .Lazy()
        .WithDeps<GameContext, IDataLoadController, ICharactersController, IBuildingsController, INavMeshController,
                  IGameDataController, Scope, ICollectedResourceController, engine::SceneManager>();
    // Reaches the loot template through a chain: ILootAnimationFactory is LootAnimationFactory,
    // which needs LootAnimation::Factory, which GamePrefabsInstaller binds. The other users of
    // ILootAnimationFactory, such as PoolController, rest on the same chain.
    scope.Bind<CollectionZoneAddedReactiveSystem>()
        .As<ISystem, IExecuteSystem, IReactiveSystem, ICollectionZoneAddedReactiveSystem>()
        .AsSelf()
        .Lazy()
        .WithDeps<GameContext, GameConfig, ILootAnimationFactory, ICollectionZoneExecuteSystem>();
    scope.Bind<TradeTentAddedReactiveSystem>()
        .As<ISystem, IInitializeSystem, IExecuteSystem, IReactiveSystem, ISetLoadedData,
            ITradeTentAddedReactiveSystem>()
        .AsSelf()
        .Lazy()
        .WithDeps<SignalBus, GameContext, IBuildingsProvider, ICurrencyController, ICharactersController,
                  Optional<IUiPlayerResourcesViewPresenter>, PoolController, Scope>();
    // IApplicationState is Optional for this system, while GameDataController and
    // CurrencyController list it as required.
    scope.Bind<ResourcesDisposeAddedReactiveSystem>()
        .As<ISystem, IExecuteSystem, IReactiveSystem>()
        .AsSelf()
        .Lazy()
        .WithDeps<GameContext, GameConfig, ICurrencyController, ICharactersController, engine::Scheduler,
                  Optional<IApplicationState>>();
    scope.Bind<ProductionCharacterExecuteSystem>()
        .As<ISystem, IExecuteSystem, IProductionCharacterExecuteSystem>()
        .AsSelf()
        .Lazy()
        .WithDeps<GameContext, SignalBus, ICharactersController, ICurrencyController, PoolController, engine::Time>();
    // The dependencies equal those of ProductionCharacterExecuteSystem, but the interface differs,
    // and BattleController asks for this one. Swapping the two interfaces would break that
    // request.
    scope.Bind<ProductionAdvanceCharacterExecuteSystem>()
        .As<ISystem, IExecuteSystem, IProductionAdvanceCharacterExecuteSystem>()
        .AsSelf()
        .Lazy()
        .WithDeps<GameContext, SignalBus, ICharactersController, ICurrencyController, PoolController, engine::Time>();
    scope.Bind<ProductionCurrencyExecuteSystem>()
        .As<ISystem, IExecuteSystem, IProductionCurrencyExecuteSystem>()
        .AsSelf()
        .Lazy()
        .WithDeps<GameContext, ICurrencyController, ILootAnimationFactory, engine::Time>();
    scope.Bind<BuildingAttackExecuteSystem>()
        .As<ISystem, IExecuteSystem>()
        .AsSelf()
        .Lazy()
        .WithDeps<GameContext, ICharactersController, engine::Time>();
    // Works on the ballista system bound above through IBallistaAddedReactiveSystem, so the two
    // share one object and the state it holds.
    scope.Bind<BallistaExecuteSystem>()
        .As<ISystem, IExecuteSystem>()
        .AsSelf()
        .Lazy()
        .WithDeps<GameContext, IBallistaAddedReactiveSystem, ICameraProvider, ICurrencyController, IAdController>();
    // The one binding in this method with a cleanup role. Without ICleanupSystem in As it would be
    // known to the scope as an execute system only.
    scope.Bind<SquadRepairExecuteSystem>()
        .As<ISystem, IExecuteSystem, ICleanupSystem>()
        .AsSelf()
        .Lazy()
        .WithDeps<GameContext, SignalBus, ICharactersController, PoolController, engine::TweenRunner>()
        .WithArgs(&engine::TweenRunner::Main());
    scope.Bind<CollectionZoneExecuteSystem>()
        .As<ISystem, IExecuteSystem, ICollectionZoneExecuteSystem>()
        .AsSelf()
        .Lazy()
        .WithDeps<GameContext, SignalBus, ICurrencyController, ICharactersController>();
    scope.Bind<CharacterResourceHarvestBotExecuteSystem>()
        .As<ISystem, IExecuteSystem>()
        .AsSelf()
        .Lazy()
        .WithDeps<GameContext, ICameraProvider>();
    // The counterpart of BuildTargetAddedReactiveSystem for removal. Both take the same optional
    // characters indicator, so they have to treat its absence alike.
    scope.Bind<BuildTargetRemovedReactiveSystem>()
        .As<ISystem, IExecuteSystem, IReactiveSystem>()
        .AsSelf()
        .Lazy()
        .WithDeps<GameContext, Optional<IUiCharactersIndicatorViewPresenter>>();
}

// Scene objects go through BindConfigured and may turn out to be unset; the provider classes are
// built from dependency lists and are bound in any case.
void GameSceneInstallers::BindProviders(Scope &scope) {
    BindConfigured(scope, joystick.Get(), "joystick");
    BindConfigured(scope, indicatorRenderer.Get(), "indicatorRenderer");
    BindConfigured(scope, frameRateMonitor.Get(), "frameRateMonitor");
    scope.Bind<InputProvider>()
        .As<IInputProvider>()
        .AsSelf()
        .WithDeps<SignalBus, Optional<engine::Joystick>, ICameraProvider, Optional<AdConfig>, engine::TweenRunner>()
        .WithArgs(&engine::TweenRunner::Main());
    scope.Bind<BuildingsProvider>().As<IBuildingsProvider>().AsSelf().WithDeps<GameContext>();
    scope.Bind<CharacterProvider>().As<ICharacterProvider>().AsSelf().WithDeps<GameContext>();
    scope.Bind<TargetBuildingProvider>().As<ITargetBuildingProvider>().AsSelf().WithDeps<GameContext>();
    // Unlike the joystick and the indicator renderer, this one is needed: PoolController lists
    // GameSceneConfig without Optional, and CurrencyController, CharactersController and others
    // need PoolController in turn.
    BindConfigured(scope, gameSceneConfig.Get(), "gameSceneConfig");
    scope.Bind<CameraProvider>().As<ICameraProvider>().AsSelf().WithDeps<engine::SceneManager>();
    scope.Bind<UpgradeProvider>().As<IUpgradeProvider>().AsSelf().WithDeps<IBuildingsProvider>();
    // Depends on IMissionsController, which itself needs the game data and currency controllers.
    // This provider therefore sits high in the graph, and giving it to one of those controllers
    // would close a circle.
    scope.Bind<RwUiOfferProvider>()
        .As<IRwUiOfferProvider>()
        .AsSelf()
        .WithDeps<SignalBus, GameConfig, IMissionsController, IPlayerService, IGameDataController>();
}

void GameSceneInstallers::BindFactory(Scope &scope) {
    scope.Bind<CharacterFactory>().As<ICharacterFactory>().AsSelf().WithDeps<IInputProvider>();
    // The view factory is Optional because GamePrefabsInstaller binds it, not this class.
    // LootAnimationFactory below has no such leeway and lists its factory as required.
    scope.Bind<TargetCameraFactory>()
        .As<ITargetCameraFactory>()
        .AsSelf()
        .WithDeps<Optional<TargetCameraView::Factory>>();
    scope.Bind<LootAnimationFactory>().As<ILootAnimationFactory>().AsSelf().WithDeps<LootAnimation::Factory>();
}

// Two collected sets are filled here. ISceneDataLoad classes go to DataLoadController and
// ISetLoadedData classes to GameDataController, and some controllers, such as BuildingsController,
// belong to both. Unlike the systems, these bindings are not marked Lazy.
void GameSceneInstallers::BindControllers(Scope &scope) {
    using engine::SceneManager;
    using engine::Scheduler;
    scope.Bind<TimerMainLevelController>()
        .As<ITimerMainLevelController>()
        .AsSelf()
        .WithDeps<SignalBus, ISceneController, IApplicationState, engine::IPreferences, Scheduler>();
    // The only binding in this class with an explicit order, taken from the controller's own
    // constant. The position of this statement among its neighbours does not express that order.
    scope.Bind<DataLoadController>()
        .As<IDataLoadController>()
        .AsSelf()
        .WithOrder(DataLoadController::StartupOrder)
        .WithDeps<SignalBus, Scope, IGameDataController, All<ISceneDataLoad>, ISceneController, ISoundController,
                  GameConfig, Optional<IInputProvider>, SceneManager>();
    scope.Bind<NavMeshController>()
        .As<INavMeshController, ISceneDataLoad>()
        .AsSelf()
        .WithDeps<SignalBus, ICharactersController, Scheduler>();
    // Takes the whole ISetLoadedData set, so a member of that set that lists IGameDataController
    // would close a dependency circle. None of the ISetLoadedData classes bound here lists it
    // directly; keep it so when adding one.
    scope.Bind<GameDataController>()
        .As<IGameDataController>()
        .AsSelf()
        .WithDeps<SignalBus, IGameDataLoadController, All<IReset>, All<ISetLoadedData>, ILocalStorageDao<GameDataVo>,
                  ISceneController, IApplicationState, engine::Time>();
    scope.Bind<TargetCameraController>()
        .As<ITargetCameraController, ISceneDataLoad>()
        .AsSelf()
        .WithDeps<ICharactersController, ITargetCameraFactory, GameConfig, engine::TweenRunner, Scheduler>()
        .WithArgs(&engine::TweenRunner::Main());
    // Bound by class only, so users ask for PoolController itself. It must stay low in the graph:
    // CharactersController lists PoolController, so adding ICharactersController here would make
    // each of the two need the other.
    scope.Bind<PoolController>()
        .AsSelf()
        .WithDeps<GameSceneConfig, GameConfig, ISceneController, ILootAnimationFactory, SceneManager, Scheduler>();
    // Players, ballista, ads, buildings and characters all list ICurrencyController, so a
    // dependency added here is pulled in by all of them. Check first that the new one does not
    // lead back to this class.
    scope.Bind<CurrencyController>()
        .As<ICurrencyController, ISetLoadedData>()
        .AsSelf()
        .WithDeps<SignalBus, ITimeProvider, PoolController, ILootAnimationFactory, IApplicationState,
                  ILocalizationProvider, GameConfig>();
    scope.Bind<Player>().As<IPlayer>().AsSelf();
    // Rests on two bindings above it, ICurrencyController and IPlayer. BuildingsController and
    // BattleController take it through IPlayerService, so it must not ask for either of them.
    scope.Bind<PlayerService>()
        .As<IPlayerService, ISetLoadedData>()
        .AsSelf()
        .WithDeps<SignalBus, GameConfig, ICurrencyController, IPlayer>();
    scope.Bind<BallistaService>()
        .As<IBallistaService, ISetLoadedData>()
        .AsSelf()
        .WithDeps<SignalBus, GameConfig, ICurrencyController, IAdController>();
    // Ties the level together: the bootstrap, characters, buildings, missions and game data are
    // required, while the input provider and the views are Optional. A view that is absent from
    // the scene therefore must not stop a battle from being set up.
    scope.Bind<BattleController>()
        .As<IBattleController>()
        .AsSelf()
        .WithDeps<SignalBus, ISceneController, IGameDataController, GameConfig, ITargetCameraController,
                  ICharactersController, IBuildingsProvider, IBuildingsController,
                  IProductionAdvanceCharacterExecuteSystem, IProgressBattleController, IBallistaAddedReactiveSystem,
                  IMissionsController, IApplicationState, IPlayerService, IBootstrap, engine::Time, Scheduler,
                  engine::TweenRunner, Optional<IInputProvider>, Optional<UiLoadingView>, Optional<UiLoadingClouds>,
                  Optional<UiLevelNumberViewPresenter>, Optional<IUiCharactersIndicatorViewPresenter>>()
        .WithArgs(&engine::TweenRunner::Main());
    // Each dependency is Optional, so the controller can be built even if the scene sets no
    // indicator renderer and the marker factories are not bound. The two factories come from
    // GamePrefabsInstaller, the renderer from BindProviders.
    scope.Bind<TargetIndicatorsController>()
        .As<ITargetIndicatorsController>()
        .AsSelf()
        .WithDeps<Optional<TargetIndicatorView::Factory>, Optional<TargetIndicatorUnlockView::Factory>,
                  Optional<IndicatorRenderer>>();
    // Even ICurrencyController is Optional for this class, so its code has to test for it,
    // although the binding above normally supplies one.
    scope.Bind<UpgradeSequenceController>()
        .As<IUpgradeSequenceController, ISetLoadedData>()
        .AsSelf()
        .WithDeps<SignalBus, IBuildingsProvider, Optional<engine::Resources>, Optional<ICurrencyController>>();
    scope.Bind<VexoltAdController>()
        .As<IAdController>()
        .AsSelf()
        .WithDeps<SignalBus, ICurrencyController, Optional<AdConfig>, INetworkReachability, Scheduler>();
    // AsSelf matters here: MissionUpgradeBuildingXToLevelY lists the concrete BuildingsController,
    // while the other users in this file go through IBuildingsController.
    scope.Bind<BuildingsController>()
        .As<IBuildingsController, ISceneDataLoad, ISetLoadedData>()
        .AsSelf()
        .WithDeps<SignalBus, GameConfig, ICurrencyController, IBuildingsProvider, ISceneController,
                  IBuildTriggerZoneAddedReactiveSystem, ITradeTentAddedReactiveSystem, IBuildTargetAddedReactiveSystem,
                  IUpgradeTriggerZoneAddedReactiveSystem, ICollectionZoneAddedReactiveSystem, INavMeshController,
                  ITargetBuildingProvider, IPlayerService, ICharactersController, Scheduler>();
    // Needs ICameraHighlightController, which is bound further down and itself needs only
    // IBuildingsController and services that do not list upgrades. Adding
    // IUpgradeBuildingController to the highlight controller would close a circle.
    scope.Bind<UpgradeBuildingController>()
        .As<IUpgradeBuildingController>()
        .AsSelf()
        .WithDeps<SignalBus, GameConfig, IBuildingsController, IGameDataController, Optional<UiHintsViewPresenter>,
                  ICameraHighlightController, ICharactersController, PoolController, ITargetCameraController,
                  IInputProvider, engine::TweenRunner, Scheduler>()
        .WithArgs(&engine::TweenRunner::Main());
    // Sits in both loading sets. Characters come from ICharacterFactory, whose input provider
    // needs the camera provider, so building this controller pulls in that whole chain.
    scope.Bind<CharactersController>()
        .As<ICharactersController, ISceneDataLoad, ISetLoadedData>()
        .AsSelf()
        .WithDeps<SignalBus, Scope, ICharacterFactory, ICurrencyController, PoolController, GameConfig,
                  ISceneController, ITargetBuildingProvider, IBuildingsProvider, ICollectedResourceController,
                  SceneManager>();
    scope.Bind<CollectedResourceController>()
        .As<ICollectedResourceController, ISceneDataLoad, ISetLoadedData>()
        .AsSelf()
        .WithDeps<SignalBus, SceneManager>();
    // The interface does not follow the class name: other classes must ask for
    // IBuildingBuildActionController. The class itself rests on both the upgrade and the highlight
    // controllers.
    scope.Bind<BuildingActionController>()
        .As<IBuildingBuildActionController>()
        .AsSelf()
        .WithDeps<SignalBus, IBuildingsController, ITargetCameraController, PoolController, IUpgradeBuildingController,
                  ICameraHighlightController, GameConfig, IInputProvider, IBuildTriggerZoneAddedReactiveSystem,
                  Scheduler>();
    scope.Bind<CameraHighlightController>()
        .As<ICameraHighlightController>()
        .AsSelf()
        .WithDeps<SignalBus, GameConfig, IBuildingsController, ITargetCameraController, ICharactersController,
                  IInputProvider, PoolController, Scheduler>();
    // Bound by class only, and no dependency list in this file names it. Marking it Lazy would
    // leave nothing here that causes it to be built; the same goes for FeedbacksController,
    // SceneResourceController, BuildingArrowNavigationController and PurchaseHelper.
    scope.Bind<CastleMainDestroyController>()
        .AsSelf()
        .WithDeps<SignalBus, ICharactersController, IInputProvider, ITargetCameraController, GameConfig,
                  PoolController>();
    scope.Bind<FeedbacksController>().AsSelf().WithDeps<SignalBus, PoolController>();
    scope.Bind<ProgressBattleController>()
        .As<IProgressBattleController>()
        .AsSelf()
        .WithDeps<SignalBus, ISceneController, ITargetBuildingProvider, IBuildingsProvider, ICharactersController,
                  ICurrencyController, GameConfig>();
    // ISetLoadedData is its only interface, so the set taken by GameDataController is its one link
    // to the other classes here.
    scope.Bind<CastleLevelUpController>()
        .As<ISetLoadedData>()
        .AsSelf()
        .WithDeps<SignalBus, IPlayerService, ISceneController, Scheduler>();
    scope.Bind<SceneResourceController>()
        .AsSelf()
        .WithDeps<SignalBus, Scope, IDataLoadController, ICharactersController, IGameDataController,
                  IBuildingsController, INavMeshController, SceneManager>();
    // Needs the upgrade zone initialize system by interface, so that lazy system gets built
    // together with this controller.
    scope.Bind<BuildingArrowNavigationController>()
        .AsSelf()
        .WithDeps<SignalBus, GameConfig, IBuildingsController, ISceneController,
                  Optional<IUiBattleActivateMapViewPresenter>, IBuildingsProvider, ITargetIndicatorsController,
                  IUpgradeTriggerZoneInitializeSystem, Optional<engine::SceneManager>>();
    // Takes the Scope besides its listed services. The mission kinds are bound in BindMissions
    // with their own dependencies, so a service that only one kind needs belongs in that kind's
    // list and not in this one.
    scope.Bind<MissionsController>()
        .As<IMissionsController>()
        .AsSelf()
        .WithDeps<SignalBus, Scope, GameConfig, ISceneController, IGameDataController, ICurrencyController,
                  Optional<UiMissionsViewPresenter>, ICameraHighlightController, ILocalizationProvider, Scheduler>();
    // The three purchase classes form a chain: ShopController needs IIapNoAdsController, and
    // IapNoAdsController needs IPurchaseController. This class must not ask for either of the
    // other two. IStorePurchaseListener makes the same object reachable in its listener role.
    scope.Bind<PurchaseController>()
        .As<IPurchaseController, IStorePurchaseListener>()
        .AsSelf()
        .WithDeps<SignalBus, GameConfig, IGameDataLoadController, ISceneController, ICurrencyController,
                  Optional<UiHintsViewPresenter>, IGameDataController, Scheduler>();
    scope.Bind<IapNoAdsController>()
        .As<IIapNoAdsController>()
        .AsSelf()
        .WithDeps<SignalBus, GameConfig, Optional<IUiSettingsOpenViewPresenter>, IGameDataController,
                  ICurrencyController, ILocalizationProvider, ISceneController, IBuildingsProvider,
                  Optional<UiOfferNoAdsViewPresenter>, ITimerMainLevelController, IPurchaseController, Scheduler>();
    scope.Bind<PurchaseHelper>().AsSelf().WithDeps<ISceneController, IPurchaseController, Scheduler>();
    scope.Bind<ShopController>()
        .As<IShopController>()
        .AsSelf()
        .WithDeps<SignalBus, GameConfig, Optional<IUiSettingsOpenViewPresenter>, ISceneController, IIapNoAdsController,
                  Optional<UiShopViewPresenter>, Scheduler>();
}

void GameSceneInstallers::BindSignals(Scope &scope) {
    // The level's own bus: it reaches the application's signals, declares the
    // level's, and drops every subscription made through it with the scope.
    scope.Bind<SignalBus>().FromMethod([](Scope &owner) {
        // The parent scope is searched, not the owner: SignalBus in the owner is the very binding
        // this function is filling, so asking there would lead back here.
        SignalBus *parent = owner.Parent() != nullptr ? owner.Parent()->TryResolve<SignalBus>() : nullptr;
        if (parent == nullptr)
            engine::Log::Error(kOwner, "no application signal bus; the level bus stands alone");
        // With a parent the new bus is built on it; without one an empty bus is made, so level
        // signals still work but application signals do not arrive. The level's signals are
        // declared in both cases, before the bus is handed out and somebody can subscribe.
        auto bus = parent != nullptr ? std::make_unique<SignalBus>(*parent) : std::make_unique<SignalBus>();
        DeclareLevelSignals(*bus);
        return bus;
    });
}

// Transient gives a new object for each request, so two missions of the same kind keep separate
// progress. The other bindings of this class do not ask for that.
void GameSceneInstallers::BindMissions(Scope &scope) {
    // Each kind's own services first, then the base's: markers, camera, currencies, the scene.
    using Markers = ITargetIndicatorsController;
    using Camera = ICameraHighlightController;
    using Scenes = Optional<engine::SceneManager>;
    scope.Bind<MissionBuildBuildingX>()
        .Transient()
        .WithDeps<IBuildingsController, Markers, Camera, ICurrencyController, Scenes>();
    // The currency controller stands among the mission's own services here, so it is not listed
    // again between Camera and Scenes. The same holds for the next two kinds; the others carry it
    // in the base part.
    scope.Bind<MissionGetXResOfTypeY>()
        .Transient()
        .WithDeps<SignalBus, ICurrencyController, ICharactersController, ICollectedResourceController,
                  IGameDataController, Markers, Camera, Scenes>();
    scope.Bind<MissionGetXResOfTypeYFromZ>()
        .Transient()
        .WithDeps<ICurrencyController, IBuildingsProvider, Markers, Camera, Scenes>();
    scope.Bind<MissionSpendXResOfTypeYInZ>()
        .Transient()
        .WithDeps<ICurrencyController, IBuildingsController, Markers, Camera, Scenes>();
    // The one kind that asks for the concrete BuildingsController and not for its interface, which
    // relies on the AsSelf in BindControllers.
    scope.Bind<MissionUpgradeBuildingXToLevelY>()
        .Transient()
        .WithDeps<SignalBus, GameConfig, BuildingsController, Markers, Camera, ICurrencyController, Scenes>();
    scope.Bind<MissionGetLevelX>().Transient().WithDeps<IPlayerService, Markers, Camera, ICurrencyController, Scenes>();
    scope.Bind<MissionWinBattleXTimes>()
        .Transient()
        .WithDeps<IGameDataController, Markers, Camera, ICurrencyController, Scenes>();
}

void GameSceneInstallers::BindModels(Scope &) {}

void GameSceneInstallers::BindEntityFactories(Scope &) {}

void GameSceneInstallers::UseRemoteConfig() {
    // Both pointers come from Construct. If either is null the overlay is skipped with an error,
    // and the level goes on with the bindings and the config values it already has.
    if (_gameConfig == nullptr || _sceneController == nullptr) {
        engine::Log::Error(kOwner, "not injected: the remote-config overlay does not run");
        return;
    }
    // The callback captures the controller and not the installer, so the controller alone has to
    // be alive whenever the callback is called.
    ISceneController &sceneController = *_sceneController;
    // The flag is read once, before Run starts, and only the callback sets it. If it is false now,
    // Run gets false; once the callback has been called, the next installation with the same
    // controller reads true, unless something has reset it in between.
    RemoteConfigOverlay::Run(*_gameConfig, sceneController.IsApplyRemoteData(),
                             [&sceneController] { sceneController.SetIsApplyRemoteData(true); });
}

} // namespace game
