/*
 * Checks a built level scope from the outside: what is registered and in which order, which
 * interfaces lead to which object, when hooks run, which screens a canvas brings, when table texts
 * are fetched and what an unload disposes. The expected values are lists of class names put
 * together from the tables at the top, and several tests share them, so a moved or added
 * registration is changed there once. Each test builds its scopes through the fixture. Log
 * captures and switches must be in place before the build, because installing and starting both
 * happen inside it.
 */
#include "LevelScopeFixture.h"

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
#include "game/battle/formations/AttackSquadFormation.h"
#include "game/battle/formations/PrototypeSquadFormation.h"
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
#include "game/config/currencies/LootAnimation.h"
#include "game/config/currencies/LootAnimationFactory.h"
#include "game/config/currencies/Player.h"
#include "game/config/currencies/PlayerService.h"
#include "game/core/ecs/Contexts.h"
#include "game/core/ecs/DestroyedCleaner.h"
#include "game/core/ecs/MainBootstrap.h"
#include "game/core/level/FeedbacksController.h"
#include "game/core/level/NavMeshController.h"
#include "game/core/level/PoolController.h"
#include "game/core/level/SceneResourceController.h"
#include "game/core/level/TargetCameraController.h"
#include "game/core/level/TimerMainLevelController.h"
#include "game/core/providers/BuildingsProvider.h"
#include "game/core/providers/CameraProvider.h"
#include "game/core/providers/CharacterProvider.h"
#include "game/core/providers/TargetBuildingProvider.h"
#include "game/core/providers/UpgradeProvider.h"
#include "game/core/scenes/DataLoadController.h"
#include "game/core/scenes/GameDataController.h"
#include "game/core/scenes/ISceneController.h"
#include "game/core/scenes/SceneTypes.h"
#include "game/core/signals/AppSignals.h"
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
#include "game/guidance/missions/MissionBuildBuildingX.h"
#include "game/guidance/missions/MissionGetLevelX.h"
#include "game/guidance/missions/MissionGetXResOfTypeY.h"
#include "game/guidance/missions/MissionGetXResOfTypeYFromZ.h"
#include "game/guidance/missions/MissionSpendXResOfTypeYInZ.h"
#include "game/guidance/missions/MissionUpgradeBuildingXToLevelY.h"
#include "game/guidance/missions/MissionWinBattleXTimes.h"
#include "game/guidance/missions/TargetCameraFactory.h"
#include "game/guidance/missions/TargetCameraView.h"
#include "game/guidance/missions/TargetIndicatorUnlockView.h"
#include "game/guidance/missions/TargetIndicatorView.h"
#include "game/guidance/missions/TargetIndicatorsController.h"
#include "game/monetisation/IapNoAdsController.h"
#include "game/monetisation/PurchaseController.h"
#include "game/monetisation/PurchaseHelper.h"
#include "game/monetisation/RwUiOfferProvider.h"
#include "game/monetisation/ShopController.h"
#include "game/monetisation/VexoltAdController.h"
#include "game/screens/battle/UiBallistaViewPresenter.h"
#include "game/screens/battle/UiBattleActivateViewPresenter.h"
#include "game/screens/battle/UiLevelNumberViewPresenter.h"
#include "game/screens/battle/UiVictoryViewPresenter.h"
#include "game/screens/common/ScreensCommonTypes.h"
#include "game/screens/console/UiBannerDebugPresenter.h"
#include "game/screens/console/UiDebugAdIndicationViewPresenter.h"
#include "game/screens/console/UiDebugConsoleViewPresenter.h"
#include "game/screens/hud/UiCastleProgressViewPresenter.h"
#include "game/screens/hud/UiCharactersIndicatorViewPresenter.h"
#include "game/screens/hud/UiFxViewPresenter.h"
#include "game/screens/hud/UiHintsViewPresenter.h"
#include "game/screens/hud/UiJoystickTutorialViewPresenter.h"
#include "game/screens/hud/UiMissionsViewPresenter.h"
#include "game/screens/hud/UiPlayerResourcesViewPresenter.h"
#include "game/screens/map/UiBattleActivateMapViewPresenter.h"
#include "game/screens/map/UiMap2DViewPresenter.h"
#include "game/screens/offers/UiChestRewardPresenter.h"
#include "game/screens/offers/UiOfferNoAdsViewPresenter.h"
#include "game/screens/offers/UiOfferResourcesButtonViewPresenter.h"
#include "game/screens/offers/UiPurchasedNoAdsViewPresenter.h"
#include "game/screens/offers/UiSchemeMainTop.h"
#include "game/screens/offers/UiSchemeOfferNoAds.h"
#include "game/screens/offers/UiShopViewPresenter.h"
#include "game/screens/settings/UiSettingsOpenViewPresenter.h"
#include "game/screens/settings/UiSettingsViewPresenter.h"
#include "game/screens/upgrades/UiBarracksUpgradeViewPresenter.h"
#include "game/screens/upgrades/UiButtonsUpgradeViewPresenter.h"
#include "game/screens/upgrades/UiCharUpgradeViewPresenter.h"
#include "game/screens/upgrades/UiLevelUpViewPresenter.h"
#include "game/ui_framework/CanvasProvider.h"
#include "game/ui_framework/WindowsController.h"

#include "engine/camera/CameraTypes.h"
#include "engine/ecs/Matcher.h"
#include "engine/tween/TweenRunner.h"

#include <gtest/gtest.h>

#include <ostream>
#include <typeinfo>

namespace {

using namespace game;
using level_scope_test::LevelScopeFixture;
using level_scope_test::SceneSpec;

// Takes classes instead of strings, so a removed or renamed class is caught by the compiler. The
// order of the arguments is the order of the list.
template <class... T> std::vector<std::string> Names() {
    return {engine::ShortTypeName<T>()...};
}

// Lets the expected lists be written as sums. The left side is taken by value, so the named tables
// are not changed when they start a chain.
std::vector<std::string> operator+(std::vector<std::string> a, const std::vector<std::string> &b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// What the installers registered: every scope holds its own scheduler first.
std::vector<std::string> Registered(const engine::Scope &scope) {
    // Needs a scope with at least one registration, since the first name is read and then removed.
    std::vector<std::string> names = scope.RegistrationNames();
    // Checked before it is dropped, so a change of the first entry is reported instead of quietly
    // shifting the list.
    EXPECT_EQ(names.front(), engine::ShortTypeName<engine::Scheduler>());
    names.erase(names.begin());
    return names;
}

// The run-time class names of what a request for every I gives, in order.
template <class I> std::vector<std::string> ClassesOfAll(engine::Scope &scope) {
    std::vector<std::string> names;
    for (I *object : scope.ResolveAll<I>())
        names.push_back(engine::ShortTypeName(typeid(*object)));
    return names;
}

using Cleaner = DestroyedCleaner<GameContext, GameEntity>;

// The tables of the level scope, in registration order.
const std::vector<std::string> kCanvasUiPairs =
    Names<UiBattleActivateView, UiBattleActivateViewPresenter, UiPlayerResourcesView, UiPlayerResourcesViewPresenter,
          UiCastleProgressView, UiCastleProgressViewPresenter, UiSettingsOpenView, UiSettingsOpenViewPresenter,
          UiHintsView, UiHintsViewPresenter, UiCharUpgradeView, UiCharUpgradeViewPresenter, UiJoystickTutorialView,
          UiJoystickTutorialViewPresenter, UiButtonsUpgradeView, UiButtonsUpgradeViewPresenter, UiBarracksUpgradeView,
          UiBarracksUpgradeViewPresenter, UiSettingsView, UiSettingsViewPresenter, UiBallistaView,
          UiBallistaViewPresenter, UiChestReward, UiChestRewardPresenter, UiVictoryView, UiVictoryViewPresenter,
          UiLevelNumberView, UiLevelNumberViewPresenter, UiBattleActivateMapView, UiBattleActivateMapViewPresenter,
          UiLevelUpView, UiLevelUpViewPresenter, UiMissionsView, UiMissionsViewPresenter, UiOfferResourcesButtonView,
          UiOfferResourcesButtonViewPresenter, UiOfferNoAdsView, UiOfferNoAdsViewPresenter, UiPurchasedNoAdsView,
          UiPurchasedNoAdsViewPresenter, UiShopView, UiShopViewPresenter, UiMap2DView, UiMap2DViewPresenter>();
// The same 22 screens in the same order as the pairs above, without the views: only presenters
// have a start-up hook and are held by the window service. A new screen belongs in both lists.
const std::vector<std::string> kCanvasUiPresenters =
    Names<UiBattleActivateViewPresenter, UiPlayerResourcesViewPresenter, UiCastleProgressViewPresenter,
          UiSettingsOpenViewPresenter, UiHintsViewPresenter, UiCharUpgradeViewPresenter,
          UiJoystickTutorialViewPresenter, UiButtonsUpgradeViewPresenter, UiBarracksUpgradeViewPresenter,
          UiSettingsViewPresenter, UiBallistaViewPresenter, UiChestRewardPresenter, UiVictoryViewPresenter,
          UiLevelNumberViewPresenter, UiBattleActivateMapViewPresenter, UiLevelUpViewPresenter, UiMissionsViewPresenter,
          UiOfferResourcesButtonViewPresenter, UiOfferNoAdsViewPresenter, UiPurchasedNoAdsViewPresenter,
          UiShopViewPresenter, UiMap2DViewPresenter>();
const std::vector<std::string> kDebugPairs =
    Names<UiDebugConsoleView, UiDebugConsoleViewPresenter, UiDebugAdIndicationView, UiDebugAdIndicationViewPresenter,
          UiBannerDebug, UiBannerDebugPresenter>();
// At the head of the scope because the fixture adds the prefab installer before the UI installer.
const std::vector<std::string> kTemplateFactories =
    Names<TargetCameraView::Factory, LootAnimation::Factory, TargetIndicatorView::Factory,
          TargetIndicatorUnlockView::Factory, AttackSquadFormation::Factory, PrototypeSquadFormation::Factory>();
// The 29 systems in the order they are registered and handed to the runner. EntityWorldWiring
// compares both, and its counts depend on this table.
const std::vector<std::string> kSystems =
    Names<UpgradeTriggerZoneInitializeSystem, ProduceZoneAddedReactiveSystem, ForgeZoneAddedReactiveSystem,
          BuildTriggerZoneAddedReactiveSystem, UpgradeTriggerZoneAddedReactiveSystem, BuildTargetAddedReactiveSystem,
          ProductionCurrencyAddedReactiveSystem, ProductionCharacterAddedReactiveSystem,
          ProductionAdvanceCharacterAddedReactiveSystem, ProductionResourcesBotAddedReactiveSystem,
          ProductionTradeBotAddedReactiveSystem, ProductionSellerBotAddedReactiveSystem,
          ProductionTransporterBotAddedReactiveSystem, ResourceExchangerAddedReactiveSystem,
          BuildingCharacterUpgradeAddedReactiveSystem, BallistaAddedReactiveSystem, OpenIslandAddedReactiveSystem,
          CollectionZoneAddedReactiveSystem, TradeTentAddedReactiveSystem, ResourcesDisposeAddedReactiveSystem,
          ProductionCharacterExecuteSystem, ProductionAdvanceCharacterExecuteSystem, ProductionCurrencyExecuteSystem,
          BuildingAttackExecuteSystem, BallistaExecuteSystem, SquadRepairExecuteSystem, CollectionZoneExecuteSystem,
          CharacterResourceHarvestBotExecuteSystem, BuildTargetRemovedReactiveSystem>();
// Joystick, IndicatorRenderer, FrameRateMonitor and GameSceneConfig are scene objects given to the
// scene installer; here they stand in line with the classes the scope makes itself.
const std::vector<std::string> kProviders =
    Names<engine::Joystick, IndicatorRenderer, FrameRateMonitor, InputProvider, BuildingsProvider, CharacterProvider,
          TargetBuildingProvider, GameSceneConfig, CameraProvider, UpgradeProvider, RwUiOfferProvider>();
const std::vector<std::string> kFactories = Names<CharacterFactory, TargetCameraFactory, LootAnimationFactory>();
// 31 services. When one is added, check whether it also belongs in the list of started services:
// 25 of these appear there, and DataLoadController is named separately because it starts last.
const std::vector<std::string> kServices =
    Names<TimerMainLevelController, DataLoadController, NavMeshController, GameDataController, TargetCameraController,
          PoolController, CurrencyController, Player, PlayerService, BallistaService, BattleController,
          TargetIndicatorsController, UpgradeSequenceController, VexoltAdController, BuildingsController,
          UpgradeBuildingController, CharactersController, CollectedResourceController, BuildingActionController,
          CameraHighlightController, CastleMainDestroyController, FeedbacksController, ProgressBattleController,
          CastleLevelUpController, SceneResourceController, BuildingArrowNavigationController, MissionsController,
          PurchaseController, IapNoAdsController, PurchaseHelper, ShopController>();
// Registered after the signal bus, at the very end of the level scope. Unlike the services, each
// request makes a new object.
const std::vector<std::string> kMissions =
    Names<MissionBuildBuildingX, MissionGetXResOfTypeY, MissionGetXResOfTypeYFromZ, MissionSpendXResOfTypeYInZ,
          MissionUpgradeBuildingXToLevelY, MissionGetLevelX, MissionWinBattleXTimes>();
// The services of the table with a start-up hook, in table order, the data-load service left out.
const std::vector<std::string> kServicesStarted =
    Names<TimerMainLevelController, GameDataController, PoolController, PlayerService, BallistaService,
          BattleController, UpgradeSequenceController, VexoltAdController, BuildingsController,
          UpgradeBuildingController, CharactersController, CollectedResourceController, BuildingActionController,
          CameraHighlightController, CastleMainDestroyController, FeedbacksController, ProgressBattleController,
          CastleLevelUpController, SceneResourceController, BuildingArrowNavigationController, MissionsController,
          PurchaseController, IapNoAdsController, PurchaseHelper, ShopController>();

// A level scope with the three release canvases: every table, in registration order.
const std::vector<std::string> kLevelScope =
    kTemplateFactories + kCanvasUiPairs + Names<CanvasProvider, WindowsController>() +
    Names<UiFxView, UiFxViewPresenter, UiCharactersIndicatorView, UiCharactersIndicatorViewPresenter>() +
    Names<UiSchemeMainTop, UiSchemeOfferNoAds>() + Names<Contexts, GameContext>() + kSystems +
    Names<Cleaner, MainBootstrap>() + kProviders + kFactories + kServices + Names<engine::SignalBus>() + kMissions;

class LevelScopeTest : public LevelScopeFixture {};

TEST_F(LevelScopeTest, BootScopeHoldsOnlyTheSaveLoadingServices) {
    // Opened before the build, because the skip lines are written while the installers run.
    engine::LogCapture log;
    engine::Scope *boot = BuildBoot();
    ASSERT_NE(boot, nullptr);
    // The inner parentheses keep the commas of the template arguments from splitting the macro's
    // arguments.
    EXPECT_EQ(Registered(*boot), (Names<DataLoadController, GameDataController>()));
    for (const char *line : {"[GameSceneInstallers] skip InstallBindings",
                             "[GamePrefabsInstaller] skip InstallBindings", "[GameUiInstaller] skip InstallBindings"}) {
        EXPECT_TRUE(log.Contains(line)) << line;
    }
    // The entity installer must not even announce a skip, so its name may not occur at all.
    EXPECT_FALSE(log.Contains("GameEcsInstaller"));
    EXPECT_FALSE(log.Contains("UseRemoteConfig")) << "the overlay is not attempted in the boot";
    // The boot scope registers no bus of its own, so this resolves the application's, where level
    // signals are not declared.
    EXPECT_FALSE(boot->Resolve<engine::SignalBus>().IsDeclared<SignalLevelStart>()) << "no level signals";
    // The recording resources were attached in SetUp, so an empty list shows that no table text
    // was asked for.
    EXPECT_TRUE(configResources.textRequests.empty());
}

TEST_F(LevelScopeTest, LevelRegistersEveryTableInOrder) {
    engine::LogCapture log;
    engine::Scope *level = BuildLevel();
    ASSERT_NE(level, nullptr);
    // Compares whole lists: a missing, extra, doubled or moved registration fails here.
    EXPECT_EQ(Registered(*level), kLevelScope);
    for (const char *line : {"[GameSceneInstallers] InstallBindings", "[GameEcsInstaller] InstallBindings",
                             "[GamePrefabsInstaller] InstallBindings", "[GameUiInstaller] InstallBindings"}) {
        EXPECT_TRUE(log.Contains(line)) << line;
    }
    // The log has no skip line from any installer, so none of them mistook the level for the boot.
    EXPECT_FALSE(log.Contains("skip InstallBindings"));
    auto &bus = level->Resolve<engine::SignalBus>();
    // A plain count, to be raised or lowered together with the level's signal declarations.
    EXPECT_EQ(bus.Declarations().size(), 30u);
    EXPECT_TRUE(bus.IsDeclared<SignalSaveGame>()) << "the level bus reaches the application signals";
}

// The authored scene and installer assets, not the fixture's stand-ins: every
// screen's and template factory's template is set, so a level builds all of
// its registrations and each factory makes its object.
TEST_F(LevelScopeTest, ShippedServicesSceneBuildsTheFullScopeWithoutErrors) {
    // These registrations extend the fixture's set and must come before the scene is loaded, since
    // its objects and templates are made from registered types.
    RegisterSceneTypes(types);
    LootAnimation::RegisterType(types);
    // The screens' templates are made of the kit's parts (smart buttons, helpers)
    // and the barracks panel holds its squad preview's camera.
    RegisterScreensCommonTypes(types);
    engine::RegisterCameraTypes(types);
    // Opened before loading, so problems with content and installers during the load are seen as
    // well.
    engine::LogCapture log;
    // An empty level: what its own inventory lacks is no concern here.
    scenes.SetActiveScene(scenes.CreateScene("game_level"));
    // Additive, so the empty level stays active and the installers take the level path.
    auto load = scenes.LoadScene("game", engine::LoadSceneMode::Additive);
    // Loading finishes over frames. The loop gives it at most 5 and stops early once it is done;
    // the assertion below catches a load that needs longer.
    for (int frame = 0; frame < 5 && !load->IsDone(); ++frame)
        RunFrame();
    ASSERT_TRUE(load->IsDone());
    // Found in the loaded scene, because the fixture's Level() knows only contexts made by
    // BuildServices.
    auto *context = scenes.FindObjectOfType<engine::SceneContext>();
    ASSERT_NE(context, nullptr);
    ASSERT_NE(context->Container(), nullptr);
    engine::Scope &level = *context->Container();
    // The same table as for the fixture's hand-made scene, so the two cannot drift apart
    // unnoticed.
    EXPECT_EQ(Registered(level), kLevelScope);
    // Create needs the template behind the factory, so these six calls show that the installer
    // asset has each of them set.
    EXPECT_NE(level.Resolve<TargetCameraView::Factory>().Create(), nullptr);
    EXPECT_NE(level.Resolve<LootAnimation::Factory>().Create(), nullptr);
    EXPECT_NE(level.Resolve<TargetIndicatorView::Factory>().Create(), nullptr);
    EXPECT_NE(level.Resolve<TargetIndicatorUnlockView::Factory>().Create(), nullptr);
    EXPECT_NE(level.Resolve<AttackSquadFormation::Factory>().Create(), nullptr);
    EXPECT_NE(level.Resolve<PrototypeSquadFormation::Factory>().Create(), nullptr);
    for (const engine::LogLine &line : log.Lines()) {
        // Takes the leading tag: in "[Scope] text" the bracket is at index 6, so 7 characters are
        // kept. Without a bracket, npos + 1 wraps to 0 and the owner is empty, which matches none
        // of the names.
        const std::string owner = line.text.substr(0, line.text.find(']') + 1);
        const bool isComposition = owner == "[ContentReport]" || owner == "[Scope]" || owner == "[SceneContext]" ||
                                   owner.find("Installer") != std::string::npos;
        // Only errors from composing the scope count. Errors of other owners may come from the
        // level being empty and are let through.
        EXPECT_FALSE(line.level == engine::LogLevel::Error && isComposition) << line.text;
    }
}

// Each row: the class and what else answers with the same object.
template <class T, class... Interfaces> void ExpectReachable(engine::Scope &scope) {
    // TryResolve gives null for a missing registration, so the failure can name the class.
    T *self = scope.TryResolve<T>();
    // Leaves only this helper; the calling test goes on with its next row, so one run shows all
    // the missing services.
    ASSERT_NE(self, nullptr) << engine::ShortTypeName<T>();
    auto expectSame = [&](auto *answer, auto *wanted, const std::string &as) {
        // Compared as raw addresses. The class pointer is first converted to the interface,
        // because with several base classes an interface part can lie at another address than the
        // object itself.
        EXPECT_EQ(static_cast<const void *>(answer), static_cast<const void *>(wanted))
            << engine::ShortTypeName<T>() << " as " << as;
    };
    (expectSame(scope.TryResolve<Interfaces>(), static_cast<Interfaces *>(self), engine::ShortTypeName<Interfaces>()),
     ...);
}

TEST_F(LevelScopeTest, ServicesAreReachableAsTheirInterfaces) {
    engine::Scope *level = BuildLevel();
    ASSERT_NE(level, nullptr);
    engine::Scope &s = *level;
    ExpectReachable<TimerMainLevelController, ITimerMainLevelController>(s);
    ExpectReachable<DataLoadController, IDataLoadController>(s);
    ExpectReachable<NavMeshController, INavMeshController>(s);
    ExpectReachable<GameDataController, IGameDataController>(s);
    ExpectReachable<TargetCameraController, ITargetCameraController>(s);
    ExpectReachable<CurrencyController, ICurrencyController>(s);
    ExpectReachable<Player, IPlayer>(s);
    ExpectReachable<PlayerService, IPlayerService>(s);
    ExpectReachable<BallistaService, IBallistaService>(s);
    ExpectReachable<BattleController, IBattleController>(s);
    ExpectReachable<TargetIndicatorsController, ITargetIndicatorsController>(s);
    ExpectReachable<UpgradeSequenceController, IUpgradeSequenceController>(s);
    ExpectReachable<VexoltAdController, IAdController>(s);
    ExpectReachable<BuildingsController, IBuildingsController>(s);
    ExpectReachable<UpgradeBuildingController, IUpgradeBuildingController>(s);
    ExpectReachable<CharactersController, ICharactersController>(s);
    ExpectReachable<CollectedResourceController, ICollectedResourceController>(s);
    ExpectReachable<BuildingActionController, IBuildingBuildActionController>(s);
    ExpectReachable<CameraHighlightController, ICameraHighlightController>(s);
    ExpectReachable<ProgressBattleController, IProgressBattleController>(s);
    ExpectReachable<MissionsController, IMissionsController>(s);
    // Reachable in two ways: the fold in the helper makes one comparison for each interface
    // listed.
    ExpectReachable<PurchaseController, IPurchaseController, IStorePurchaseListener>(s);
    ExpectReachable<IapNoAdsController, IIapNoAdsController>(s);
    ExpectReachable<ShopController, IShopController>(s);
    ExpectReachable<InputProvider, IInputProvider>(s);
    ExpectReachable<BuildingsProvider, IBuildingsProvider>(s);
    ExpectReachable<CharacterProvider, ICharacterProvider>(s);
    ExpectReachable<TargetBuildingProvider, ITargetBuildingProvider>(s);
    ExpectReachable<CameraProvider, ICameraProvider>(s);
    ExpectReachable<UpgradeProvider, IUpgradeProvider>(s);
    ExpectReachable<RwUiOfferProvider, IRwUiOfferProvider>(s);
    ExpectReachable<CharacterFactory, ICharacterFactory>(s);
    ExpectReachable<TargetCameraFactory, ITargetCameraFactory>(s);
    ExpectReachable<LootAnimationFactory, ILootAnimationFactory>(s);
    ExpectReachable<CanvasProvider, ICanvasProvider>(s);
    ExpectReachable<WindowsController, IWindowsController>(s);
    ExpectReachable<ProduceZoneAddedReactiveSystem, IProduceZoneAddedReactiveSystem>(s);
    ExpectReachable<ProductionCharacterExecuteSystem, IProductionCharacterExecuteSystem>(s);
    ExpectReachable<ProductionAdvanceCharacterExecuteSystem, IProductionAdvanceCharacterExecuteSystem>(s);
    // The level registers the shared context of the process, not one of its own, so its entities
    // are not tied to a single scope.
    EXPECT_EQ(&s.Resolve<GameContext>(), &Contexts::sharedInstance().game());
    // Arguments given to one registration reach no one else.
    EXPECT_EQ(s.TryResolve<engine::TweenRunner>(), nullptr);
    EXPECT_EQ(s.TryResolve<engine::ObjectRef<engine::Canvas>>(), nullptr);
}

TEST_F(LevelScopeTest, EntityWorldWiring) {
    engine::Scope *level = BuildLevel();
    ASSERT_NE(level, nullptr);
    // The contexts answer only their identifier, the matcher only the cleaner.
    EXPECT_EQ(level->TryResolve<Contexts>(), nullptr);
    // The same class as above, asked for with its identifier, gives the shared instance.
    EXPECT_EQ(level->TryResolve<Contexts>("SceneContext"), &Contexts::sharedInstance());
    EXPECT_EQ(level->TryResolve<engine::Matcher>(), nullptr);
    // The runner is reachable by its interfaces, not by its class.
    EXPECT_EQ(level->TryResolve<MainBootstrap>(), nullptr);
    // Reached through the interface and cast back, because the class itself gives no answer.
    auto *runner = dynamic_cast<MainBootstrap *>(level->TryResolve<IBootstrap>());
    ASSERT_NE(runner, nullptr);
    // Already true after the build: the runner is initialised by its start-up hook and does not
    // wait for a first tick.
    EXPECT_TRUE(runner->IsInitialized());
    // The cleaner comes after all 29 systems, so it is the last one handed to the runner.
    EXPECT_EQ(ClassesOfAll<engine::ISystem>(*level), kSystems + Names<Cleaner>());
    // 1 + 1 + 1 + 4 + 1 = 8, in the order of the message. A system that gains or loses an
    // initialise step changes this number.
    EXPECT_EQ(runner->MainSystems().InitializeCount(), 8u)
        << "the upgrade-zone re-check, the build zones, the production displays, the four bot spawners and the trade "
           "tents";
    // The 29 systems and the cleaner make 30, of which 28 have a step that runs each frame.
    EXPECT_EQ(runner->MainSystems().ExecuteCount(), 28u);
    EXPECT_EQ(runner->MainSystems().CleanupCount(), 2u) << "squad repair and the destroyed-entity cleanup";
    // Clean-up order: squad repair has its turn before the destroyed entities are removed.
    EXPECT_EQ(ClassesOfAll<engine::ICleanupSystem>(*level), (Names<SquadRepairExecuteSystem, Cleaner>()));
}

TEST_F(LevelScopeTest, MissionKindsAreNewOnEveryRequest) {
    engine::Scope *level = BuildLevel();
    ASSERT_NE(level, nullptr);
    // The pointer argument only carries the type, so null will do and is never dereferenced. The
    // lambda returns nothing, which ASSERT_NE requires.
    auto expectFresh = [&]<class T>(T *) {
        T *first = level->TryResolve<T>();
        T *second = level->TryResolve<T>();
        ASSERT_NE(first, nullptr) << engine::ShortTypeName<T>();
        // Two requests in a row must give two objects; a shared one would let two missions of the
        // same kind mix their progress.
        EXPECT_NE(first, second) << engine::ShortTypeName<T>();
    };
    expectFresh(static_cast<MissionBuildBuildingX *>(nullptr));
    expectFresh(static_cast<MissionGetXResOfTypeY *>(nullptr));
    expectFresh(static_cast<MissionGetXResOfTypeYFromZ *>(nullptr));
    expectFresh(static_cast<MissionSpendXResOfTypeYInZ *>(nullptr));
    expectFresh(static_cast<MissionUpgradeBuildingXToLevelY *>(nullptr));
    expectFresh(static_cast<MissionGetLevelX *>(nullptr));
    expectFresh(static_cast<MissionWinBattleXTimes *>(nullptr));
}

TEST_F(LevelScopeTest, StartUpOrder) {
    ASSERT_NE(BuildLevel(), nullptr);
    // Follows the registration order with one exception: DataLoadController is second among the
    // services but starts last, after every other start-up hook. Classes without such a hook are
    // left out. Four systems appear by name because they have a hook in the scope besides what
    // MainBootstrap runs for them.
    const std::vector<std::string> expected =
        kCanvasUiPresenters + Names<WindowsController, UiFxViewPresenter, UiCharactersIndicatorViewPresenter>() +
        Names<UiSchemeMainTop, UiSchemeOfferNoAds, BallistaAddedReactiveSystem, ProductionCharacterExecuteSystem,
              ProductionAdvanceCharacterExecuteSystem, BallistaExecuteSystem, MainBootstrap, InputProvider>() +
        kServicesStarted + Names<DataLoadController>();
    // Read from the trace collected during the build, so it must not be cleared before this line.
    EXPECT_EQ(Traced("Initialize"), expected);
}

TEST_F(LevelScopeTest, ReceiversAndFrameHooksInRegistrationOrder) {
    engine::Scope *level = BuildLevel();
    ASSERT_NE(level, nullptr);
    // The order in which a request for all receivers hands them out, which follows the
    // registration tables: the presenter first, then the services.
    EXPECT_EQ(ClassesOfAll<ISceneDataLoad>(*level),
              (Names<UiJoystickTutorialViewPresenter, NavMeshController, TargetCameraController, BuildingsController,
                     CharactersController, CollectedResourceController>()));
    // A class may be in both lists: BuildingsController, CharactersController and
    // CollectedResourceController receive the scene data and the loaded data.
    EXPECT_EQ(ClassesOfAll<ISetLoadedData>(*level),
              (Names<BuildTriggerZoneAddedReactiveSystem, UpgradeTriggerZoneAddedReactiveSystem,
                     BallistaAddedReactiveSystem, TradeTentAddedReactiveSystem, CurrencyController, PlayerService,
                     BallistaService, UpgradeSequenceController, BuildingsController, CharactersController,
                     CollectedResourceController, CastleLevelUpController>()));
    // The window service holds every presenter, those registered after it included.
    for (IUiPresenter *presenter : level->ResolveAll<IUiPresenter>())
        presenter->Show();
    // UiFxViewPresenter and UiCharactersIndicatorViewPresenter are registered after
    // WindowsController, so finding them in its hidden list shows that it was given the later ones
    // too.
    auto &windows = level->Resolve<WindowsController>();
    windows.HideAll(nullptr);
    std::vector<std::string> hidden;
    for (IUiPresenter *presenter : windows.Hidden())
        hidden.push_back(engine::ShortTypeName(typeid(*presenter)));
    EXPECT_EQ(hidden, (kCanvasUiPresenters + Names<UiFxViewPresenter, UiCharactersIndicatorViewPresenter>()));

    // Drops the start-up lines, so what follows comes from the three calls below.
    trace.clear();
    // Called on the level scope itself, once for each hook, so every class appears once and no
    // frame has to run.
    level->Tick();
    level->LateTick();
    level->FixedTick();
    // MainBootstrap comes first, so the entity systems run before the input provider, the camera
    // and the currencies in each tick.
    EXPECT_EQ(Traced("Tick"), (Names<MainBootstrap, InputProvider, TargetCameraController, CurrencyController>()));
    EXPECT_EQ(
        Traced("LateTick"),
        (Names<UiCharactersIndicatorViewPresenter, MainBootstrap, GameDataController, SceneResourceController>()));
    // Physics steps reach only the entity runner.
    EXPECT_EQ(Traced("FixedTick"), Names<MainBootstrap>());
}

// Which screens exist for the canvases a scene holds and the build type.
struct ScreensRow {
    // Also used as the test's name, so it must be unique and made of letters, digits or
    // underscores.
    const char *name;
    std::vector<std::string> canvasTags;
    bool isDebugBuild;
    bool hasMainScreens;
    bool hasFx;
    bool hasIndicators;
    // True only when the scene has "CanvasDebug" and the build is a debug build; either one alone
    // is not enough.
    bool hasDebugScreens;

    // Found by GoogleTest through the argument's type, so a failure prints the row's name instead
    // of its raw bytes.
    friend void PrintTo(const ScreensRow &row, std::ostream *out) { *out << row.name; }
};

// Uses the parameter interface alone, because the fixture already derives from ::testing::Test and
// TestWithParam would add a second such base.
class LevelScreensTest : public LevelScopeFixture, public ::testing::WithParamInterface<ScreensRow> {};

TEST_P(LevelScreensTest, ScreensFollowTheirCanvas) {
    const ScreensRow &row = GetParam();
    // Release rows keep the build type the application scope forced.
    if (row.isDebugBuild)
        gameConfig.SetBuildType(EBuildType::Debug);
    // Opened after the build type is set and before the build, so it holds what the installers
    // write about canvases.
    engine::LogCapture log;
    // The row's list is passed on as it is, so an empty list really means no canvas and not the
    // three defaults.
    engine::Scope *level = BuildLevel(SceneSpec{row.canvasTags});
    ASSERT_NE(level, nullptr);
    // One screen stands for the whole main group, which is created or left out together; its view,
    // the canvas provider and the window service follow the same canvas.
    EXPECT_EQ(level->TryResolve<UiShopViewPresenter>() != nullptr, row.hasMainScreens);
    EXPECT_EQ(level->TryResolve<UiShopView>() != nullptr, row.hasMainScreens);
    EXPECT_EQ(level->TryResolve<ICanvasProvider>() != nullptr, row.hasMainScreens);
    EXPECT_EQ(level->TryResolve<IWindowsController>() != nullptr, row.hasMainScreens);
    EXPECT_EQ(level->TryResolve<UiFxViewPresenter>() != nullptr, row.hasFx);
    EXPECT_EQ(level->TryResolve<UiCharactersIndicatorViewPresenter>() != nullptr, row.hasIndicators);
    // The three classes are unrelated, so the pointers are turned into void pointers to share one
    // list. Only whether they are null is used.
    for (auto *debug : {static_cast<void *>(level->TryResolve<UiDebugConsoleViewPresenter>()),
                        static_cast<void *>(level->TryResolve<UiDebugAdIndicationViewPresenter>()),
                        static_cast<void *>(level->TryResolve<UiBannerDebugPresenter>())}) {
        EXPECT_EQ(debug != nullptr, row.hasDebugScreens);
    }
    EXPECT_NE(level->TryResolve<UiSchemeMainTop>(), nullptr) << "the groups exist whatever the canvases";
    EXPECT_NE(level->TryResolve<UiSchemeOfferNoAds>(), nullptr);
    for (const engine::LogLine &line : log.Lines()) {
        EXPECT_EQ(line.text.find("Canvas"), std::string::npos) << "a missing canvas logs nothing: " << line.text;
    }
    // Without "CanvasUI" there is no canvas provider to resolve, so the placement is checked only
    // in these rows.
    if (row.hasMainScreens) {
        auto *view = level->TryResolve<UiShopView>();
        auto *canvas = level->Resolve<ICanvasProvider>().Canvas();
        ASSERT_NE(canvas, nullptr);
        // With several canvases in the scene, the provider must give the main one.
        EXPECT_EQ(canvas->GameObject().Tag(), "CanvasUI");
        EXPECT_EQ(view->GetTransform().Parent(), &canvas->GetTransform()) << "views are placed under their canvas";
    }
}

// The flags are debug build, main screens, fx, indicators and debug screens. The last three rows
// differ only in debug canvas and build type: canvas without debug build gives false, both give
// true, debug build without canvas gives false.
INSTANTIATE_TEST_SUITE_P(
    Table, LevelScreensTest,
    ::testing::Values(
        ScreensRow{"AllReleaseCanvases", {"CanvasUI", "CanvasFx", "CanvasDynamic"}, false, true, true, true, false},
        ScreensRow{"NoMainCanvas", {"CanvasFx", "CanvasDynamic"}, false, false, true, true, false},
        ScreensRow{"NoCanvasAtAll", {}, false, false, false, false, false},
        ScreensRow{"DebugCanvasInRelease", {"CanvasUI", "CanvasDebug"}, false, true, false, false, false},
        ScreensRow{"DebugCanvasInDebug", {"CanvasUI", "CanvasDebug"}, true, true, false, false, true},
        ScreensRow{"DebugBuildWithoutDebugCanvas", {"CanvasUI"}, true, true, false, false, false}),
    [](const ::testing::TestParamInfo<ScreensRow> &info) { return std::string(info.param.name); });

// The 18 texts in the order the overlay asks for them, read from left to right and line by line. A
// new table goes in at its place in that order.
const std::vector<std::string> kLocalTexts = {"Json/BuildingsData",  "Json/BuildingsUpgradeData",
                                              "Json/MissionsData",   "Json/MarketsData",
                                              "Json/RwChestData",    "Json/AdsData",
                                              "Json/IapData",        "Json/OffersData",
                                              "Json/GameData",       "Json/RwUiOfferData",
                                              "Json/BallistaData",   "Json/LevelsData",
                                              "Json/IslandsData",    "Json/MapData",
                                              "Json/CharactersData", "Json/KeepsData",
                                              "Json/HousesData",     "Json/ConvertersData"};

TEST_F(LevelScopeTest, OverlayAppliesTheTablesOnceFromRemoteOrLocalText) {
    // Set before the build, like the remote record below, because the overlay runs while the
    // installers do.
    TurnRemoteConfigOn();
    // The value is a text in the JSON, "4", and must arrive as the number 4.0.
    remote.record.game_data = R"([{"Key": "respawnMainPlayerDelay", "Value": "4"}])";
    remote.record.camera_preset = 3;
    engine::LogCapture log;
    ASSERT_NE(BuildLevel(), nullptr);
    std::vector<std::string> localWithoutGameData = kLocalTexts;
    // A table with remote text is not asked for locally, so 17 of the 18 requests remain.
    std::erase(localWithoutGameData, std::string("Json/GameData"));
    EXPECT_EQ(configResources.textRequests, localWithoutGameData)
        << "every table in overlay order, the one with a remote text from it";
    EXPECT_EQ(gameConfig.RespawnMainPlayerDelay(), 4.0f) << "the remote text reached its table";
    EXPECT_TRUE(log.Contains("[GameSceneInstallers] UseRemoteConfig = True"));
    EXPECT_TRUE(log.Contains("[GameSceneInstallers] Vexolt gameConfig camera_preset = 3"));
    // The flag sits in the application scope, which outlives the level. That is why the next level
    // can tell that the tables were already applied.
    EXPECT_TRUE(scope.Resolve<ISceneController>().IsApplyRemoteData());

    // The next level of the same run keeps the tables as they are.
    ASSERT_NO_FATAL_FAILURE(UnloadServices());
    // Request list and log are emptied, so the checks below see only the second level.
    configResources.textRequests.clear();
    log.Clear();
    ASSERT_NE(BuildLevel(), nullptr);
    // Remote configuration is still on, so only the flag kept by the application scope holds the
    // second overlay back.
    EXPECT_TRUE(configResources.textRequests.empty());
    EXPECT_TRUE(log.Contains("[GameSceneInstallers] UseRemoteConfig = True")) << "the switch is still logged";
}

TEST_F(LevelScopeTest, OverlayOffLeavesTheTablesAndTheFlag) {
    engine::LogCapture log;
    ASSERT_NE(BuildLevel(), nullptr);
    // The test does not touch the switch, so this also fixes its default: off.
    EXPECT_TRUE(log.Contains("[GameSceneInstallers] UseRemoteConfig = False"));
    EXPECT_FALSE(log.Contains("camera_preset"));
    EXPECT_TRUE(configResources.textRequests.empty());
    // The flag must stay false, or a later level with the switch on would skip its overlay.
    EXPECT_FALSE(scope.Resolve<ISceneController>().IsApplyRemoteData());
}

TEST_F(LevelScopeTest, GetActualDataPrefersANonEmptyRemoteText) {
    engine::Scope *level = BuildLevel();
    ASSERT_NE(level, nullptr);
    auto *installer = scenes.FindObjectOfType<GameSceneInstallers>(true);
    ASSERT_NE(installer, nullptr);
    // A remote text that is not empty is returned unchanged, and the empty request list below
    // shows that the local one was not read.
    EXPECT_EQ(installer->GetActualData("[1]", "Json/MapData"), "[1]");
    EXPECT_TRUE(configResources.textRequests.empty());
    // An empty text counts as no remote data, so the local file is asked for once. The result is
    // ignored because the recording resources have no text to give.
    installer->GetActualData("", "Json/MapData");
    EXPECT_EQ(configResources.textRequests, std::vector<std::string>{"Json/MapData"});
}

TEST_F(LevelScopeTest, UnloadingTheLevelDisposesItsScope) {
    engine::Scope *level = BuildLevel();
    ASSERT_NE(level, nullptr);
    // Belongs to the level and dies with it, so it is not used after UnloadServices.
    auto &levelBus = level->Resolve<engine::SignalBus>();
    int levelStarts = 0;
    int saves = 0;
    // Both subscriptions stay in local variables until the test ends. The zero counts at the end
    // therefore come from the level's end and not from an early unsubscription.
    engine::Subscription starts =
        levelBus.GetStream<SignalLevelStart>().Subscribe([&](const SignalLevelStart &) { ++levelStarts; });
    engine::Subscription saveRequests =
        levelBus.GetStream<SignalSaveGame>().Subscribe([&](const SignalSaveGame &) { ++saves; });
    // Leaves out everything before the unload, so the last line of the trace belongs to the
    // disposal.
    trace.clear();
    ASSERT_NO_FATAL_FAILURE(UnloadServices());
    const std::vector<std::string> disposed = Traced("Dispose");
    for (const std::string &name : Names<DataLoadController, GameDataController, CurrencyController, MainBootstrap,
                                         WindowsController, engine::SignalBus>()) {
        // Only presence is checked for each name; the position matters for the bus alone.
        EXPECT_NE(std::find(disposed.begin(), disposed.end(), name), disposed.end()) << name;
    }
    // A service may still use the bus in its own disposal, so the bus must be the last to go.
    EXPECT_EQ(disposed.back(), engine::ShortTypeName<engine::SignalBus>()) << "the bus goes after every service";

    engine::Scope *next = BuildLevel();
    ASSERT_NE(next, nullptr);
    // Fired on the new level's bus, to which the old observer was never connected.
    next->Resolve<engine::SignalBus>().Fire(SignalLevelStart{2});
    // Fired on the application's bus, which lives on through both levels. The old observer
    // subscribed through its level's bus, so a connection left over after the unload would make
    // saves 1.
    scope.Resolve<engine::SignalBus>().Fire(SignalSaveGame{});
    EXPECT_EQ(levelStarts, 0);
    EXPECT_EQ(saves, 0) << "an observer of the ended level sees nothing of the next";
}

} // namespace
