/*
 * Drives scene loading with in-memory JSON to check how a SceneContext turns installers into a
 * child scope. The fixture registers types and injectors, adds the scene and asset files and sets
 * a parent scope; loading a scene then runs the settings assets, injects and runs the scene-object
 * installer, and starts the service it bound. A shared Journal records these turns, so order is
 * compared as plain strings. Two tests stand apart: one makes injected copies of a template, the
 * other traces scope hooks without a scene.
 */
#include "TestServices.h"

#include "engine/di/Injectors.h"
#include "engine/di/SceneContext.h"
#include "engine/di/Scope.h"
#include "engine/di/TemplateFactory.h"
#include "engine/files/MemoryContentFiles.h"
#include "engine/kernel/Log.h"
#include "engine/kernel/Time.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Template.h"
#include "engine/scene/TypeRegistry.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace engine;
using engine::test::Journal;

// Something of the parent scope the scene's installers and templates use.
struct AppService {
    std::string name = "app";
};

// A level service that notes its hooks.
class LevelService : public IInitializable, public IDisposable {
public:
    explicit LevelService(Journal &journal) : _journal(journal) {}
    void Initialize() override { _journal.Add("init LevelService"); }
    void Dispose() override { _journal.Add("dispose LevelService"); }

private:
    Journal &_journal;
};

// A settings asset that installs: notes its turn.
class AssetInstaller final : public Asset, public IInstaller {
public:
    // Set from outside after loading, because the JSON gives only the type. InstallBindings
    // dereferences it unchecked, so it must be set before a scene load runs the asset.
    Journal *journal = nullptr;
    void InstallBindings(Scope &) override { journal->Add("install asset " + Name()); }
};

// A scene-object installer injected from the parent before it installs.
class ObjectInstaller final : public Component, public IInstaller {
public:
    // Static because the scene loader makes the installer from its type name, leaving the test no
    // instance to hand the journal to beforehand.
    static Journal *journal;
    void Construct(AppService &service) { _service = &service; }
    void InstallBindings(Scope &scope) override {
        // The name in this line proves the order: 'app' appears only if Construct ran first,
        // otherwise the line ends in 'nothing'.
        journal->Add("install object with " + (_service != nullptr ? _service->name : std::string("nothing")));
        scope.Bind<Journal>().FromInstance(journal);
        scope.Bind<LevelService>().AsSelf().WithDeps<Journal>();
    }

private:
    AppService *_service = nullptr;
};
Journal *ObjectInstaller::journal = nullptr;

// A template's component that takes its dependency when a copy is made.
class Marker final : public Component {
public:
    void Construct(AppService &service) { injectedWith = &service; }
    AppService *injectedWith = nullptr;
};

class SceneContextTest : public ::testing::Test {
protected:
    // The types and files must be in place before anything is loaded, since the LoadAsset calls
    // below already read the JSON and create AssetInstaller objects by their registered name.
    void SetUp() override {
        SceneContext::RegisterType(registry);
        registry.Type<ObjectInstaller>("ObjectInstaller");
        registry.Type<Marker>("Marker");
        registry.Type<AssetInstaller>("AssetInstaller");
        Injectors::Shared().Register<ObjectInstaller>();
        Injectors::Shared().Register<Marker>();
        ObjectInstaller::journal = &journal;
        files.Add("scenes/services.json", R"({"objects": [
            {"name": "SceneContext", "components": [
                {"type": "SceneContext", "fields": {"settingsInstallers": ["Settings/First", "Settings/Second"]}},
                {"type": "ObjectInstaller"}]}]})");
        files.Add("scenes/other.json", R"({"objects": []})");
        files.Add("Settings/First.json", R"({"type": "AssetInstaller"})");
        files.Add("Settings/Second.json", R"({"type": "AssetInstaller"})");
        scenes.SetBuildList({"scenes/services.json", "scenes/other.json"});
        parent.Bind<AppService>().FromInstance(&app);
        ASSERT_TRUE(parent.Build());
        SceneContext::SetParentScope(&parent);
        // Loading the assets ahead of the scene relies on Resources handing the same objects to
        // the SceneContext later; a second copy would carry a null journal.
        for (const char *path : {"Settings/First", "Settings/Second"}) {
            if (auto *installer = dynamic_cast<AssetInstaller *>(resources.LoadAsset(path)))
                installer->journal = &journal;
        }
    }
    // Both are process-wide statics pointing at fixture members, so they are cleared before those
    // members die and before the next test.
    void TearDown() override {
        SceneContext::SetParentScope(nullptr);
        ObjectInstaller::journal = nullptr;
    }

    // Loading may take several frames, so this pumps up to ten of them. A failed ASSERT leaves
    // only this helper, which is why callers wrap it in ASSERT_NO_FATAL_FAILURE.
    void Load(const char *scene) {
        auto op = scenes.LoadScene(scene);
        for (int i = 0; i < 10 && !op->IsDone(); ++i) {
            scenes.Update(1.0f / 60.0f);
            scenes.EndOfFrame();
        }
        ASSERT_TRUE(op->IsDone() && !op->HasFailed());
    }
    SceneContext *Context() const { return scenes.FindObjectOfType<SceneContext>(true); }

    // Order matters: later members refer to earlier ones, and reverse destruction takes the scene
    // manager down before the parent scope, and that scope before the app and journal instances.
    Journal journal;
    AppService app;
    Time time;
    Scope parent{"ProjectContext", time};
    TypeRegistry registry;
    MemoryContentFiles files;
    Resources resources{files, registry};
    SceneManager scenes{resources};
};

TEST_F(SceneContextTest, BuildsAChildScopeWhenItsSceneLoads) {
    ASSERT_NO_FATAL_FAILURE(Load("services"));
    SceneContext *context = Context();
    ASSERT_NE(context, nullptr);
    Scope *scope = context->Container();
    ASSERT_NE(scope, nullptr);
    EXPECT_EQ(scope->Parent(), &parent);
    EXPECT_TRUE(scope->IsRunning());
    EXPECT_EQ(&scope->Resolve<AppService>(), &app) << "the parent's services reach the scene scope";
    const std::vector<std::string> expected = {"install asset First", "install asset Second", "install object with app",
                                               "init LevelService"};
    EXPECT_EQ(journal.lines, expected) << "settings assets first, then the injected scene-object installers";
}

TEST_F(SceneContextTest, UnloadingTheSceneDisposesItsScope) {
    ASSERT_NO_FATAL_FAILURE(Load("services"));
    // Drops the start-up lines, so the comparison below sees only what the switch to the empty
    // scene causes.
    journal.lines.clear();
    ASSERT_NO_FATAL_FAILURE(Load("other"));
    EXPECT_EQ(journal.lines, std::vector<std::string>{"dispose LevelService"});
    EXPECT_FALSE(parent.IsDisposed()) << "the parent outlives every scene scope";
    journal.lines.clear();
    ASSERT_NO_FATAL_FAILURE(Load("services"));
    EXPECT_EQ(journal.lines.back(), "init LevelService") << "a new load builds a fresh scope";
}

TEST_F(SceneContextTest, WithoutParentScopeNothingIsBuiltAndTheCauseIsLogged) {
    SceneContext::SetParentScope(nullptr);
    LogCapture log;
    ASSERT_NO_FATAL_FAILURE(Load("services"));
    EXPECT_EQ(Context()->Container(), nullptr);
    EXPECT_TRUE(log.Contains("no parent scope for the scene services"));
    // Not even the settings assets ran, so the parent is checked before any installer is called.
    EXPECT_TRUE(journal.lines.empty());
}

TEST_F(SceneContextTest, TemplateFactoryMakesAnInjectedCopyOnEveryCreate) {
    auto root = std::make_unique<SceneObject>("Marker");
    root->AddComponent<Marker>();
    Template prefab(std::move(root));
    // Create names no scene, so the copies go to the active one; the check on 'run' below depends
    // on this.
    scenes.SetActiveScene(scenes.CreateScene("run"));
    TemplateFactory<Marker> factory(&prefab, scenes, parent);
    Marker *first = factory.Create();
    Marker *second = factory.Create();
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second);
    EXPECT_EQ(first->injectedWith, &app);
    EXPECT_EQ(second->GameObject().GetScene()->Name(), "run");

    LogCapture log;
    TemplateFactory<Marker> unset(nullptr, scenes, parent);
    EXPECT_EQ(unset.Create(), nullptr);
    EXPECT_TRUE(log.Contains("[Marker] Factory: no template is configured"));
}

// The trace sees every hook in the order the scope runs them.
TEST(ScopeHookTrace, NamesEachHookAndItsOwnerInRunOrder) {
    Time time;
    Scope scope("Level", time);
    std::vector<std::string> trace;
    scope.SetHookTrace(
        [&](std::string_view hook, const std::string &owner) { trace.push_back(std::string(hook) + " " + owner); });
    Journal journal;
    scope.Bind<Journal>().FromInstance(&journal);
    // Order 10 puts LevelService after Tracker at Initialize although it is registered first. The
    // expected trace shows Dispose ignoring that number: there LevelService comes first again.
    scope.Bind<LevelService>().AsSelf().WithDeps<Journal>().WithOrder(10);
    scope.Bind<engine::test::Tracker>().AsSelf().WithDeps<Journal, std::string>().WithArgs(std::string("t"));
    ASSERT_TRUE(scope.Build());
    scope.Tick();
    scope.LateTick();
    scope.FixedTick();
    scope.Dispose();
    const std::vector<std::string> expected = {"Initialize Tracker", "Initialize LevelService", "Tick Tracker",
                                               "LateTick Tracker",   "FixedTick Tracker",       "Dispose LevelService",
                                               "Dispose Tracker"};
    EXPECT_EQ(trace, expected);
}

} // namespace
