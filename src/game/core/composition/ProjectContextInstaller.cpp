/*
 * Sets up the application scope that outlives the single scenes. InstallBindings first applies the
 * build type and frame settings, then creates the signal bus, binds controllers, providers and
 * configured assets, declares the application signals, and last prepares the loading views and the
 * support button. The settings assets must be handed over through SetSettingsAssets beforehand,
 * and the scene references come from the template. The installer itself owns the signal bus and
 * the serializer settings, which the scope knows by plain pointer.
 */
#include "game/core/composition/ProjectContextInstaller.h"

#include "engine/files/IFileSystem.h"
#include "game/config/tables/AdConfig.h"
#include "game/config/tables/GameConfig.h"
#include "game/config/tables/UiSettings.h"
#include "game/core/composition/PersistentDataPath.h"
#include "game/core/save/GameDataVo.h"
#include "game/core/save/JsonSerializerSettings.h"
#include "game/core/save/LocalStorageDao.h"
#include "game/core/scenes/GameDataLoadController.h"
#include "game/core/scenes/SceneController.h"
#include "game/core/services/ApplicationState.h"
#include "game/core/services/GameSettingsProvider.h"
#include "game/core/services/INetworkReachability.h"
#include "game/core/services/RemoteConfigController.h"
#include "game/core/services/SoundController.h"
#include "game/core/services/TimeProvider.h"
#include "game/core/signals/AppSignals.h"
#include "game/monetisation/AnalyticsController.h"
#include "game/screens/common/UiLoadingClouds.h"
#include "game/screens/common/UiLoadingFast.h"
#include "game/screens/common/UiLoadingView.h"
#include "game/ui_framework/LocalizationProviderVexolt.h"
#include "game/ui_framework/LocalizationSetter.h"
#include "game/ui_framework/SystemLanguage.h"

#include "sdk/vexolt/Vexolt.h"

#include "engine/audio/AudioSource.h"
#include "engine/kernel/Kernel.h"
#include "engine/kernel/Log.h"
#include "engine/prefs/IPreferences.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/signals/SignalBus.h"
#include "engine/tween/TweenRunner.h"
#include "engine/ui/Button.h"
#include "engine/ui/FontAsset.h"

namespace game {
namespace {

constexpr const char *kOwner = "ProjectContextInstaller";
constexpr int kTargetFrameRate = 60;
// Room reserved up front for tweens and, below, for sequences.
constexpr size_t kTweenCapacity = 1500;
constexpr size_t kSequenceCapacity = 1500;

// A configured instance bound as its own type; a missing one is an authoring
// fault of the template, logged so the template can be fixed.
template <class T> void BindConfigured(engine::Scope &scope, T *instance, const char *field) {
    // A missing asset is logged and left unbound, and the installation goes on. Consumers that can
    // live without it ask for it as optional, as LocalizationSetter does with the font.
    if (instance == nullptr) {
        engine::Log::Error(kOwner, std::string("the template does not set ") + field);
        return;
    }
    scope.Bind<T>().FromInstance(instance);
}

template <class View>
void BindLoadingView(engine::Scope &scope, const engine::ObjectRef<View> &ref, const char *field) {
    // Binds the view and then hides its object, so a loading screen stays off until it is asked
    // for. An unset reference is reported by BindConfigured, and the second check keeps it from
    // being dereferenced.
    View *view = ref.Get();
    BindConfigured(scope, view, field);
    if (view != nullptr)
        view->GameObject().SetActive(false);
}

// Injects the loading views once the scope is built, so each registers its
// texts with the project-wide registry from the start of the run.
class LoadingViewsInjection final : public engine::IInitializable {
public:
    explicit LoadingViewsInjection(engine::Scope &scope) : _scope(scope) {}

    // The views already exist in the template and are bound as instances, so the scope does not
    // construct them and their dependencies have to be injected by hand.
    void Initialize() override {
        Inject<UiLoadingView>();
        Inject<UiLoadingClouds>();
        Inject<UiLoadingFast>();
    }

private:
    template <class View> void Inject() {
        // A view that the template does not set was never bound, so TryResolve returns null and
        // the view is skipped without a second error.
        if (View *view = _scope.TryResolve<View>())
            _scope.Inject(*view);
    }

    engine::Scope &_scope;
};

} // namespace

void ProjectContextInstaller::RegisterType(engine::TypeRegistry &registry) {
    using P = ProjectContextInstaller;
    // Lists the scene references that the template fills. The settings assets are absent because
    // they arrive through SetSettingsAssets.
    registry.Type<P>("ProjectContextInstaller")
        .Field("musicAudioSource", &P::musicAudioSource)
        .Field("soundAudioSource", &P::soundAudioSource)
        .Field("uiLoadingView", &P::uiLoadingView)
        .Field("uiLoadingClouds", &P::uiLoadingClouds)
        .Field("UiLoadingFast", &P::UiLoadingFast)
        .Field("fontAsset", &P::fontAsset);
}

// Call this before InstallBindings, which reads the pointers once to set the build type, bind the
// assets and initialise the config.
void ProjectContextInstaller::SetSettingsAssets(UiSettings *uiSettingsAsset, GameConfig *gameConfigAsset,
                                                AdConfig *adConfigAsset) {
    uiSettings = uiSettingsAsset;
    gameConfig = gameConfigAsset;
    adConfig = adConfigAsset;
}

void ProjectContextInstaller::InstallBindings(engine::Scope &scope) {
    engine::Log::Info(kOwner, "InstallBindings");
    // The build type and log filter are set before any binding, so what follows already runs under
    // the chosen filter.
    SetProjectSettings(scope);
    InstallSignalBus(scope);
    BindControllers(scope);
    BindProviders(scope);
    BindSettings(scope);
    BindModels(scope);
    // Needs the bus made by InstallSignalBus; called earlier it would dereference a null pointer.
    DeclareProjectSignals();
    // A missing config was already logged by BindSettings, so it is just skipped here.
    if (gameConfig != nullptr)
        gameConfig->InitCommonData();
    BindLoadingViews(scope);
    SubscribeSupportButton();
}

// Keeps the config's build type and the log filter in step: true gives Debug with the Verbose
// filter, false gives Release with the Release filter. The filter changes even when there is no
// config.
void ProjectContextInstaller::SetDebugVersion(bool isDebug) {
    engine::Log::InfoF(kOwner, "SetDebugVersion isDebug = {0}", isDebug);
    if (gameConfig != nullptr)
        gameConfig->SetBuildType(isDebug ? EBuildType::Debug : EBuildType::Release);
    engine::Log::SetFilter(isDebug ? engine::LogFilter::Verbose : engine::LogFilter::Release);
}

void ProjectContextInstaller::SetProjectSettings(engine::Scope &scope) {
    SetDebugVersion(_isDebugRun);
    if (auto *kernel = scope.TryResolve<engine::Kernel>()) {
        kernel->Settings().targetFrameRate = kTargetFrameRate;
        // Vertical sync is turned off so that the target of 60 frames per second sets the pace
        // instead of the display.
        kernel->Settings().isVSyncOn = false;
        kernel->Settings().isNeverSleep = true;
    } else {
        engine::Log::Error(kOwner, "no kernel in the scope: frame settings not applied");
    }
    engine::TweenRunner::Main().SetCapacity(kTweenCapacity, kSequenceCapacity);
}

void ProjectContextInstaller::InstallSignalBus(engine::Scope &scope) {
    // The member holds the ownership, as the scope gets a raw pointer. The installer must
    // therefore outlive the use of the bus.
    _signalBus = std::make_shared<engine::SignalBus>();
    scope.Bind<engine::SignalBus>().FromInstance(_signalBus.get());
}

void ProjectContextInstaller::BindControllers(engine::Scope &scope) {
    using namespace engine;
    scope.Bind<ApplicationState>().As<IApplicationState>().AsSelf().WithDeps<Kernel, INetworkReachability>();
    // The setter and the provider below share the order -100, which no other controller here sets,
    // and the setter depends on the provider. Keep the two orders aligned when changing either.
    scope.Bind<LocalizationSetter>()
        .As<ILocalizationSetter>()
        .AsSelf()
        .Lazy()
        .WithOrder(-100)
        .WithDeps<GameConfig, Optional<FontAsset>, ILocalizationProvider, SceneManager>();
    scope.Bind<LocalizationProviderVexolt>()
        .As<ILocalizationProvider>()
        .AsSelf()
        .WithOrder(-100)
        .WithDeps<GameConfig, IRemoteConfigController, IPreferences, Optional<ISystemLanguage>>();
    // The loading views are optional because BindLoadingView leaves unset ones unbound.
    scope.Bind<SceneController>()
        .As<ISceneController, IReset>()
        .AsSelf()
        .WithDeps<SceneManager, Kernel, GameConfig, Optional<UiLoadingView>, Optional<UiLoadingClouds>>();
    // The two audio sources have the same type, so position alone tells them apart: music first,
    // then sound. Swapping them would still compile.
    scope.Bind<SoundController>()
        .As<ISoundController>()
        .AsSelf()
        .WithDeps<SignalBus, IGameSettingsProvider, Resources, SceneManager, ObjectRef<AudioSource>,
                  ObjectRef<AudioSource>>()
        .WithArgs(musicAudioSource, soundAudioSource);
    scope.Bind<AnalyticsController>()
        .As<IAnalyticsController>()
        .AsSelf()
        .WithDeps<SignalBus, GameConfig, ISceneController>();
    scope.Bind<GameDataLoadController>()
        .As<IGameDataLoadController>()
        .AsSelf()
        .WithDeps<ILocalStorageDao<GameDataVo>, ISceneController, Time>();
    // Built by a factory so that the controller gets the scheduler of the scope that creates it.
    scope.Bind<RemoteConfigController>().As<IRemoteConfigController>().AsSelf().FromMethod(
        [](Scope &owner) { return std::make_unique<RemoteConfigController>(owner.GetScheduler()); });
}

void ProjectContextInstaller::BindProviders(engine::Scope &scope) {
    using Store = LocalStorageDao<GameDataVo>;
    scope.Bind<GameSettingsProvider>().As<IGameSettingsProvider>().AsSelf().WithDeps<engine::IPreferences>();
    scope.Bind<TimeProvider>().As<ITimeProvider>().AsSelf().WithDeps<engine::Kernel>();
    _jsonSerializerSettings = std::make_shared<JsonSerializerSettings>(JsonSerializerSettings::WithCustomResolver());
    scope.Bind<JsonSerializerSettings>().FromInstance(_jsonSerializerSettings.get());
    // The factory below keeps its own shared reference, so the settings stay alive for the store
    // even if the member is reset. The scope's binding above relies on the member.
    std::shared_ptr<const JsonSerializerSettings> settings = _jsonSerializerSettings;
    // The file system and the save folder are resolved when the store is built, not while
    // installing, so they need to be bound by then.
    scope.Bind<Store>().As<ILocalStorageDao<GameDataVo>, IDao<GameDataVo>>().AsSelf().FromMethod(
        [settings](engine::Scope &owner) {
            return std::make_unique<Store>(owner.Resolve<engine::IFileSystem>(),
                                           owner.Resolve<PersistentDataPath>().path, GameDataSaveFile, settings);
        });
}

void ProjectContextInstaller::BindSettings(engine::Scope &scope) {
    BindConfigured(scope, uiSettings, "uiSettings");
    BindConfigured(scope, gameConfig, "gameConfig");
    BindConfigured(scope, adConfig, "adConfig");
    BindConfigured(scope, fontAsset, "fontAsset");
}

void ProjectContextInstaller::BindModels(engine::Scope &) {}

void ProjectContextInstaller::DeclareProjectSignals() {
    DeclareAppSignals(*_signalBus);
}

void ProjectContextInstaller::BindLoadingViews(engine::Scope &scope) {
    BindLoadingView(scope, uiLoadingView, "uiLoadingView");
    BindLoadingView(scope, uiLoadingClouds, "uiLoadingClouds");
    // Inside this class the name UiLoadingFast means the member, which hides the view type of the
    // same name.
    BindLoadingView(scope, UiLoadingFast, "UiLoadingFast");
    scope.Bind<LoadingViewsInjection>().WithDeps<engine::Scope>();
}

void ProjectContextInstaller::SubscribeSupportButton() {
    // The button is optional: with no loading view, or a view without a support button, nothing is
    // subscribed.
    UiLoadingView *view = uiLoadingView.Get();
    engine::Button *button = view != nullptr ? view->buttonSupport.Get() : nullptr;
    if (button == nullptr)
        return;
    engine::Subscription clicks = button->OnClick().Subscribe([] {
        engine::Log::Info("UiSettingsViewPresenter", "call Vexolt.OpenSupportPage()");
        sdk::Vexolt::OpenSupportPage("");
    });
    // Ends the click subscription together with the view's object. The lambda is mutable because
    // disposing changes its captured copy of the subscription.
    view->GameObject().Lifetime().OnEnd([clicks]() mutable { clicks.Dispose(); });
}

// Counterpart of the InitCommonData call in InstallBindings, with the same null check for a config
// that was never set.
void ProjectContextInstaller::OnDestroy() {
    if (gameConfig != nullptr)
        gameConfig->Dispose();
}

} // namespace game
