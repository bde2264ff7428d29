/*
 * Checks how a scope answers requests: which registrations match a type or identifier, when
 * objects are made, where constructor arguments come from, and what happens when something cannot
 * be resolved. Build makes the eager objects; requests look in the scope itself and then go on to
 * its parent. Made objects write to a Journal, so order can be compared as text, while failures
 * are read from a LogCapture. Later tests cover injection into existing objects, and factories
 * that hand new ones to the caller.
 */
#include "engine/di/Factory.h"
#include "engine/di/Scope.h"

#include "TestServices.h"
#include "engine/kernel/Log.h"
#include "engine/kernel/Time.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace engine {
namespace {

using test::Journal;

struct IFoo {
    virtual ~IFoo() = default;
};
struct IBar {
    virtual ~IBar() = default;
};
struct FooBar : IFoo, IBar {};

// The four flags give the expected answers for the own class, IFoo, IBar and the own class under
// the id "main".
struct ReachRow {
    const char *name;
    std::function<void(Scope &)> bind;
    bool byClass;
    bool byFoo;
    bool byBar;
    bool byClassWithId;

    friend void PrintTo(const ReachRow &row, std::ostream *out) { *out << row.name; }
};

class ScopeReachability : public ::testing::TestWithParam<ReachRow> {};

TEST_P(ScopeReachability, AnswersExactlyTheListedContracts) {
    const ReachRow &row = GetParam();
    Time time;
    Scope scope("App", time);
    row.bind(scope);
    ASSERT_TRUE(scope.Build());

    FooBar *byClass = scope.TryResolve<FooBar>();
    IFoo *byFoo = scope.TryResolve<IFoo>();
    IBar *byBar = scope.TryResolve<IBar>();
    FooBar *byId = scope.TryResolve<FooBar>("main");
    EXPECT_EQ(byClass != nullptr, row.byClass);
    EXPECT_EQ(byFoo != nullptr, row.byFoo);
    EXPECT_EQ(byBar != nullptr, row.byBar);
    EXPECT_EQ(byId != nullptr, row.byClassWithId);

    // Every answer is the one instance.
    std::vector<void *> objects;
    if (byClass)
        objects.push_back(byClass);
    // IFoo and IBar pointers may point inside the object; dynamic_cast to void* leads each back to
    // the start of the whole FooBar, so the addresses can be compared.
    if (byFoo)
        objects.push_back(dynamic_cast<void *>(byFoo));
    if (byBar)
        objects.push_back(dynamic_cast<void *>(byBar));
    if (byId)
        objects.push_back(byId);
    for (void *object : objects)
        EXPECT_EQ(object, objects.front());
}

// Naming interfaces with As replaces the own type unless AsSelf adds it back; a bare Bind answers
// to the own type alone. With an id, a request without that id gets nothing.
INSTANTIATE_TEST_SUITE_P(
    Table, ScopeReachability,
    ::testing::Values(
        ReachRow{"InterfacesAndSelf", [](Scope &s) { s.Bind<FooBar>().As<IFoo, IBar>().AsSelf(); }, true, true, true,
                 false},
        ReachRow{"InterfacesOnly", [](Scope &s) { s.Bind<FooBar>().As<IFoo, IBar>(); }, false, true, true, false},
        ReachRow{"OneInterface", [](Scope &s) { s.Bind<FooBar>().As<IBar>(); }, false, false, true, false},
        ReachRow{"OwnTypeOnly", [](Scope &s) { s.Bind<FooBar>(); }, true, false, false, false},
        ReachRow{"LazyAnswersAlike", [](Scope &s) { s.Bind<FooBar>().As<IFoo>().AsSelf().Lazy(); }, true, true, false,
                 false},
        ReachRow{"WithIdAnswersOnlyTheId", [](Scope &s) { s.Bind<FooBar>().AsSelf().WithId("main"); }, false, false,
                 false, true}),
    [](const ::testing::TestParamInfo<ReachRow> &info) { return std::string(info.param.name); });

// Notes its making in the journal under its name argument.
struct Made {
    Made(Journal &journal, std::string &name) : name(name) { journal.Add("make " + name); }
    std::string name;
};
struct OtherMade {
    OtherMade(Journal &journal, Made &made) { journal.Add("make other after " + made.name); }
};

class ScopeTest : public ::testing::Test {
protected:
    ScopeTest() : app("App", time) { app.Bind<Journal>().FromInstance(&journal); }

    Time time;
    Journal journal;
    Scope app;
};

TEST_F(ScopeTest, EagerObjectsAreMadeAtBuildInRegistrationOrderAndLazyOnFirstRequest) {
    app.Bind<OtherMade>().WithDeps<Journal, Made>(); // eager, needs the lazy one below
    app.Bind<Made>().WithDeps<Journal, std::string>().WithArgs(std::string("lazy")).Lazy();
    ASSERT_TRUE(app.Build());
    // The eager OtherMade pulls the lazy Made in first, although that one is registered later:
    // need overrides both laziness and order.
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"make lazy", "make other after lazy"}));

    journal.lines.clear();
    auto lazyScope = app.CreateChild("Level");
    lazyScope->Bind<Made>().WithDeps<Journal, std::string>().WithArgs(std::string("first")).Lazy();
    lazyScope->Bind<Made>().WithDeps<Journal, std::string>().WithArgs(std::string("second"));
    ASSERT_TRUE(lazyScope->Build());
    // Build makes only the eager one, yet a request goes to the first registration, so Resolve
    // makes 'first' at that point and leaves 'second' as it is.
    EXPECT_EQ(journal.lines, std::vector<std::string>{"make second"});
    EXPECT_EQ(lazyScope->Resolve<Made>().name, "first") << "first registration answers, made on request";
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"make second", "make first"}));
}

class NamedInstaller : public IInstaller {
public:
    explicit NamedInstaller(std::string name) : _name(std::move(name)) {}
    void InstallBindings(Scope &scope) override { scope.Bind<Made>().WithDeps<Journal, std::string>().WithArgs(_name); }

private:
    std::string _name;
};

TEST_F(ScopeTest, InstallersRegisterInTheOrderGiven) {
    NamedInstaller first("prefabs");
    NamedInstaller last("scene");
    app.Install(first);
    app.Install([](Scope &scope) { scope.Bind<Made>().WithDeps<Journal, std::string>().WithArgs(std::string("ui")); });
    app.Install(last);
    ASSERT_TRUE(app.Build());
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"make prefabs", "make ui", "make scene"}));
}

TEST_F(ScopeTest, TransientMakesOnEveryRequestSingleOnce) {
    app.Bind<Made>().WithDeps<Journal, std::string>().WithArgs(std::string("mission")).Transient();
    // Its dependency Made is transient, so making the single OtherMade adds a third 'make
    // mission'; the repeated request for OtherMade adds nothing.
    app.Bind<OtherMade>().WithDeps<Journal, Made>().Lazy();
    ASSERT_TRUE(app.Build());
    EXPECT_TRUE(journal.lines.empty()) << "a transient is never made at build";

    Made &first = app.Resolve<Made>();
    Made &second = app.Resolve<Made>();
    EXPECT_NE(&first, &second);
    OtherMade &single = app.Resolve<OtherMade>();
    EXPECT_EQ(&single, &app.Resolve<OtherMade>());
    EXPECT_EQ(journal.lines,
              (std::vector<std::string>{"make mission", "make mission", "make mission", "make other after mission"}));
}

struct AudioSource {
    std::string clip;
};
struct SoundController {
    // Two parameters share a type, so only their order tells them apart. The pointer parameter
    // takes an optional dependency and may be null.
    SoundController(AudioSource &music, AudioSource &sound, std::string &fileName, IFoo *optional)
        : music(music), sound(sound), fileName(fileName), optional(optional) {}
    AudioSource &music;
    AudioSource &sound;
    std::string fileName;
    IFoo *optional;
};

TEST_F(ScopeTest, ArgumentsGoOnlyToTheirConsumerInOrderOfType) {
    AudioSource music{"music"};
    AudioSource sound{"sound"};
    AudioSource shared{"shared"};
    app.Bind<AudioSource>().FromInstance(&shared);
    // Arguments are used up by type from left to right: the first AudioSource gets &music, the
    // second &sound, and the string parameter the path. IFoo is bound nowhere, so Optional gives
    // null instead of failing the build.
    app.Bind<SoundController>().WithDeps<AudioSource, AudioSource, std::string, Optional<IFoo>>().WithArgs(
        &music, &sound, std::string("/gamedata"));
    // Only the string is given here, so both AudioSource parameters fall back to the shared
    // instance in the scope.
    app.Bind<SoundController>()
        .WithId("plain")
        .WithDeps<AudioSource, AudioSource, std::string, Optional<IFoo>>()
        .WithArgs(std::string("/other"));
    ASSERT_TRUE(app.Build());

    SoundController &controller = app.Resolve<SoundController>();
    EXPECT_EQ(&controller.music, &music);
    EXPECT_EQ(&controller.sound, &sound);
    EXPECT_EQ(controller.fileName, "/gamedata");
    EXPECT_EQ(controller.optional, nullptr);
    SoundController &plain = app.Resolve<SoundController>("plain");
    EXPECT_EQ(&plain.music, &shared) << "without arguments the scope answers";
    EXPECT_EQ(&plain.sound, &shared);
    EXPECT_EQ(app.TryResolve<std::string>(), nullptr) << "arguments are not registrations";
}

struct Contexts {};
struct Runner {
    explicit Runner(Contexts &contexts) : contexts(contexts) {}
    Contexts &contexts;
};

TEST_F(ScopeTest, IdentifiersSeparateRegistrationsOfOneType) {
    Contexts named;
    Contexts plain;
    // Registered first but under an id, so a request without an id passes it over and finds the
    // plain one.
    app.Bind<Contexts>().FromInstance(&named).WithId("GameScene");
    app.Bind<Contexts>().FromInstance(&plain);
    app.Bind<Runner>().WithDeps<Named<Contexts, "GameScene">>();
    ASSERT_TRUE(app.Build());
    EXPECT_EQ(&app.Resolve<Runner>().contexts, &named);
    EXPECT_EQ(&app.Resolve<Contexts>(), &plain);
    EXPECT_EQ(&app.Resolve<Contexts>("GameScene"), &named);
    EXPECT_EQ(app.TryResolve<Contexts>("Other"), nullptr);
}

struct IPlugin {
    virtual ~IPlugin() = default;
    virtual std::string Name() const = 0;
};
// The character makes each instantiation a distinct class whose Name is that one letter, so a list
// of plugins reads as a short string.
template <char C> struct Plugin : IPlugin {
    std::string Name() const override { return std::string(1, C); }
};
struct PluginUser {
    explicit PluginUser(const std::vector<IPlugin *> &plugins) : plugins(plugins) {}
    std::vector<IPlugin *> plugins;
};

std::string Names(const std::vector<IPlugin *> &plugins) {
    std::string names;
    for (IPlugin *plugin : plugins)
        names += plugin->Name();
    return names;
}

TEST_F(ScopeTest, ResolveAllListsOwnScopeInRegistrationOrderThenParent) {
    app.Bind<Plugin<'a'>>().As<IPlugin>();
    app.Bind<Plugin<'b'>>().As<IPlugin>().Lazy();
    // The id keeps it out of ResolveAll, which is why no 'x' appears in the expected strings.
    app.Bind<Plugin<'x'>>().As<IPlugin>().WithId("hidden");
    app.Bind<Plugin<'c'>>().As<IPlugin>();
    ASSERT_TRUE(app.Build());
    auto level = app.CreateChild("Level");
    level->Bind<Plugin<'d'>>().As<IPlugin>();
    // Registered between 'd' and 'e', yet its list is 'deabc': the collection follows the
    // registrations, not what has been made so far.
    level->Bind<PluginUser>().WithDeps<All<IPlugin>>();
    level->Bind<Plugin<'e'>>().As<IPlugin>();
    ASSERT_TRUE(level->Build());

    EXPECT_EQ(Names(app.ResolveAll<IPlugin>()), "abc");
    EXPECT_EQ(Names(level->ResolveAll<IPlugin>()), "deabc");
    EXPECT_EQ(Names(level->Resolve<PluginUser>().plugins), "deabc");
    EXPECT_EQ(level->Resolve<IPlugin>().Name(), "d") << "the child's own registration shadows the parent's";
}

TEST_F(ScopeTest, ChildResolvesFromParentWhatItLacks) {
    app.Bind<Made>().WithDeps<Journal, std::string>().WithArgs(std::string("app"));
    ASSERT_TRUE(app.Build());
    auto level = app.CreateChild("Level");
    // Both dependencies live in the parent, and 'make app' appears once: the child reuses the
    // parent's object rather than making its own.
    level->Bind<OtherMade>().WithDeps<Journal, Made>();
    ASSERT_TRUE(level->Build());
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"make app", "make other after app"}));
    EXPECT_EQ(app.TryResolve<OtherMade>(), nullptr) << "a parent never sees its child's registrations";
}

struct IMissing {
    virtual ~IMissing() = default;
};
struct Consumer {
    explicit Consumer(IMissing &) {}
};
struct CycleB;
struct CycleA {
    explicit CycleA(CycleB &) {}
};
struct CycleB {
    explicit CycleB(CycleA &) {}
};

TEST_F(ScopeTest, MissingDependencyFailsTheBuildNamingTypeAndConsumer) {
    LogCapture capture;
    // app is not built in this test, yet the child still takes Journal from it: a given instance
    // needs no making.
    auto level = app.CreateChild("Level");
    level->Bind<Made>().WithDeps<Journal, std::string>().WithArgs(std::string("before"));
    level->Bind<Consumer>().WithDeps<IMissing>();
    level->Bind<Made>().WithDeps<Journal, std::string>().WithArgs(std::string("after"));

    EXPECT_FALSE(level->Build());
    EXPECT_TRUE(capture.Contains("[Scope] Unable to resolve 'IMissing' needed by 'Consumer' in scope 'Level'"));
    EXPECT_EQ(journal.lines, std::vector<std::string>{"make before"}) << "the build stops at the failure";
}

TEST_F(ScopeTest, CycleFailsTheBuildNamingTheChain) {
    LogCapture capture;
    app.Bind<CycleA>().WithDeps<CycleB>();
    // Lazy, so the chain starts at CycleA and follows its need; it ends when CycleA comes up again
    // while still being made.
    app.Bind<CycleB>().WithDeps<CycleA>().Lazy();
    EXPECT_FALSE(app.Build());
    EXPECT_TRUE(capture.Contains("Circular dependency in scope 'App': CycleA -> CycleB -> CycleA"));
}

TEST_F(ScopeTest, ResolveOfAnUnknownTypeIsLoggedAndThrowsTryResolveIsQuiet) {
    ASSERT_TRUE(app.Build());
    LogCapture capture;
    EXPECT_EQ(app.TryResolve<IMissing>(), nullptr);
    EXPECT_EQ(capture.Lines().size(), 0u);
    EXPECT_THROW(app.Resolve<IMissing>(), ResolveError);
    EXPECT_TRUE(capture.Contains("Unable to resolve 'IMissing' in scope 'App'"));
}

struct NoDefault {
    explicit NoDefault(int) {}
};

TEST_F(ScopeTest, RegistrationWithNoWayToMakeItFailsTheBuild) {
    LogCapture capture;
    // Its constructor needs an int and no dependencies are listed, so there is no default way to
    // make it. This compiles; the failure comes at Build.
    app.Bind<NoDefault>();
    EXPECT_FALSE(app.Build());
    EXPECT_TRUE(capture.Contains("No way to make 'NoDefault'"));
}

// Receives its dependencies through Construct, then finishes in InitAfterInject.
class SceneObject : public IInitAfterInject {
public:
    // Inject is given no dependency list, so the parameter types say what is wanted: a reference
    // for a single service, a pointer that may be null, a vector for the matching plugins.
    void Construct(Journal &journal, IFoo *optional, std::vector<IPlugin *> plugins) {
        _journal = &journal;
        journal.Add("construct plugins " + Names(plugins) + (optional ? " with foo" : " without foo"));
    }
    void InitAfterInject() override { _journal->Add("init after inject"); }

private:
    Journal *_journal = nullptr;
};

struct NeedsMissing : IInitAfterInject {
    void Construct(IMissing &) { isConstructed = true; }
    void InitAfterInject() override { isInitialized = true; }
    bool isConstructed = false;
    bool isInitialized = false;
};

TEST_F(ScopeTest, InjectCallsConstructThenInitAfterInject) {
    app.Bind<Plugin<'p'>>().As<IPlugin>();
    app.Bind<FooBar>().As<IFoo>();
    ASSERT_TRUE(app.Build());
    SceneObject object;
    EXPECT_TRUE(app.Inject(object));
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"construct plugins p with foo", "init after inject"}));
}

TEST_F(ScopeTest, InjectWithAMissingArgumentCallsNeitherAndNamesTheObject) {
    ASSERT_TRUE(app.Build());
    LogCapture capture;
    NeedsMissing object;
    EXPECT_FALSE(app.Inject(object));
    // Both flags stay false: arguments are resolved before Construct is called, and
    // InitAfterInject does not follow a failed injection.
    EXPECT_FALSE(object.isConstructed);
    EXPECT_FALSE(object.isInitialized);
    EXPECT_TRUE(capture.Contains("Unable to resolve 'IMissing' needed by 'NeedsMissing'"));
}

class Widget : public IInitAfterInject {
public:
    // Takes part of its input in the constructor and the rest in Construct; InitAfterInject uses
    // _journal, so it must come after both.
    Widget(IFoo &foo, int size) : foo(&foo), size(size) {}
    void Construct(Journal &journal) { _journal = &journal; }
    void InitAfterInject() override { _journal->Add("widget " + std::to_string(size)); }
    IFoo *foo;
    int size;

private:
    Journal *_journal = nullptr;
};

TEST_F(ScopeTest, FactoryMakesAndInjectsANewObjectPerCreate) {
    app.Bind<FooBar>().As<IFoo>();
    // Only IFoo is listed: the int is not looked up in the scope but comes from each Create call,
    // after the listed dependencies.
    app.BindFactory<Widget, int>().WithDeps<IFoo>();
    ASSERT_TRUE(app.Build());

    auto &factory = app.Resolve<Factory<Widget, int>>();
    std::unique_ptr<Widget> small = factory.Create(1);
    std::unique_ptr<Widget> large = factory.Create(2);
    ASSERT_TRUE(small && large);
    EXPECT_NE(small.get(), large.get());
    EXPECT_EQ(small->foo, &app.Resolve<IFoo>());
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"widget 1", "widget 2"}));
}

TEST_F(ScopeTest, InstantiateMakesAnOwnedInjectedObject) {
    app.Bind<FooBar>().As<IFoo>();
    ASSERT_TRUE(app.Build());
    // The same split as with the factory: IFoo is resolved from the scope and 5 fills the trailing
    // int. The caller owns the result.
    std::unique_ptr<Widget> widget = app.Instantiate<Widget, IFoo>(5);
    ASSERT_NE(widget, nullptr);
    EXPECT_EQ(widget->foo, &app.Resolve<IFoo>());
    EXPECT_EQ(journal.lines, std::vector<std::string>{"widget 5"});
}

TEST_F(ScopeTest, FactoryFromMethodAndMissingDependency) {
    LogCapture capture;
    // The method runs at Create, so FooBar may be bound afterwards. Create(3) passes on 3 * 10,
    // which gives the size of 30.
    app.BindFactory<Widget, int>().FromMethod(
        [](Scope &scope, int size) { return std::make_unique<Widget>(scope.Resolve<IFoo>(), size * 10); });
    app.Bind<FooBar>().As<IFoo>();
    ASSERT_TRUE(app.Build());

    auto &sized = app.Resolve<Factory<Widget, int>>();
    EXPECT_EQ(sized.Create(3)->size, 30);
    auto level = app.CreateChild("Level");
    level->BindFactory<Consumer>().WithDeps<IMissing>();
    // The build succeeds although IMissing is unbound, because a factory's dependencies are looked
    // up at Create; the failure shows there as null and a log line.
    ASSERT_TRUE(level->Build());
    EXPECT_EQ(level->Resolve<Factory<Consumer>>().Create(), nullptr);
    EXPECT_TRUE(capture.Contains("Unable to resolve 'IMissing' needed by 'Consumer' in scope 'Level'"));
}

TEST_F(ScopeTest, DisposedScopeAnswersNothing) {
    app.Bind<FooBar>().As<IFoo>();
    ASSERT_TRUE(app.Build());
    app.Dispose();
    LogCapture capture;
    EXPECT_EQ(app.TryResolve<IFoo>(), nullptr);
    // A disposed scope logs the request even for TryResolve, which stays quiet for a type that is
    // merely unbound.
    EXPECT_TRUE(capture.Contains("is disposed"));
    app.Dispose();
}

} // namespace
} // namespace engine
