/*
 * Fills the level scope with the game's screens. InstallBindings leaves early in the boot scene;
 * on a level it looks up one canvas per tag and hands it to the Bind method that owns that
 * canvas's screens. Those methods go through BindPair, which turns a view template into a
 * view/presenter binding, and then name the presenter's constructor dependencies by type. Since
 * presenters on one canvas may use presenters of another, and a canvas or template may be absent,
 * many of these links are engine::Optional. The presenter groups are bound last, whichever
 * canvases were found.
 */
#include "game/core/composition/GameUiInstaller.h"

#include "game/battle/IBattleController.h"
#include "game/battle/IProgressBattleController.h"
#include "game/battle/ballista/IBallistaAddedReactiveSystem.h"
#include "game/buildings/upgrades/IBuildingCharacterUpgradeAddedReactiveSystem.h"
#include "game/buildings/upgrades/ICameraHighlightController.h"
#include "game/buildings/upgrades/IUpgradeSequenceController.h"
#include "game/buildings/zones/IBuildTriggerZoneAddedReactiveSystem.h"
#include "game/buildings/zones/IInputProvider.h"
#include "game/characters/registry/ICharactersController.h"
#include "game/config/currencies/ICurrencyController.h"
#include "game/config/currencies/IPlayerService.h"
#include "game/config/tables/GameConfig.h"
#include "game/config/tables/UiSettings.h"
#include "game/core/composition/SceneScopeKind.h"
#include "game/core/composition/UiDebugConsoleTabs.h"
#include "game/core/level/ITargetCameraController.h"
#include "game/core/level/ITimerMainLevelController.h"
#include "game/core/level/PoolController.h"
#include "game/core/providers/IBuildingsProvider.h"
#include "game/core/providers/ICameraProvider.h"
#include "game/core/providers/IUpgradeProvider.h"
#include "game/core/scenes/IGameDataController.h"
#include "game/core/scenes/IGameDataLoadController.h"
#include "game/core/scenes/ISceneController.h"
#include "game/core/scenes/ISceneDataLoad.h"
#include "game/core/services/IGameSettingsProvider.h"
#include "game/core/services/INetworkReachability.h"
#include "game/core/services/ISoundController.h"
#include "game/guidance/IMissionsController.h"
#include "game/monetisation/IAdController.h"
#include "game/monetisation/IIapNoAdsController.h"
#include "game/monetisation/IPurchaseController.h"
#include "game/monetisation/IRwUiOfferProvider.h"
#include "game/screens/battle/UiBallistaViewPresenter.h"
#include "game/screens/battle/UiBattleActivateViewPresenter.h"
#include "game/screens/battle/UiLevelNumberViewPresenter.h"
#include "game/screens/battle/UiVictoryViewPresenter.h"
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
#include "game/ui_framework/DiContainerUiExtensions.h"
#include "game/ui_framework/ILocalizationProvider.h"
#include "game/ui_framework/IModalWindowController.h"
#include "game/ui_framework/WindowsController.h"

#include "engine/audio/IAudioService.h"
#include "engine/input/IHaptics.h"
#include "engine/kernel/Log.h"
#include "engine/kernel/Scheduler.h"
#include "engine/prefs/IPreferences.h"
#include "engine/scene/ObjectRef.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Template.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/signals/SignalBus.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Joystick.h"

#include <optional>
#include <string>
#include <string_view>

namespace game {
namespace {

constexpr const char *kOwner = "GameUiInstaller";

// The canvas of the first active object with the tag; none, silently, when
// the scene has no such canvas.
engine::Canvas *FindCanvas(engine::Scope &scope, std::string_view tag) {
    // The result is null in three cases: the scope has no scene manager, nothing carries the tag,
    // or the tagged object has no Canvas component. Callers treat them alike and skip the screens
    // of that canvas.
    auto *scenes = scope.TryResolve<engine::SceneManager>();
    engine::SceneObject *object = scenes != nullptr ? scenes->FindWithTag(tag) : nullptr;
    return object != nullptr ? object->GetComponent<engine::Canvas>() : nullptr;
}

// One screen: a copy of the view's template under the canvas and its
// presenter, reachable also as `Also`. A template that is missing or holds
// no view is an authoring fault: logged, and the screen is left out.
// The binding is returned for the presenter's own constructor arguments.
template <class TView, class TPresenter, class... Also>
std::optional<PresenterBinding<TPresenter>> BindPair(engine::Scope &scope, const engine::Template *prefab,
                                                     engine::Canvas &canvas) {
    // An unset template pointer and a template whose root lacks TView both end as a null view, so
    // one check below covers both. The component is looked for on the root, so a view placed on a
    // child object needs its own handling.
    const TView *view = prefab != nullptr ? prefab->Root().GetComponent<TView>() : nullptr;
    // With uiHintsView unset, for example, prefab is null, view is null, the error names the view
    // type and the caller receives nullopt. Its if statement then skips WithDeps, and the
    // installation goes on with the next screen.
    if (view == nullptr) {
        engine::Log::Error(kOwner, "no view template for " + engine::ShortTypeName<TView>());
        return std::nullopt;
    }
    auto binding = DiContainerUiExtensions::BindViewPresenter<TView, TPresenter>(scope, *view, canvas);
    // The extra interfaces are added to the same binding, so asking for an interface or for the
    // presenter's own type leads to one presenter. The compile-time test keeps As from being
    // instantiated with an empty list when a screen names no interface.
    if constexpr (sizeof...(Also) > 0)
        binding.template As<Also...>();
    return binding;
}

} // namespace

// Ties the names used by the content to the members they fill. A template member added to the
// class needs an entry here too; otherwise it keeps its null default and BindPair reports its
// screen as missing.
void GameUiInstaller::RegisterType(engine::TypeRegistry &registry) {
    using U = GameUiInstaller;
    registry.Type<U>("GameUiInstaller")
        .Field("gameConfig", &U::gameConfig)
        .Field("uiBattleActivateView", &U::uiBattleActivateView)
        .Field("uiPlayerResourcesView", &U::uiPlayerResourcesView)
        .Field("uiCastleProgressView", &U::uiCastleProgressView)
        .Field("uiSettingsOpenView", &U::uiSettingsOpenView)
        .Field("uiHintsView", &U::uiHintsView)
        .Field("uiCharUpgradeView", &U::uiCharUpgradeView)
        .Field("uiJoystickTutorialView", &U::uiJoystickTutorialView)
        .Field("uiButtonsUpgradeView", &U::uiButtonsUpgradeView)
        .Field("uiBarracksUpgradeView", &U::uiBarracksUpgradeView)
        .Field("uiSettingsView", &U::uiSettingsView)
        .Field("uiBallistaView", &U::uiBallistaView)
        .Field("uiChestReward", &U::uiChestReward)
        .Field("uiVictoryView", &U::uiVictoryView)
        .Field("uiLevelNumberView", &U::uiLevelNumberView)
        .Field("uiBattleActivateMapView", &U::uiBattleActivateMapView)
        .Field("uiLevelUpView", &U::uiLevelUpView)
        .Field("uiMissionsView", &U::uiMissionsView)
        .Field("uiOfferResourcesButtonView", &U::uiOfferResourcesButtonView)
        .Field("uiOfferNoAdsView", &U::uiOfferNoAdsView)
        .Field("uiPurchasedNoAdsView", &U::uiPurchasedNoAdsView)
        .Field("uiShopView", &U::uiShopView)
        .Field("uiMap2DView", &U::uiMap2DView)
        .Field("uiFxView", &U::uiFxView)
        .Field("uiCharactersIndicatorView", &U::uiCharactersIndicatorView)
        .Field("uiDebugConsoleView", &U::uiDebugConsoleView)
        .Field("uiDebugAdIndicationView", &U::uiDebugAdIndicationView)
        .Field("uiBannerDebug", &U::uiBannerDebug);
}

void GameUiInstaller::InstallBindings(engine::Scope &scope) {
    engine::Log::Info(kOwner, "InstallBindings");
    // The boot scene has no level services for the presenters to depend on, so the installer must
    // leave before anything is bound, the presenter groups included.
    if (IsBootSceneActive(scope)) {
        engine::Log::Info(kOwner, "skip InstallBindings");
        return;
    }
    // Each canvas is optional on its own: a scene with the main canvas but no effects canvas still
    // gets its main screens, while presenters that use the effects presenter receive an empty
    // optional.
    if (engine::Canvas *canvas = FindCanvas(scope, CanvasUiTag))
        BindCanvas(scope, *canvas);
    if (engine::Canvas *canvas = FindCanvas(scope, CanvasFxTag))
        BindCanvasFx(scope, *canvas);
    if (engine::Canvas *canvas = FindCanvas(scope, CanvasDynamicTag))
        BindCanvasDynamic(scope, *canvas);
    // Without a configured asset, the application scope's settings asset decides.
    const GameConfig *config = gameConfig != nullptr ? gameConfig : scope.TryResolve<GameConfig>();
    // With no config from either source the developer screens stay out, the same result as a
    // release build. The build type is read once, here, so changing it later does not add or
    // remove these screens for a scope already installed.
    if (config != nullptr && config->BuildType() == EBuildType::Debug) {
        if (engine::Canvas *canvas = FindCanvas(scope, CanvasDebugTag))
            BindCanvasDebug(scope, *canvas);
    }
    BindViewFactory(scope);
    BindSchemes(scope);
}

void GameUiInstaller::BindCanvas(engine::Scope &scope, engine::Canvas &canvas) {
    BindViews(scope, canvas);
    // The provider receives the canvas found by tag as an explicit argument, because the canvas is
    // a scene object and not something this installer binds. It exists just when the main canvas
    // does.
    scope.Bind<CanvasProvider>().As<ICanvasProvider>().AsSelf().WithDeps<engine::ObjectRef<engine::Canvas>>().WithArgs(
        engine::ObjectRef<engine::Canvas>(&canvas));
    // The window service takes the whole set of IUiPresenter bindings instead of a list of
    // screens, so a new screen needs no change here. Without the main canvas there is no window
    // service, even if screens on other canvases were bound.
    scope.Bind<WindowsController>()
        .As<IWindowsController>()
        .AsSelf()
        .WithDeps<engine::All<IUiPresenter>, engine::SignalBus>();
}

void GameUiInstaller::BindCanvasFx(engine::Scope &scope, engine::Canvas &canvas) {
    BindViewsFx(scope, canvas);
}

void GameUiInstaller::BindCanvasDynamic(engine::Scope &scope, engine::Canvas &canvas) {
    BindDynamicUi(scope, canvas);
}

void GameUiInstaller::BindCanvasDebug(engine::Scope &scope, engine::Canvas &canvas) {
    BindDebugUi(scope, canvas);
}

void GameUiInstaller::BindSchemes(engine::Scope &scope) {
    // The groups receive the scope instead of their presenters. This keeps their constructor lists
    // free of screens that may have been left out, and lets UiOfferNoAdsViewPresenter name
    // UiSchemeOfferNoAds as a dependency without the two lists forming a cycle.
    scope.Bind<UiSchemeMainTop>().AsSelf().WithDeps<engine::Scope>();
    scope.Bind<UiSchemeOfferNoAds>().AsSelf().WithDeps<engine::Scope>();
}

// Binds the screens of the main canvas. Several presenters name others that are bound further
// down, so dependencies are declared by type and have to be resolved after this method, not during
// it. When a screen may be missing, those who use it should ask for it as engine::Optional,
// because BindPair leaves a screen out without stopping the installation.
void GameUiInstaller::BindViews(engine::Scope &scope, engine::Canvas &canvas) {
    // The map presenter is asked for by its own type and as optional: it has a template of its
    // own, which may be unset while this panel is present.
    if (auto panel = BindPair<UiBattleActivateView, UiBattleActivateViewPresenter>(scope, uiBattleActivateView, canvas))
        panel->WithDeps<ICharactersController, IBuildingsProvider, ISceneController, IGameDataLoadController,
                        engine::Optional<IBallistaAddedReactiveSystem>,
                        engine::Optional<UiBattleActivateMapViewPresenter>>();
    // Other screens reach this presenter in two ways: the battle map asks for the interface, the
    // missions screen for the concrete type. Both must stay reachable, and both requests are
    // optional.
    if (auto resources =
            BindPair<UiPlayerResourcesView, UiPlayerResourcesViewPresenter, IUiPlayerResourcesViewPresenter>(
                scope, uiPlayerResourcesView, canvas))
        resources->WithDeps<ICurrencyController, ISceneController>();
    if (auto progress =
            BindPair<UiCastleProgressView, UiCastleProgressViewPresenter>(scope, uiCastleProgressView, canvas))
        progress->WithDeps<GameConfig, ISceneController, IPlayerService>();
    // The settings window behind this button is a separate screen bound later in this method, so
    // the button's presenter must cope with its absence.
    if (auto panel = BindPair<UiSettingsOpenView, UiSettingsOpenViewPresenter, IUiSettingsOpenViewPresenter>(
            scope, uiSettingsOpenView, canvas))
        panel->WithDeps<engine::Optional<UiSettingsViewPresenter>, GameConfig, engine::Scheduler>();
    // Both dependencies are optional, so this presenter can be built even where the UI settings
    // asset or the scheduler is not bound.
    if (auto hints = BindPair<UiHintsView, UiHintsViewPresenter>(scope, uiHintsView, canvas))
        hints->WithDeps<engine::Optional<UiSettings>, engine::Optional<engine::Scheduler>>();
    if (auto leader = BindPair<UiCharUpgradeView, UiCharUpgradeViewPresenter>(scope, uiCharUpgradeView, canvas))
        leader->WithDeps<GameConfig, IAdController, IBuildingCharacterUpgradeAddedReactiveSystem, ICharactersController,
                         IUpgradeSequenceController, ICurrencyController, IRwUiOfferProvider, engine::IPreferences>();
    // This presenter also answers to ISceneDataLoad, so code that knows just that interface
    // reaches the same object as the tutorial screen. Dropping the interface here would break such
    // a request without a compile error in this method.
    if (auto joystick = BindPair<UiJoystickTutorialView, UiJoystickTutorialViewPresenter, ISceneDataLoad,
                                 IUiJoystickTutorialViewPresenter>(scope, uiJoystickTutorialView, canvas))
        joystick->WithDeps<engine::Optional<IInputProvider>, engine::Scheduler>();
    if (auto buttons = BindPair<UiButtonsUpgradeView, UiButtonsUpgradeViewPresenter, IUiButtonsUpgradeViewPresenter>(
            scope, uiButtonsUpgradeView, canvas))
        buttons->WithDeps<ICurrencyController, IAdController, IUpgradeProvider>();
    // The presenter is given the scope itself besides its named services, so part of what it uses
    // may not show in this list. Check its own code before removing a binding that looks unrelated
    // to it.
    if (auto barracks =
            BindPair<UiBarracksUpgradeView, UiBarracksUpgradeViewPresenter, IUiBarracksUpgradeViewPresenter>(
                scope, uiBarracksUpgradeView, canvas))
        barracks->WithDeps<engine::Scope, GameConfig, ICurrencyController, IUpgradeProvider, PoolController,
                           IAdController, IBuildingsProvider, engine::IPreferences>();
    // Audio and haptics are optional because they are engine services the platform may not offer.
    // The game's own sound controller and settings provider are required.
    if (auto settings = BindPair<UiSettingsView, UiSettingsViewPresenter>(scope, uiSettingsView, canvas))
        settings->WithDeps<GameConfig, IGameSettingsProvider, ISoundController, engine::Optional<engine::IAudioService>,
                           engine::Optional<engine::IHaptics>>();
    // The returned binding is dropped on purpose: this presenter has no constructor dependencies
    // to declare, and the pair is already registered in the scope by the call.
    BindPair<UiBallistaView, UiBallistaViewPresenter, IUiBallistaViewPresenter>(scope, uiBallistaView, canvas);
    // The interface matters beyond this screen: the resource offer button requires
    // IUiChestRewardPresenter. Leaving uiChestReward unset therefore affects that button as well,
    // not just the chest screen.
    if (auto chest =
            BindPair<UiChestReward, UiChestRewardPresenter, IUiChestRewardPresenter>(scope, uiChestReward, canvas))
        chest->WithDeps<engine::SignalBus, GameConfig, PoolController, IAdController, ILocalizationProvider,
                        IGameDataController, ICurrencyController, ICharactersController>();
    // The battle map is asked for through its interface here, while the battle panel above uses
    // the concrete type. It is optional, so a victory can be shown in a level without the map
    // screen.
    if (auto victory = BindPair<UiVictoryView, UiVictoryViewPresenter>(scope, uiVictoryView, canvas))
        victory->WithDeps<IBattleController, IProgressBattleController, ICurrencyController, IPlayerService, GameConfig,
                          ICharactersController, IAdController, ISceneController, IGameDataLoadController,
                          IMissionsController, engine::IPreferences,
                          engine::Optional<IUiBattleActivateMapViewPresenter>>();
    // Battle progress is optional, so the caption can be built from the scene controller alone.
    if (auto caption = BindPair<UiLevelNumberView, UiLevelNumberViewPresenter>(scope, uiLevelNumberView, canvas))
        caption->WithDeps<ISceneController, engine::Optional<IProgressBattleController>>();
    // UiMap2DViewPresenter is a required dependency, bound at the end of this method, so
    // uiBattleActivateMapView and uiMap2DView have to be set together. The character indicators
    // and the resources panel are optional: the former live on the dynamic canvas, which the scene
    // may lack.
    if (auto map =
            BindPair<UiBattleActivateMapView, UiBattleActivateMapViewPresenter, IUiBattleActivateMapViewPresenter>(
                scope, uiBattleActivateMapView, canvas))
        map->WithDeps<IGameDataLoadController, IBuildingsProvider, UiMap2DViewPresenter,
                      engine::Optional<IUiCharactersIndicatorViewPresenter>, ICameraProvider, ISceneController,
                      engine::Optional<IInputProvider>, GameConfig, ICurrencyController,
                      engine::Optional<IUiPlayerResourcesViewPresenter>>();
    if (auto levelUp = BindPair<UiLevelUpView, UiLevelUpViewPresenter>(scope, uiLevelUpView, canvas))
        levelUp->WithDeps<GameConfig, ISceneController, IBuildingsProvider, IGameDataController, IUpgradeProvider,
                          IBuildTriggerZoneAddedReactiveSystem, ICameraHighlightController>();
    // The effects presenter belongs to the effects canvas and the resources presenter to this one.
    // Either can be missing, and the missions screen is still built from its required services.
    if (auto missions = BindPair<UiMissionsView, UiMissionsViewPresenter>(scope, uiMissionsView, canvas))
        missions->WithDeps<engine::SignalBus, GameConfig, engine::Optional<UiFxViewPresenter>,
                           engine::Optional<UiPlayerResourcesViewPresenter>, ICurrencyController,
                           ITargetCameraController>();
    // IUiChestRewardPresenter is required, not optional, so this button depends on the chest
    // screen bound above being present.
    if (auto offer = BindPair<UiOfferResourcesButtonView, UiOfferResourcesButtonViewPresenter>(
            scope, uiOfferResourcesButtonView, canvas))
        offer->WithDeps<GameConfig, ISceneController, IBuildingsProvider, ITimerMainLevelController,
                        IGameDataController, IRwUiOfferProvider, IUiChestRewardPresenter, engine::Scheduler>();
    // The popup's neighbours, namely the settings button, the purchase confirmation and the
    // presenter group, are optional, while the purchase and network services are required. The
    // group is bound in BindSchemes, after the canvases.
    if (auto popup = BindPair<UiOfferNoAdsView, UiOfferNoAdsViewPresenter>(scope, uiOfferNoAdsView, canvas))
        popup->WithDeps<GameConfig, IPurchaseController, IModalWindowController, engine::Scheduler,
                        INetworkReachability, engine::Optional<UiSettingsOpenViewPresenter>,
                        engine::Optional<UiPurchasedNoAdsViewPresenter>, engine::Optional<UiSchemeOfferNoAds>>();
    BindPair<UiPurchasedNoAdsView, UiPurchasedNoAdsViewPresenter>(scope, uiPurchasedNoAdsView, canvas);
    // The shop shares the purchase confirmation screen with the no-ads popup. Both ask for it as
    // optional, so an unset uiPurchasedNoAdsView removes the confirmation but not the shop.
    if (auto shop = BindPair<UiShopView, UiShopViewPresenter>(scope, uiShopView, canvas))
        shop->WithDeps<GameConfig, ICurrencyController, IPurchaseController, IModalWindowController,
                       IIapNoAdsController, engine::Scheduler, INetworkReachability,
                       engine::Optional<UiPurchasedNoAdsViewPresenter>>();
    // The battle map presenter requires this one by its concrete type, so renaming or splitting it
    // means changing that dependency list too.
    if (auto map2d = BindPair<UiMap2DView, UiMap2DViewPresenter>(scope, uiMap2DView, canvas))
        map2d->WithDeps<GameConfig, PoolController, IGameDataLoadController, ISceneController, engine::Resources>();
}

void GameUiInstaller::BindViewsFx(engine::Scope &scope, engine::Canvas &canvas) {
    // What is asked for here is the resources view itself, not its presenter. It sits on the main
    // canvas, which is looked up separately, hence the optional.
    if (auto fx = BindPair<UiFxView, UiFxViewPresenter>(scope, uiFxView, canvas))
        fx->WithDeps<engine::Optional<UiPlayerResourcesView>>();
}

void GameUiInstaller::BindDynamicUi(engine::Scope &scope, engine::Canvas &canvas) {
    // Bound also as an interface, through which the battle map on the main canvas reaches it. That
    // link is optional, so a scene without the dynamic canvas loses the indicators and keeps the
    // map.
    if (auto indicators = BindPair<UiCharactersIndicatorView, UiCharactersIndicatorViewPresenter,
                                   IUiCharactersIndicatorViewPresenter>(scope, uiCharactersIndicatorView, canvas))
        indicators->WithDeps<GameConfig, ICameraProvider, ICharactersController, ICurrencyController>();
}

void GameUiInstaller::BindDebugUi(engine::Scope &scope, engine::Canvas &canvas) {
    // The tabs start before the console, which shows the first of them.
    if (auto console = BindPair<UiDebugConsoleView, UiDebugConsoleViewPresenter>(scope, uiDebugConsoleView, canvas)) {
        // The tabs are bound inside this branch because they serve the console alone: with no
        // console template they are left out as well. The scope is passed so that a tab can look
        // up the services it shows.
        scope.Bind<UiDebugConsoleTabs>().As<IUiDebugConsoleTabs>().WithDeps<engine::Scope>();
        console->WithDeps<engine::IInput, engine::Optional<IUiDebugConsoleTabs>>();
    }
    // Independent of the console: a missing console template does not stop this screen or the
    // banner screen from being bound. The input provider is required here, while the joystick
    // tutorial takes it as optional.
    if (auto indication =
            BindPair<UiDebugAdIndicationView, UiDebugAdIndicationViewPresenter>(scope, uiDebugAdIndicationView, canvas))
        indication->WithDeps<IAdController, IInputProvider, engine::Scheduler>();
    BindPair<UiBannerDebug, UiBannerDebugPresenter>(scope, uiBannerDebug, canvas);
}

void GameUiInstaller::BindViewFactory(engine::Scope &) {}

} // namespace game
