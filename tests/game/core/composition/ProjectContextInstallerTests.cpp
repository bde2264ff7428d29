/*
 * Checks the application scope that the project's installers compose: which services it holds, the
 * order they start in, the process-wide settings it forces, and the shipped prefab and sound
 * content. Most tests go through AppScopeFixture, where Compose installs the bindings and leaves
 * the scope unbuilt, so a test can add probes or spoil texts before calling Build, while
 * ComposeAndBuild does both steps. One test wires an installer by hand to follow a subscription
 * through the destruction of its view. The log filter, the tween runner and the offline SDK are
 * shared by the whole process, so tests set, clear or restore them around their checks.
 */
#include "AppScopeFixture.h"

#include "game/config/tables/IConfigResources.h"
#include "game/config/tables/Placeholders.h"
#include "game/core/save/GameDataVo.h"
#include "game/core/save/JsonSerializerSettings.h"
#include "game/core/save/LocalStorageDao.h"
#include "game/core/scenes/GameDataLoadController.h"
#include "game/core/scenes/SceneController.h"
#include "game/core/services/ApplicationState.h"
#include "game/core/services/GameSettingsProvider.h"
#include "game/core/services/MusicTrackData.h"
#include "game/core/services/RemoteConfigController.h"
#include "game/core/services/SoundController.h"
#include "game/core/services/SoundFxData.h"
#include "game/core/services/TimeProvider.h"
#include "game/core/services/UiNotificationOk.h"
#include "game/core/signals/AppSignals.h"
#include "game/monetisation/AnalyticsController.h"
#include "game/screens/common/UiLoadingClouds.h"
#include "game/screens/common/UiLoadingFast.h"
#include "game/screens/common/UiLoadingView.h"
#include "game/ui_framework/LocalizationProviderVexolt.h"
#include "game/ui_framework/LocalizationSetter.h"
#include "game/ui_framework/ModalWindowController.h"

#include "engine/anim/Animator.h"
#include "engine/signals/SignalBus.h"
#include "engine/tween/TweenRunner.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/FontAsset.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <functional>

namespace {

using composition_test::AppScopeFixture;

// One row of the registration table. The std::function hides the concrete type, so checks for
// unrelated services can sit in one vector and run in one loop.
struct Registration {
    std::string name;
    std::function<bool(engine::Scope &)> isReachable;
};

// T answers for itself and for each interface, as one object.
template <class T, class... Interfaces> Registration Reachable(std::string name) {
    // Each interface pointer is compared after a static_cast because a base subobject may sit at a
    // different address from the object itself. For SceneController the fold tests
    // ISceneController and then IReset, and either one resolving to another object fails the row.
    // With no interfaces the fold is true, leaving only the null check.
    return {std::move(name), [](engine::Scope &scope) {
                T *self = scope.TryResolve<T>();
                return self != nullptr && ((scope.TryResolve<Interfaces>() == static_cast<Interfaces *>(self)) && ...);
            }};
}

// A null expected pointer asks only that some T is registered, as rows 11 and modal 2 do.
// Otherwise the scope must hand out that very object, so an equal copy fails. The pointer is
// captured as it is and has to stay valid until the row runs.
template <class T> Registration Instance(std::string name, const T *expected) {
    return {std::move(name), [expected](engine::Scope &scope) {
                T *found = scope.TryResolve<T>();
                return found != nullptr && (expected == nullptr || found == expected);
            }};
}

class ApplicationScope : public AppScopeFixture {};

TEST_F(ApplicationScope, HoldsEveryRegistrationReachableAsStated) {
    // A fatal assertion inside a helper only leaves that helper. The wrapper makes the test stop
    // as well, so nothing below runs against a half-composed scope.
    ASSERT_NO_FATAL_FAILURE(ComposeAndBuild());
    using Store = game::LocalStorageDao<game::GameDataVo>;
    // The table is filled after the build because several rows look up live children of the
    // composed hierarchy. The labels jump from 16 to 27 because 17 to 26 are signals, which are
    // compared separately below.
    const std::vector<Registration> rows = {
        Reachable<game::ApplicationState, game::IApplicationState>("1 ApplicationState"),
        Reachable<game::LocalizationSetter, game::ILocalizationSetter>("2 LocalizationSetter"),
        Reachable<game::LocalizationProviderVexolt, game::ILocalizationProvider>("3 LocalizationProviderVexolt"),
        Reachable<game::SceneController, game::ISceneController, game::IReset>("4 SceneController"),
        Reachable<game::SoundController, game::ISoundController>("5 SoundController"),
        Reachable<game::AnalyticsController, game::IAnalyticsController>("6 AnalyticsController"),
        Reachable<game::GameDataLoadController, game::IGameDataLoadController>("7 GameDataLoadController"),
        Reachable<game::RemoteConfigController, game::IRemoteConfigController>("8 RemoteConfigController"),
        Reachable<game::GameSettingsProvider, game::IGameSettingsProvider>("9 GameSettingsProvider"),
        Reachable<game::TimeProvider, game::ITimeProvider>("10 TimeProvider"),
        Instance<game::JsonSerializerSettings>("11 JsonSerializerSettings", nullptr),
        Reachable<Store, game::ILocalStorageDao<game::GameDataVo>, game::IDao<game::GameDataVo>>("12 LocalStorageDao"),
        Instance<game::UiSettings>("13 UiSettings", &uiSettings),
        Instance<game::GameConfig>("14 GameConfig", &gameConfig),
        Instance<game::AdConfig>("15 AdConfig", &adConfig),
        Instance<engine::FontAsset>("16 font", resources.Load<engine::FontAsset>("Fonts/Default")),
        Instance<game::UiLoadingView>("27 UiLoadingView",
                                      Child("CanvasLoading/UiLoadingView")->GetComponent<game::UiLoadingView>()),
        Instance<game::UiLoadingClouds>("28 UiLoadingClouds",
                                        Child("CanvasLoading/UiLoadingClouds")->GetComponent<game::UiLoadingClouds>()),
        Instance<game::UiLoadingFast>("29 UiLoadingFast",
                                      Child("CanvasLoading/UiLoadingFast")->GetComponent<game::UiLoadingFast>()),
        Reachable<game::ModalWindowController, game::IModalWindowController>("modal 1 ModalWindowController"),
        Instance<game::UiNotificationOk::Factory>("modal 2 UiNotificationOk.Factory", nullptr),
    };
    // A non-fatal expectation lets the loop go on, so one run names every row that fails.
    for (const Registration &row : rows)
        EXPECT_TRUE(row.isReachable(scope)) << "row " << row.name;

    // Rows 17-26: the application signals, declared in order on the scope's bus.
    const std::vector<std::string> signals = {
        "SignalSaveGame",         "SignalButtonClick",     "SignalShowView",    "SignalHideView",
        "SignalHideAllUi",        "SignalRestoreHiddenUi", "SignalPlaySoundFx", "SignalAnalyticsCustomSend",
        "SignalShowInterstitial", "SignalShowRewarded"};
    // Comparing whole vectors fixes the order and the number of declarations, so an added, missing
    // or moved signal fails here.
    EXPECT_EQ(scope.Resolve<engine::SignalBus>().Declarations(), signals);
}

TEST_F(ApplicationScope, TheStoreAndTheSerializerSettingsAreTheApplicationsOwn) {
    ASSERT_NO_FATAL_FAILURE(ComposeAndBuild());
    auto &settings = scope.Resolve<game::JsonSerializerSettings>();
    EXPECT_TRUE(settings.WritesEnumKeysAsIntegers()) << "the custom resolver is set";
    auto &store = scope.Resolve<game::ILocalStorageDao<game::GameDataVo>>();
    // Addresses are compared, so the store has to use the scope's own settings object and not one
    // with equal contents.
    EXPECT_EQ(&store.JsonSerializerSettings(), &settings);
    // Starts as false and is written only by the callback, so a save that never reports back fails
    // just like one that reports failure.
    bool isSaved = false;
    store.Save(game::GameDataVo(), [&](bool success, int) { isSaved = success; });
    // The result and the file are read only after Flush, so the save has to be finished by the
    // time it returns.
    store.Flush();
    EXPECT_TRUE(isSaved);
    EXPECT_TRUE(files.Exists("/data/gamedata"));
}

TEST_F(ApplicationScope, TheModalPiecesUseTheModalCanvasAndTheWindowTemplate) {
    ASSERT_NO_FATAL_FAILURE(ComposeAndBuild());
    EXPECT_EQ(scope.Resolve<game::ModalWindowController>().Canvas(),
              Child("CanvasModalUi")->GetComponent<engine::Canvas>());
    auto &factory = scope.Resolve<game::UiNotificationOk::Factory>();
    game::UiNotificationOk *first = factory.Create(&Child("CanvasModalUi")->GetTransform());
    game::UiNotificationOk *second = factory.Create(&Child("CanvasModalUi")->GetTransform());
    // Both pointers are dereferenced below, so a null must end the test here.
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second) << "every request makes a new window";
    EXPECT_NE(first->buttonOk.Get(), nullptr);
    EXPECT_NE(first->buttonCloseBg.Get(), nullptr);
    EXPECT_NE(first->textDescription.Get(), nullptr);
    EXPECT_NE(first->buttonOk.Get(), second->buttonOk.Get()) << "references point into each copy";
}

// Starts after the order -100 services and before every order-0 one, or last.
class StartupProbe final : public engine::IInitializable {
public:
    // The readings live in the test instead of the probe, because the probe belongs to the scope
    // and the test needs the values once Build has returned.
    struct Seen {
        bool isApplicationStateStarted = false;
        bool isWatcherStarted = false;
        size_t soundPool = 0;
    };
    // Keeps references only, so the kernel, the scope and the Seen record must all be alive when
    // Initialize runs.
    StartupProbe(engine::Kernel &kernel, engine::Scope &scope, Seen &seen)
        : _kernel(kernel), _scope(scope), _seen(seen) {}
    // Reads side effects to tell which services have already started: a focus subscriber stands
    // for ApplicationState, a log line for RemoteConfigController, and a filled pool for
    // SoundController. Resolving the sound controller here does not count as starting it, which is
    // why the early probe can still find a pool of 0.
    void Initialize() override {
        _seen.isApplicationStateStarted = _kernel.OnFocus().SubscriberCount() > 0;
        _seen.isWatcherStarted = _capture->Contains("[RemoteConfigController] Initialize");
        _seen.soundPool = _scope.Resolve<game::SoundController>().Pool().size();
    }
    // Borrowed, not owned. It must point at a live capture whenever a probe initialises, so the
    // test sets it before Build.
    static engine::LogCapture *_capture;

private:
    engine::Kernel &_kernel;
    engine::Scope &_scope;
    Seen &_seen;
};
engine::LogCapture *StartupProbe::_capture = nullptr;

TEST_F(ApplicationScope, LocalisationStartsFirstThenTheServicesInRegistrationOrder) {
    // Created before composing so that it is already listening when the services log their start.
    engine::LogCapture capture;
    StartupProbe::_capture = &capture;
    ASSERT_NO_FATAL_FAILURE(Compose());
    StartupProbe::Seen early, late;
    // Both registered after the installers: order -100 sorts after the two
    // localisation services, order 0 after every application service.
    scope.Bind<StartupProbe>().WithId("early").WithOrder(-100).FromMethod(
        [&](engine::Scope &owner) { return std::make_unique<StartupProbe>(kernel, owner, early); });
    // The same type is bound twice and told apart by id. Without WithOrder this one stays at order
    // 0, where being bound last puts it behind the application's services.
    scope.Bind<StartupProbe>().WithId("late").FromMethod(
        [&](engine::Scope &owner) { return std::make_unique<StartupProbe>(kernel, owner, late); });
    ASSERT_TRUE(scope.Build());
    // Both probes have run by now, and capture is local to this test, so the shared pointer is
    // cleared.
    StartupProbe::_capture = nullptr;
    EXPECT_FALSE(early.isApplicationStateStarted) << "ApplicationState, registered first, starts after -100";
    EXPECT_FALSE(early.isWatcherStarted);
    EXPECT_EQ(early.soundPool, 0u);
    EXPECT_TRUE(late.isApplicationStateStarted);
    EXPECT_TRUE(late.isWatcherStarted);
    EXPECT_EQ(late.soundPool, 15u);
}

TEST_F(ApplicationScope, ForcesReleaseAndThePlatformSettingsWhateverCameBefore) {
    // Each starting value differs from the one expected later, for example 30 frames against 60
    // and a tween capacity of 10 against 1500. A check can therefore pass only if composing or
    // building really wrote the setting.
    gameConfig.SetBuildType(game::EBuildType::Debug);
    engine::Log::SetFilter(engine::LogFilter::Verbose);
    kernel.Settings() = {30, true, false};
    engine::TweenRunner::Main().SetCapacity(10, 10);
    // Starts after the setup above, so the first captured line belongs to the installer.
    engine::LogCapture capture;
    ASSERT_NO_FATAL_FAILURE(ComposeAndBuild());

    EXPECT_EQ(gameConfig.BuildType(), game::EBuildType::Release);
    EXPECT_EQ(engine::Log::GetFilter(), engine::LogFilter::Release);
    EXPECT_FALSE(engine::Log::Passes(engine::LogLevel::Info));
    EXPECT_FALSE(engine::Log::Passes(engine::LogLevel::Warning));
    EXPECT_TRUE(engine::Log::Passes(engine::LogLevel::Error));
    EXPECT_TRUE(engine::Log::Passes(engine::LogLevel::Assert));
    EXPECT_TRUE(engine::Log::Passes(engine::LogLevel::Exception));
    EXPECT_EQ(kernel.Settings().targetFrameRate, 60);
    EXPECT_FALSE(kernel.Settings().isVSyncOn);
    EXPECT_TRUE(kernel.Settings().isNeverSleep);
    EXPECT_EQ(engine::TweenRunner::Main().TweenCapacity(), 1500u);
    EXPECT_EQ(engine::TweenRunner::Main().SequenceCapacity(), 1500u);

    const auto lines = capture.Lines();
    // Guards the two indexed reads. Only the first two lines are pinned; others may follow, as
    // long as none is an error.
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[0].text, "[ProjectContextInstaller] InstallBindings");
    EXPECT_EQ(lines[1].text, "[ProjectContextInstaller] SetDebugVersion isDebug = False");
    EXPECT_EQ(capture.Count(engine::LogLevel::Error), 0u);
}

TEST_F(ApplicationScope, NoLoadingViewShowsAfterTheBuildThoughTheTemplateShowsThem) {
    const auto *prefab = resources.Load<engine::Template>("Prefabs/ProjectContext");
    // The template is examined first to prove the views begin as shown. Without that, the final
    // checks would also pass on a prefab that was saved with them hidden.
    ASSERT_NE(prefab, nullptr);
    for (const char *view :
         {"CanvasLoading/UiLoadingView", "CanvasLoading/UiLoadingClouds", "CanvasLoading/UiLoadingFast"}) {
        ASSERT_NE(prefab->Root().FindChild(view), nullptr) << view;
        EXPECT_TRUE(prefab->Root().FindChild(view)->ActiveSelf()) << view << " is shown in the template";
    }
    ASSERT_NO_FATAL_FAILURE(ComposeAndBuild());
    EXPECT_FALSE(scope.Resolve<game::UiLoadingView>().GameObject().ActiveSelf());
    EXPECT_FALSE(scope.Resolve<game::UiLoadingClouds>().GameObject().ActiveSelf());
    EXPECT_FALSE(scope.Resolve<game::UiLoadingFast>().GameObject().ActiveSelf());
}

TEST_F(ApplicationScope, TheLoadingViewsAreInjectedSoTheirTextsFollowTheLanguage) {
    // Composes without building, so the labels exist but can still be altered before injection
    // writes to them.
    ASSERT_NO_FATAL_FAILURE(Compose());
    std::vector<engine::Text *> texts;
    for (const char *path :
         {"CanvasLoading/UiLoadingView/Safe/Panel/TextLoading", "CanvasLoading/UiLoadingView/Safe/ButtonSupport/Label",
          "CanvasLoading/UiLoadingClouds/Loader/Label"}) {
        engine::SceneObject *object = Child(path);
        ASSERT_NE(object, nullptr) << path;
        texts.push_back(object->GetComponent<engine::Text>());
        // A marker that survives the build would show that the label was never written. The check
        // below asks only for a different text, so it does not depend on the current language.
        texts.back()->SetText("stale");
    }
    ASSERT_TRUE(scope.Build());
    for (engine::Text *text : texts)
        EXPECT_NE(text->GetText(), "stale") << text->GameObject().Name() << " was written from its key";
}

TEST_F(ApplicationScope, TheShippedSupportButtonOpensTheSupportPage) {
    ASSERT_NO_FATAL_FAILURE(ComposeAndBuild());
    auto &view = scope.Resolve<game::UiLoadingView>();
    view.GameObject().SetActive(true); // as the scene loader shows it
    engine::LogCapture capture;
    // Drops calls recorded while the scope was being built, so the exact comparison below sees
    // only what the click caused.
    sdk::Vexolt::Offline().ClearCalls();
    ASSERT_TRUE(view.buttonSupport->Click());
    EXPECT_TRUE(capture.Contains("[UiSettingsViewPresenter] call Vexolt.OpenSupportPage()"));
    EXPECT_EQ(sdk::Vexolt::Offline().Calls(), (std::vector<sdk::VexoltCall>{{"OpenSupportPage", {""}}}));
}

TEST_F(ApplicationScope, GameLoadsWhileTheSdkIsStillStarting) {
    // A scene with a single object is enough, since the test is about whether loading finishes and
    // not about what it loads.
    content.Add("scenes/game.json", R"({"objects": [{"name": "Boot"}]})");
    ASSERT_NO_FATAL_FAILURE(ComposeAndBuild());
    auto load = scenes.LoadScene("game", engine::LoadSceneMode::Additive);
    // The limit of 20 frames turns a load that never finishes into a failed expectation instead of
    // a hang.
    for (int i = 0; i < 20 && !load->IsDone(); ++i)
        RunFrame();
    EXPECT_TRUE(load->IsDone());
    EXPECT_FALSE(load->HasFailed());
    // Read after the load is done: the SDK is still not initialised, so the scene cannot have
    // waited for it.
    EXPECT_FALSE(sdk::Vexolt::isInitialized());
    EXPECT_FALSE(scope.Resolve<game::IRemoteConfigController>().IsInitialized());
    EXPECT_NE(scenes.GetSceneByName("game"), nullptr);
}

// A loading view whose support button lives outside it, so the button
// outlives the view and shows whether the subscription ended with it.
TEST(ProjectContextInstaller, TheSupportSubscriptionEndsWithTheLoadingView) {
    sdk::OfflineSettings settings;
    sdk::Vexolt::Reset(settings);
    engine::MemoryContentFiles files;
    engine::TypeRegistry types;
    engine::Resources resources(files, types);
    engine::SceneManager scenes(resources);
    scenes.CreateScene("test");
    auto &installer = scenes.CreateObject("ProjectContext").AddComponent<game::ProjectContextInstaller>();
    auto &view = scenes.CreateObject("UiLoadingView").AddComponent<game::UiLoadingView>();
    engine::SceneObject &buttonObject = scenes.CreateObject("ButtonSupport");
    buttonObject.AddComponent<engine::RectTransform>();
    auto &button = buttonObject.AddComponent<engine::Button>();
    view.buttonSupport = &button;
    installer.uiLoadingView = &view;
    engine::Time time;
    // Declared after the scene manager, so it is destroyed first and the installer and view still
    // exist while it goes.
    engine::Scope scope("ProjectContext", time);
    // The filter is process-wide and the application's setup forces it to Release, so the earlier
    // value is saved and put back around Install.
    engine::LogFilter filter = engine::Log::GetFilter();
    scope.Install(installer); // composes only; nothing is built
    engine::Log::SetFilter(filter);

    engine::LogCapture capture;
    // The scope was never built, so a working click shows that the subscription is made during
    // installation.
    ASSERT_TRUE(button.Click());
    EXPECT_EQ(sdk::Vexolt::Offline().Calls().size(), 1u);
    EXPECT_TRUE(capture.Contains("[UiSettingsViewPresenter] call Vexolt.OpenSupportPage()"));

    // Only the log is cleared. The SDK's call list keeps its one entry, so a total still at 1
    // after the second click means that click added nothing.
    capture.Clear();
    scenes.DestroyImmediate(view.GameObject());
    ASSERT_TRUE(button.Click());
    EXPECT_EQ(sdk::Vexolt::Offline().Calls().size(), 1u) << "no page after the view is gone";
    EXPECT_TRUE(capture.Lines().empty());
    // Gives the shared SDK default settings again for whichever test runs next.
    sdk::Vexolt::Reset({});
}

} // namespace

namespace {

class ShippedAppContent : public composition_test::AppScopeFixture {};

TEST_F(ShippedAppContent, TemplateSoundsAndCloudsReadCleanly) {
    ASSERT_NO_FATAL_FAILURE(ComposeAndBuild());
    EXPECT_TRUE(resources.Report().IsEmpty()) << resources.Report().ToString();

    std::vector<std::string> effects;
    for (const game::SoundFxData *fx : resources.LoadAll<game::SoundFxData>("SoundsData/SoundFx")) {
        effects.push_back(fx->Id());
        EXPECT_TRUE(fx->IsValid()) << fx->Id() << " has no clip";
    }
    // The loop above passes without checking anything if no effects load, so one known id is
    // required as well.
    EXPECT_NE(std::find(effects.begin(), effects.end(), "SoundButtonClick_1"), effects.end());
    const auto *theme = resources.Load<game::MusicTrackData>("SoundsData/Music/MainTheme");
    ASSERT_NE(theme, nullptr);
    EXPECT_NE(theme->clip, nullptr);
    EXPECT_GT(theme->clip->Length(), 1.0f);

    auto &clouds = scope.Resolve<game::UiLoadingClouds>();
    ASSERT_NE(clouds.cloudAnimator.Get(), nullptr);
    EXPECT_TRUE(clouds.cloudAnimator->HasParameter("cloudsOn"));
    EXPECT_TRUE(clouds.cloudAnimator->HasParameter("cloudsOff"));
    const auto &clips = clouds.cloudAnimator->Clips();
    // Matches part of the name, so a clip whose name has a prefix or suffix around this text still
    // counts.
    EXPECT_TRUE(std::any_of(clips.begin(), clips.end(), [](const engine::AnimationClip &clip) {
        return clip.name.find("LoadingCloudsCloudsOn") != std::string::npos;
    }));
    EXPECT_NE(scope.Resolve<game::UiLoadingView>().buttonSupport.Get(), nullptr);
}

TEST_F(ShippedAppContent, ButtonClicksPlayTheClickEffect) {
    ASSERT_NO_FATAL_FAILURE(ComposeAndBuild());
    // Fired straight on the bus, so the test covers the path from signal to sound without needing
    // a button.
    scope.Resolve<engine::SignalBus>().Fire(game::SignalButtonClick{});
    // Calling back() on an empty list is undefined, so this has to be fatal.
    ASSERT_FALSE(audio.Calls().empty());
    EXPECT_EQ(audio.Calls().back().clip, "ButtonClick");
}

} // namespace

namespace {

// Counts how often the settings hub indexes the character templates.
class CountingConfigResources final : public game::IConfigResources {
public:
    // The config needs a complete resource source, but only the character templates matter here;
    // the other loads answer with null or empty results.
    engine::Asset *Load(const std::string &) override { return nullptr; }
    std::vector<engine::Asset *> LoadAll(const std::string &) override { return {}; }
    bool IsAlive(const engine::Asset *) const override { return true; }
    std::optional<std::string> LoadText(const std::string &) override { return std::nullopt; }
    // Counts each call whatever path is asked for. The single entry points at this object's own
    // knight, so the double must outlive any index built from it.
    std::vector<game::CharacterTemplateInfo> LoadCharacterTemplates(const std::string &) override {
        ++templateLoads;
        return {{nullptr, "Knight", &knight, false}};
    }
    std::vector<game::NamedSprite> LoadSprites(const std::string &) override { return {}; }
    engine::SceneObject *Instantiate(const engine::Template *) override { return nullptr; }

    game::CharacterData knight;
    int templateLoads = 0;
};

class CharacterTemplateIndex : public composition_test::AppScopeFixture {};

TEST_F(CharacterTemplateIndex, IsBuiltAtInstallAndDroppedWhenTheInstallerGoes) {
    CountingConfigResources counting;
    counting.knight.SetIdentity("Game/Characters/Knight", "Knight");
    // Set before composing because the index is built during setup; any later and the counter
    // would miss that first load.
    gameConfig.SetResources(&counting);
    ASSERT_NO_FATAL_FAILURE(ComposeAndBuild());
    EXPECT_EQ(counting.templateLoads, 1) << "InitCommonData ran";
    // A lookup that leaves the count at 1 was answered from the existing index.
    gameConfig.GetCharactersPrefabById("Knight");
    EXPECT_EQ(counting.templateLoads, 1) << "the index is kept";

    // The scope is disposed before the installer's objects are destroyed. The next lookup finds no
    // index and loads the templates again, taking the count from 1 to 2.
    scope.Dispose();
    scenes.DestroyImmediate(*root);
    gameConfig.GetCharactersPrefabById("Knight");
    EXPECT_EQ(counting.templateLoads, 2) << "Dispose dropped the index";
    // The config belongs to the fixture and outlives the local double, so the pointer is detached
    // before the double is destroyed.
    gameConfig.SetResources(nullptr);
}

} // namespace
