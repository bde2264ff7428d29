/*
 * Wires real scene, save and engine services together with recording neighbours, so that tests can
 * step the game frame by frame. The constructor registers the content's types, binds and builds
 * the application scope, and hooks the scenes into the kernel's phases; Boot then loads "game",
 * and each kernel frame moves everything on. Each load of "game" builds a child scope, chosen by
 * the scene that is active at that moment, and its unload disposes of it. What the neighbours are
 * told goes into one shared journal and each scope built into another, which the tests compare.
 * Members are declared in the order they depend on each other, so that order must be kept.
 */
#pragma once
// The game's boot and level loading run headless over the shipped scenes:
// a kernel on a fixed step, the scene runtime over content/, the
// application scope's scene and save services over a data folder on disk,
// and a stand-in for the scene container of "game" that builds the boot
// scope or a level scope (with recording neighbours) whenever "game" loads.

#include "game/core/scenes/SceneFixture.h"
#include "game/guidance/tutorial/TutorialTypes.h"

#include "game/battle/formations/AttackSquadFormation.h"
#include "game/battle/formations/FormationTypes.h"
#include "game/battle/formations/PrototypeSquadFormation.h"
#include "game/buildings/components/BuildingComponentTypes.h"
#include "game/buildings/zones/NullInputProvider.h"
#include "game/characters/attack/WeaponTypes.h"
#include "game/core/ecs/GameContext.h"
#include "game/core/providers/BuildingsProvider.h"
#include "game/core/providers/TargetBuildingProvider.h"
#include "game/core/scenes/DataLoadController.h"
#include "game/core/scenes/GameDataController.h"
#include "game/core/scenes/GameDataLoadController.h"
#include "game/core/scenes/ISceneDataLoad.h"
#include "game/core/scenes/ISetLoadedData.h"
#include "game/core/scenes/SceneController.h"
#include "game/core/scenes/SceneLoadedDto.h"
#include "game/core/scenes/SceneTypes.h"
#include "game/core/signals/AppSignals.h"
#include "game/core/signals/LevelSignals.h"
#include "game/economy/bots/BotTypes.h"
#include "game/economy/production/ProductionTypes.h"
#include "game/economy/trade/OcTradeTent.h"
#include "game/guidance/missions/IndicatorRenderer.h"
#include "game/screens/UiBallistaLevelView.h"
#include "game/screens/common/UiCanvasViews.h"
#include "game/screens/common/UiWorldCanvasViews.h"
#include "game/screens/console/FrameRateMonitor.h"
#include "game/ui_framework/LocalizationItem.h"
#include "game/ui_framework/UiView.h"
#include "game/ui_framework/UiViewCanvasGroup.h"
#include "game/ui_framework/UiViewCanvasParent.h"

#include "engine/audio/AudioClip.h"
#include "engine/behaviour/GraphLibrary.h"
#include "engine/behaviour/GraphOwner.h"
#include "engine/behaviour/TaskRegistry.h"
#include "engine/camera/CameraTypes.h"
#include "engine/di/Scope.h"
#include "engine/di/ScopeTicker.h"
#include "engine/nav/NavSurface.h"
#include "engine/nav/NavSystem.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/render/RenderTypes.h"
#include "engine/scene/ObjectRef.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/signals/SignalBus.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UiTypes.h"
#include "game/buildings/components/LevelView.h"
#include "game/buildings/upgrades/UpgradeSequence.h"
#include "game/buildings/zones/CollectionCurrencyView.h"
#include "game/characters/CharacterData.h"
#include "game/characters/CharacterGraphTypes.h"
#include "game/characters/CharacterView.h"
#include "game/config/currencies/CurrencyAmountField.h"
#include "game/core/services/SoundFxData.h"
#include "game/screens/common/UiCurrencyView.h"
#include "platform/DirectoryContentFiles.h"
#include "platform/DiskFileSystem.h"

#include <functional>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace e2e {

using scenes_test::Journal;

// Only the calls to ShowInput are recorded; all else is left to the null provider.
class JournalInput final : public game::NullInputProvider {
public:
    explicit JournalInput(Journal &journal) : _journal(journal) {}
    void ShowInput(bool isShown) override { _journal.push_back(isShown ? "show input" : "hide input"); }

private:
    // Borrowed from the harness, which declares the journal before its recorders, so it outlives
    // them.
    Journal &_journal;
};

// Writes down how many cameras and surfaces it was handed. Named "camera" and given 2 and 1, it
// adds "camera inventory: cameras 2, surfaces 1". The name tells instances that share a journal
// apart.
class JournalSceneData final : public game::ISceneDataLoad {
public:
    JournalSceneData(Journal &journal, std::string name) : _journal(journal), _name(std::move(name)) {}
    void SetSceneData(game::SceneLoadedDto &data) override {
        _journal.push_back(_name + " inventory: cameras " + std::to_string(data.VirtualCameras.size()) + ", surfaces " +
                           std::to_string(data.NavMeshSurfaces.size()));
    }

private:
    Journal &_journal;
    std::string _name;
};

// The data itself is ignored; the flag alone decides between "new profile" and "loaded".
class JournalSetter final : public game::ISetLoadedData {
public:
    JournalSetter(Journal &journal, std::string name) : _journal(journal), _name(std::move(name)) {}
    void SetLoadedData(const std::shared_ptr<game::GameDataVo> &, bool useDefaultData) override {
        _journal.push_back(_name + (useDefaultData ? " save: new profile" : " save: loaded"));
    }

private:
    Journal &_journal;
    std::string _name;
};

// The shipped "game" scene names its real container and installers; here
// BuildSceneScope does their job, so inert stand-ins take their names.
struct StandInSceneContext final : engine::Component {
    std::vector<std::string> settingsInstallers; // paths only: the installers are not loaded here
};
// The references are held as plain scene objects, and nothing in the harness reads them.
struct StandInGameSceneInstallers final : engine::Component {
    engine::ObjectRef<engine::SceneObject> joystick;
    engine::ObjectRef<engine::SceneObject> gameSceneConfig;
    engine::ObjectRef<engine::SceneObject> indicatorRenderer;
    engine::ObjectRef<engine::SceneObject> frameRateMonitor;
};

// The trees and rocks as content: their fields, none of their services.
class StandInCollectable : public engine::Component {
public:
    game::CurrencyAmountPtr collectedCurrency;
    float health = 100.0f;
    bool shouldRepair = true;
    float repairTime = 10.0f;
    engine::ObjectRef<game::LevelView> levelView;
    glm::vec3 lootSpawnOffset{0.0f};
};

// The reward chest spots and their chests, the same way.
struct StandInChestSpot final : engine::Component {
    std::vector<engine::ObjectRef<engine::SceneObject>> chests;
    // Stored in the content as "template", which is a keyword in C++ and can't be a member's name;
    // the registration joins the two.
    engine::ObjectRef<engine::SceneObject> itemTemplate;
    engine::ObjectRef<engine::SceneObject> requiredBuildingToActivate;
    engine::ObjectRef<engine::SceneObject> activateTriggerZone;
    std::vector<engine::ObjectRef<engine::SceneObject>> placementData;
};
struct StandInChest final : engine::Component {
    game::CurrencyAmountPtr collectedCurrency;
    bool dropOnTheGround = false;
    int32_t maxInDrop = 5;
    std::string caption;
    const engine::Sprite *icon = nullptr;
};

// Binds each struct to the type name the scenes use for it. The strings are keys of the content
// and must match it exactly, while the C++ names may differ. It has to run before the first scene
// loads.
inline void RegisterSceneContainerStandIns(engine::TypeRegistry &types) {
    types.Type<StandInChestSpot>("RwChestPlacement")
        .Field("chests", &StandInChestSpot::chests)
        .Field("template", &StandInChestSpot::itemTemplate)
        .Field("requiredBuildingToActivate", &StandInChestSpot::requiredBuildingToActivate)
        .Field("activateTriggerZone", &StandInChestSpot::activateTriggerZone)
        .Field("placementData", &StandInChestSpot::placementData);
    types.Type<StandInChest>("RwChestPlacementItemData")
        .Field("collectedCurrency", &StandInChest::collectedCurrency)
        .Field("dropOnTheGround", &StandInChest::dropOnTheGround)
        .Field("maxInDrop", &StandInChest::maxInDrop)
        .Field("caption", &StandInChest::caption)
        .Field("icon", &StandInChest::icon);
    // Known to the content as InteractiveObject, so the trees and rocks of the level become this
    // struct.
    types.Type<StandInCollectable>("InteractiveObject")
        .Field("collectedCurrency", &StandInCollectable::collectedCurrency)
        .Field("health", &StandInCollectable::health)
        .Field("shouldRepair", &StandInCollectable::shouldRepair)
        .Field("repairTime", &StandInCollectable::repairTime)
        .Field("levelView", &StandInCollectable::levelView)
        .Field("lootSpawnOffset", &StandInCollectable::lootSpawnOffset);
    types.Type<StandInSceneContext>("SceneContext")
        .Field("settingsInstallers", &StandInSceneContext::settingsInstallers);
    types.Type<StandInGameSceneInstallers>("GameSceneInstallers")
        .Field("joystick", &StandInGameSceneInstallers::joystick)
        .Field("gameSceneConfig", &StandInGameSceneInstallers::gameSceneConfig)
        .Field("indicatorRenderer", &StandInGameSceneInstallers::indicatorRenderer)
        .Field("frameRateMonitor", &StandInGameSceneInstallers::frameRateMonitor);
    // Registered by name with no fields of its own here.
    types.Type<game::IndicatorRenderer>("IndicatorRenderer");
    game::FrameRateMonitor::RegisterType(types);
}

// Members are built from top to bottom and destroyed from bottom to top. Services therefore stand
// above the scopes that borrow them, and the content, the registry and the resources above the
// scenes that load through them. Moving a member can leave a reference to something not yet built
// or already gone.
class HeadlessGame {
public:
    // The data folder outlives the object: a second game on the same path continues from the first
    // one's save. Travel indices count into sceneOrder, so with the default LoadTravelLevel(0)
    // goes to island_1.
    explicit HeadlessGame(std::string dataDir, std::vector<std::string> sceneOrder = {"island_1"})
        : _dataDir(std::move(dataDir)) {
        // All types are registered before anything is loaded, since scenes and templates name
        // their components by these registrations.
        engine::Collider::RegisterTypes(types);
        engine::NavSurface::RegisterTypes(types);
        engine::RegisterAnimTypes(types);
        engine::RegisterCameraTypes(types);
        engine::RegisterRenderTypes(types);
        engine::RegisterUiTypes(types);
        game::RegisterSceneTypes(types);
        game::UiView::RegisterType(types);              // the base of the zone canvases' views
        game::UiBallistaLevelView::RegisterType(types); // the ballista's experience panel
        game::RegisterBuildingComponentTypes(types);
        game::RegisterWeaponTypes(types);             // the tool marks on trees and rocks
        game::UiCurrencyView::RegisterType(types);    // the zone canvases' counters
        game::UiViewCanvasGroup::RegisterType(types); // bases of the world canvases' views
        game::UiViewCanvasParent::RegisterType(types);
        game::RegisterWorldCanvasViewTypes(types);   // building markers, the converter canvas, counter collections
        game::RegisterCanvasViewRows(types);         // the collect canvas's view
        game::RegisterFormationTypes(types);         // the piles' slots and the barracks' squad layouts
        game::RegisterProductionTypes(types);        // producers, converters and collection zones
        game::RegisterBotTypes(types);               // the Keep's harvester spawner and setters
        game::LocalizationItem::RegisterType(types); // rows of the harvester's markers' texts
        game::OcTradeTent::RegisterType(types);      // the main level's market
        game::SoundFxData::RegisterType(types);      // named by the leader's definition,
        game::UpgradeSequence::RegisterType(types);  // as are his stat sequences
        game::CharacterData::RegisterType(types);
        engine::GraphOwner::RegisterTypes(types); // the leader's template
        game::CharacterView::RegisterType(types);
        game::RegisterTutorialTypes(types); // the main level's tutorial
        RegisterSceneContainerStandIns(types);
        game::RegisterCharacterGraphTypes(behaviourTasks);
        engine::AddUiLoaders(resources);    // the joystick's sprites
        engine::AddAudioLoaders(resources); // the soldiers' spawn sounds
        // Made in the body, not in member initialisers, because the scenes they work on are
        // declared below them and don't exist until all members are built.
        physics = std::make_unique<engine::PhysicsSystem>(scenes);
        navigation = std::make_unique<engine::NavSystem>(scenes);
        scenes.LoadBuildList();
        islands.SetOrder(std::move(sceneOrder));
        // Declared before any scope is built, and so before a service can subscribe or fire.
        game::DeclareAppSignals(bus);
        game::DeclareLevelSignals(bus);
        // Only describes the bindings. Nothing is resolved until Build below, which leaves room to
        // subscribe to the scenes first.
        Compose();
        // Subscribed before the application services: the scope of "game" is built and
        // started before anyone else hears of the load, as the scene container does it.
        _loadedId = scenes.SceneLoaded().Subscribe([this](engine::Scene &scene, engine::LoadSceneMode) {
            // "game" is loaded at boot and again alongside each level, so each of its loads gives
            // one scope. The level scenes themselves build none.
            if (scene.Name() == "game")
                BuildSceneScope();
        });
        _unloadedId = scenes.SceneUnloaded().Subscribe([this](engine::Scene &scene) {
            // The old scope is ended with its scene, so the next load starts without it. The
            // pointer is tested because there may be no scope to end.
            if (scene.Name() == "game" && sceneScope) {
                sceneScope->Dispose();
                sceneScope.reset();
            }
        });
        appScope.Build();
        // The scenes take part in three phases of a frame, all at the kScene place, and get the
        // kernel's step. RunFrame is therefore all a test needs to move them.
        _scenePhases[0] = kernel.AddPhaseCallback(engine::FramePhase::Update, engine::PhaseOrder::kScene, "scenes",
                                                  [this] { scenes.Update(kernel.GetTime().DeltaTime()); });
        _scenePhases[1] = kernel.AddPhaseCallback(engine::FramePhase::LateUpdate, engine::PhaseOrder::kScene, "scenes",
                                                  [this] { scenes.LateUpdate(kernel.GetTime().DeltaTime()); });
        _scenePhases[2] = kernel.AddPhaseCallback(engine::FramePhase::EndOfFrame, engine::PhaseOrder::kScene, "scenes",
                                                  [this] { scenes.EndOfFrame(); });
        // Made once appScope is built, and taken down in the destructor before any scope is
        // disposed of.
        _ticker = std::make_unique<engine::ScopeTicker>(kernel, appScope);
        // One place after kHooks, so the frame number is noted once the hooks of the same late
        // phase have had their turn.
        _latePhase = kernel.AddPhaseCallback(engine::FramePhase::LateUpdate, engine::PhaseOrder::kHooks + 1, "writes",
                                             [this] { lateFrames.push_back(Frame()); });
    }

    ~HeadlessGame() {
        // Quit is announced while the scopes still stand, so a service holding IApplicationState
        // can still act on it.
        application.Quit();
        // Both handlers capture this object, so they go before its parts are taken down.
        scenes.SceneLoaded().Unsubscribe(_loadedId);
        scenes.SceneUnloaded().Unsubscribe(_unloadedId);
        _ticker.reset();
        // The child goes before its parent, because its services hold dependencies from appScope.
        // Without a loaded "game" scene there may be no child.
        if (sceneScope)
            sceneScope->Dispose();
        appScope.Dispose();
    }

    // The first scene of the run.
    void Boot() { scenes.LoadScene("game"); }

    void RunFrames(int count) {
        for (int i = 0; i < count; ++i)
            kernel.RunFrame();
    }
    // Asks before each frame, so a condition that already holds costs none. With a limit of 10 and
    // a condition met after 3 frames, 3 are run; if it is never met, 10 are run and the result is
    // false. The condition is asked once more for the result, so it must bear being called again
    // in the same frame. The default limit is five seconds of game time.
    bool RunUntil(const std::function<bool()> &done, int limit = 300) {
        for (int i = 0; i < limit && !done(); ++i)
            kernel.RunFrame();
        return done();
    }
    int64_t Frame() const { return kernel.GetTime().FrameCount(); }
    // Tests for a missing active scene, so it can be polled before the first load.
    std::string ActiveName() const { return scenes.ActiveScene() != nullptr ? scenes.ActiveScene()->Name() : ""; }
    // Has to agree with the folder and the file suffix that Compose gives the store.
    std::string SavePath() const { return _dataDir + "/gamedata"; }

    game::SceneController &SceneController() { return appScope.Resolve<game::SceneController>(); }
    game::GameDataLoadController &Loader() { return appScope.Resolve<game::GameDataLoadController>(); }
    // Resolved through the interface that the save services depend on, so a flush here acts on the
    // writes they asked for.
    game::ILocalStorageDao<game::GameDataVo> &SaveStore() {
        return appScope.Resolve<game::ILocalStorageDao<game::GameDataVo>>();
    }

    // Every frame lasts exactly 1/60 second, however long it takes to run: 30 frames are half a
    // second of game time.
    engine::Kernel kernel{std::make_unique<engine::FixedStepTimeSource>(1.0 / 60.0),
                          std::make_unique<engine::ManualUtcClock>()};
    engine::TypeRegistry types;
    game::GameContext gameContext; // the level's buildings make their entities here
    engine::DirectoryContentFiles content{CASTLE_CONTENT_DIR};
    engine::Resources resources{content, types};
    engine::TaskRegistry behaviourTasks; // the game's leaf tasks, before any graph loads
    engine::GraphLibrary behaviours{resources, behaviourTasks};
    // Made over the scenes and ended after them, as the app shell does.
    std::unique_ptr<engine::PhysicsSystem> physics;
    std::unique_ptr<engine::NavSystem> navigation;
    engine::SceneManager scenes{resources};
    scenes_test::IslandsConfig islands;
    scenes_test::LoadingViews views{0.5f};
    scenes_test::FakeApplicationState application;
    engine::DiskFileSystem files;
    engine::SignalBus bus;
    // Shared by the sound, the input, the receivers and the setters, so that their calls appear in
    // one order. They keep references to it and must stay declared below it.
    Journal journal;
    Journal scopes;                  // "boot" or "level <scene>", per scope built
    std::vector<int64_t> lateFrames; // every late phase run, for the write's timing
    scenes_test::RecordingCurrencyController currency;
    scenes_test::NullNavMesh navMesh;
    scenes_test::NullCharacters characters;
    scenes_test::JournalSound sound{journal};
    JournalInput input{journal};
    JournalSceneData navReceiver{journal, "nav mesh"};
    JournalSceneData cameraReceiver{journal, "camera"};
    JournalSetter currencySetter{journal, "currencies"};
    JournalSetter buildingsSetter{journal, "buildings"};
    // Declared after the instances bound into it, so it is destroyed while they still exist.
    engine::Scope appScope{"ProjectContext", kernel.RootScheduler()};
    // Holds the scope of the currently loaded "game" scene, and is null when there is none. As a
    // child of appScope it has to be declared after it.
    std::unique_ptr<engine::Scope> sceneScope;

private:
    using Store = game::LocalStorageDao<game::GameDataVo>;

    // Instances are bound by pointer to members of this object, which go on owning them. The scene
    // controller, the store and the loader are made by the scope itself and live as long as it
    // does, across all level changes.
    void Compose() {
        using namespace engine;
        using namespace game;
        appScope.Bind<Kernel>().FromInstance(&kernel);
        appScope.Bind<Time>().FromInstance(&kernel.GetTime());
        appScope.Bind<SceneManager>().FromInstance(&scenes);
        appScope.Bind<SignalBus>().FromInstance(&bus);
        appScope.Bind<GameConfig>().FromInstance(&islands.config);
        appScope.Bind<UiLoadingView>().FromInstance(views.loading);
        appScope.Bind<UiLoadingClouds>().FromInstance(views.clouds);
        appScope.Bind<IApplicationState>().FromInstance(&application);
        appScope.Bind<ISoundController>().FromInstance(&sound);
        // One binding answers for both interfaces and for the class itself; IReset is how
        // GameDataController asks for what it resets. WithDeps lists the types in the order the
        // constructor takes them.
        appScope.Bind<game::SceneController>()
            .As<ISceneController, IReset>()
            .AsSelf()
            .WithDeps<SceneManager, Kernel, GameConfig, Optional<UiLoadingView>, Optional<UiLoadingClouds>>();
        // Built by a function because the folder and the suffix are plain strings with no binding
        // of their own. A folder /tmp/a gives the file /tmp/a/gamedata.
        appScope.Bind<Store>().As<ILocalStorageDao<GameDataVo>>().AsSelf().FromMethod([this](Scope &) {
            return std::make_unique<Store>(
                files, _dataDir, "/gamedata",
                std::make_shared<const JsonSerializerSettings>(JsonSerializerSettings::WithCustomResolver()));
        });
        appScope.Bind<GameDataLoadController>()
            .As<IGameDataLoadController>()
            .AsSelf()
            .WithDeps<ILocalStorageDao<GameDataVo>, ISceneController, Time>();
    }

    // Called for the boot scope and for every level scope, so each gets a controller of its own.
    // The loaded data survives the change because the loader it depends on is bound in appScope.
    // The All list of setters has the two recording ones on a level, while the boot scope binds
    // none.
    void BindSaveService(engine::Scope &scope) {
        using namespace engine;
        using namespace game;
        scope.Bind<GameDataController>()
            .As<IGameDataController>()
            .AsSelf()
            .WithDeps<SignalBus, IGameDataLoadController, All<IReset>, All<ISetLoadedData>,
                      ILocalStorageDao<GameDataVo>, ISceneController, IApplicationState, Time>();
    }

    // The caller gives the startup order: zero at boot, the class's own StartupOrder on a level.
    // Input is optional because the boot scope doesn't bind any.
    void BindDataLoad(engine::Scope &scope, int order) {
        using namespace engine;
        using namespace game;
        scope.Bind<DataLoadController>()
            .As<IDataLoadController>()
            .AsSelf()
            .WithOrder(order)
            .WithDeps<SignalBus, Scope, IGameDataController, All<ISceneDataLoad>, ISceneController, ISoundController,
                      GameConfig, Optional<IInputProvider>, SceneManager>();
    }

    // What the scene container of "game" does when its scene loads.
    void BuildSceneScope() {
        using namespace game;
        sceneScope = appScope.CreateChild("SceneContext");
        engine::Scope &scope = *sceneScope;
        // At boot "game" is itself the active scene. When it loads beside a level, the level is
        // already active, and its name goes into the entry, as in "level island_1".
        if (ActiveName() == "game") {
            scopes.push_back("boot");
            BindDataLoad(scope, 0);
            BindSaveService(scope);
        } else {
            scopes.push_back("level " + ActiveName());
            // Two bindings of one interface, gathered through All. The boot test expects
            // currencies before buildings, as they are bound here.
            scope.Bind<ISetLoadedData>().FromInstance(&currencySetter);
            scope.Bind<ISetLoadedData>().FromInstance(&buildingsSetter);
            scope.Bind<ISceneDataLoad>().FromInstance(&navReceiver);
            scope.Bind<ISceneDataLoad>().FromInstance(&cameraReceiver);
            scope.Bind<IInputProvider>().FromInstance(&input);
            scope.Bind<ICurrencyController>().FromInstance(&currency);
            scope.Bind<INavMeshController>().FromInstance(&navMesh);
            scope.Bind<ICharactersController>().FromInstance(&characters);
            scope.Bind<GameContext>().FromInstance(&gameContext);
            // The factories have to be bound before Build, as level objects may ask for them once
            // the scope is up.
            BindSquadFormationServices(scope);
            BindDataLoad(scope, DataLoadController::StartupOrder);
            BindSaveService(scope);
        }
        // A failed build is written down as an extra entry, so comparisons of the scopes fail with
        // a readable reason.
        if (!scope.Build())
            scopes.push_back("scope failed");
    }

    // What the barracks' squad layouts of the level are injected with.
    void BindSquadFormationServices(engine::Scope &scope) {
        using namespace game;
        // A factory is tied to the scope it makes objects for, so each level replaces the one
        // before. The old scope was already disposed of when its "game" scene unloaded.
        attackFormations.emplace(resources.Load<engine::Template>("Prefabs/Level/AttackSquadFormation"), scenes, scope);
        prototypeFormations.emplace(resources.Load<engine::Template>("Prefabs/Level/PrototypeSquadFormation"), scenes,
                                    scope);
        scope.Bind<ITargetBuildingProvider>().FromInstance(&targetBuildings);
        scope.Bind<IBuildingsProvider>().FromInstance(&buildingsProvider);
        // Points into the optional, so it holds only until the next emplace, which comes with the
        // next level's scope.
        scope.Bind<AttackSquadFormation::Factory>().FromInstance(&*attackFormations);
        scope.Bind<PrototypeSquadFormation::Factory>().FromInstance(&*prototypeFormations);
    }

    // Both providers work on the one gameContext, which is declared above them and shared by all
    // levels.
    game::BuildingsProvider buildingsProvider{gameContext};
    game::TargetBuildingProvider targetBuildings{gameContext};
    // Empty until the first level scope is built, as the scope a factory needs doesn't exist
    // earlier.
    std::optional<game::AttackSquadFormation::Factory> attackFormations;
    std::optional<game::PrototypeSquadFormation::Factory> prototypeFormations;
    std::string _dataDir;
    // The ids are kept because subscribing to a scene event doesn't end by itself; the destructor
    // hands them back.
    engine::SceneEvent<engine::Scene &, engine::LoadSceneMode>::Id _loadedId = 0;
    engine::SceneEvent<engine::Scene &>::Id _unloadedId = 0;
    std::unique_ptr<engine::ScopeTicker> _ticker;
    engine::PhaseHandle _latePhase;
    engine::PhaseHandle _scenePhases[3];
};

} // namespace e2e
