#pragma once
// A dependency-injection scope: registrations, the single instances it made,
// their hooks and a scheduler. Scopes form a tree (application, then boot or
// level below it); a child resolves from its parent what it lacks.
//
// Composing a scope:
//
//     scope.Bind<CurrencyController>().As<ICurrencyController, ISetLoadedData>().AsSelf()
//          .WithDeps<ISignalBus, IGameDataController>();
//     scope.Bind<LocalizationSetter>().As<ILocalizationSetter>().AsSelf().Lazy().WithOrder(-100);
//     scope.Bind<GameConfig>().FromInstance(&config);
//     scope.Bind<SoundController>().AsSelf().WithDeps<AudioSource, AudioSource>().WithArgs(&music, &sound);
//     scope.Bind<MissionGetLevelX>().WithDeps<IPlayer>().Transient();
//     scope.BindFactory<UiNotificationOk>().WithDeps<ISignalBus>();
//     if (!scope.Build()) ... // logged; the caller gives up on the scope
//
// Registration terms:
// - Reachable as: the listed interfaces (`As`), plus the class when `AsSelf`
//   is given; with neither, the class alone.
// - Dependencies (`WithDeps<A, B>`) are the constructor's arguments in order.
//   `A` passes `A&`; `Optional<A>` passes `A*` (null when nothing is
//   registered); `All<A>` passes `std::vector<A*>` (ResolveAll); `Named<A,
//   "id">` passes the `A&` registered `WithId("id")`; `Scope` passes the scope
//   that owns the registration. Without `WithDeps` the class is default-made.
// - `WithArgs(values...)`: values only this registration receives. A
//   dependency `A` takes the first unused value of type `A` (passed as a
//   reference to the kept copy) or `A*` (the object pointed to) before the
//   scope is asked.
// - Creation: eager (made at Build, in registration order) unless `Lazy`
//   (made on first request); `Transient` makes a new one on every request.
//   `FromInstance(p)`: an existing object, never freed by the scope.
//   `FromMethod(f)`: `f(scope)` returns the `std::unique_ptr<T>`.
// - `WithId("name")`: requested only with that identifier; registrations
//   without one answer requests without one.
// - `WithOrder(n)`: start-up order, default 0.
//
// Hooks are found from the class at compile time: IInitializable (start-up),
// ITickable, ILateTickable, IFixedTickable and IDisposable (Hooks.h).
// - Build: eager objects are made in registration order; then start-up
//   hooks run sorted stably by order (-100 first, 0 in registration order,
//   1000 last). A lazy registration with a start-up hook is made at its turn.
//   An object with a start-up hook made after that (a transient, a late
//   lazy one) is started as soon as it is made.
// - Tick, late tick and fixed tick run on the objects made so far in
//   registration order, parent scope first (TickTree and friends).
// - Dispose: children first; then dispose hooks in registration order; then
//   the owned objects are freed, newest first; then the scheduler's calls are
//   cancelled. Nothing of a disposed scope runs again.
// - An exception escaping a hook is logged under the owner's class name and
//   the other hooks go on.
// - A missing dependency or a cycle is logged naming the type and its
//   consumer, and Build returns false.
//
// Running a scope tree: see ScopeTicker.h.

#include "engine/di/Hooks.h"
#include "engine/di/TypeName.h"
#include "engine/kernel/Scheduler.h"

#include <algorithm>
#include <any>
#include <concepts>
#include <cstddef>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

namespace engine {

class Scope;
class Time;

// Dependency markers for WithDeps (see above).
template <class T> struct Optional {};
template <class T> struct All {};

template <size_t N> struct FixedString {
    constexpr FixedString(const char (&text)[N]) { std::copy_n(text, N, chars); }
    constexpr std::string_view View() const { return {chars, N - 1}; }
    char chars[N];
};
template <class T, FixedString Id> struct Named {};

// Thrown by Scope::Resolve when nothing answers (after logging it).
class ResolveError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

namespace detail {

// One object made or given to a scope, with the hooks it implements.
struct Instance {
    void *self = nullptr; // as the registered class
    IInitializable *initializable = nullptr;
    ITickable *tickable = nullptr;
    ILateTickable *lateTickable = nullptr;
    IFixedTickable *fixedTickable = nullptr;
    IDisposable *disposable = nullptr;
    std::shared_ptr<void> owned; // empty for FromInstance
    bool isStarted = false;
};

template <class U> Instance MakeInstance(U *object, void *self, std::shared_ptr<void> owned) {
    Instance instance;
    instance.self = self;
    instance.owned = std::move(owned);
    if constexpr (std::is_base_of_v<IInitializable, U>)
        instance.initializable = object;
    if constexpr (std::is_base_of_v<ITickable, U>)
        instance.tickable = object;
    if constexpr (std::is_base_of_v<ILateTickable, U>)
        instance.lateTickable = object;
    if constexpr (std::is_base_of_v<IFixedTickable, U>)
        instance.fixedTickable = object;
    if constexpr (std::is_base_of_v<IDisposable, U>)
        instance.disposable = object;
    return instance;
}

using Caster = void *(*)(void *);

template <class T, class I> void *Upcast(void *self) {
    return static_cast<I *>(static_cast<T *>(self));
}

struct Contract {
    std::type_index type;
    std::string name;
    Caster cast;
};

struct BuildFrame;

struct Registration {
    std::type_index type = typeid(void);
    std::string name; // short class name, the owner in log lines
    std::vector<Contract> contracts;
    bool isSelfReachable = false;
    bool hasId = false;
    std::string id;
    bool isLazy = false;
    bool isTransient = false;
    bool hasStartupHook = false;
    int order = 0;
    std::vector<std::any> args;
    // Makes one instance; an empty `self` means it failed (already logged).
    std::function<Instance(Scope &, BuildFrame &)> maker;
    std::vector<Instance> instances;
    bool isBuilding = false;
};

// The registration being made, with which of its arguments are taken.
struct BuildFrame {
    std::string consumer;
    Registration *registration = nullptr;
    std::vector<bool> usedArgs;
};

template <class D> struct Dep;

} // namespace detail

template <class T> class Binding;
template <class T, class... Params> class FactoryBinding;

// Fills a scope with registrations; installers run in the order given.
class IInstaller {
public:
    virtual ~IInstaller() = default;
    virtual void InstallBindings(Scope &scope) = 0;
};

class Scope {
public:
    // A root scope whose calls run on `scheduler` (the kernel's root scheduler
    // for the application scope, which the kernel itself runs). The scheduler
    // must outlive the scope; disposing the scope cancels its calls.
    Scope(std::string name, Scheduler &scheduler);
    // A root scope with a scheduler of its own over `time`.
    Scope(std::string name, const Time &time);
    ~Scope();
    Scope(const Scope &) = delete;
    Scope &operator=(const Scope &) = delete;

    // A child scope (boot, level) with its own scheduler. The caller owns it;
    // it is disposed with this scope at the latest.
    std::unique_ptr<Scope> CreateChild(std::string name);

    // --- Composition --------------------------------------------------------

    template <class T> Binding<T> Bind();
    // A Factory<T, Params...>, reachable by its own type.
    template <class T, class... Params> FactoryBinding<T, Params...> BindFactory();

    // Runs one installer at once; installers run in call order.
    void Install(IInstaller &installer) { installer.InstallBindings(*this); }
    template <class Installer>
    requires std::invocable<Installer, Scope &>
    void Install(Installer &&installer) { std::forward<Installer>(installer)(*this); }

    // Makes the eager objects and runs the start-up hooks. False, with the
    // cause logged, when something could not be made; then nothing is started.
    bool Build();

    // --- Requests -----------------------------------------------------------

    // The object for T (and the identifier); logs and throws ResolveError when none.
    template <class T> T &Resolve(std::string_view id = {});
    // The object for T, or null when nothing is registered (failures are logged).
    template <class T> T *TryResolve(std::string_view id = {});
    // Every object reachable as T without identifier: this scope's in
    // registration order, then the parent's.
    template <class T> std::vector<T *> ResolveAll();

    // Calls obj.Construct with its arguments resolved (types read from the
    // member pointer: `A&`, `A*` optional, `std::vector<A*>` all), then
    // InitAfterInject when the object has it. False, logged, when an
    // argument is missing; then neither is called.
    template <class T> bool Inject(T &object);

    // A new T made from this scope's objects (Deps as for WithDeps, then
    // `extra` appended to the constructor's arguments), then injected as
    // Inject does. The caller owns it; null, logged, when something is missing.
    template <class T, class... Deps, class... Extra> std::unique_ptr<T> Instantiate(Extra &&...extra);

    // --- Frames -------------------------------------------------------------

    // This scope's hooks only.
    void Tick();
    void LateTick();
    void FixedTick();
    // This scope's, then each child's, recursively.
    void TickTree();
    void LateTickTree();
    void FixedTickTree();
    // Runs the schedulers of the tree that this scope tree owns (the
    // kernel runs its root scheduler itself).
    void RunSchedulerTree(bool isLateUpdate);

    // Children first; see the header comment. Harmless twice.
    void Dispose();

    // --- Trace ----------------------------------------------------------------

    // Called before every hook this scope runs, with the hook's name
    // ("Initialize", "Tick", "LateTick", "FixedTick", "Dispose") and the
    // registered class's short name; for tools and tests that check order.
    // Children made later take the trace of their parent.
    using HookTrace = std::function<void(std::string_view hook, const std::string &owner)>;
    void SetHookTrace(HookTrace trace) { _hookTrace = std::move(trace); }
    // The registered classes' short names, in registration order.
    std::vector<std::string> RegistrationNames() const;

    const std::string &Name() const { return _name; }
    Scope *Parent() const { return _parent; }
    Scheduler &GetScheduler() { return *_scheduler; }
    // Build was called (IsBuilt) and made and started everything (IsRunning).
    bool IsBuilt() const { return _isBuilt; }
    bool IsRunning() const { return _isRunning; }
    bool IsDisposed() const { return _isDisposed; }

private:
    template <class T> friend class Binding;
    template <class D> friend struct detail::Dep;
    template <class T, class... Params> friend class Factory;

    struct Lookup {
        void *object = nullptr;
        bool isRegistered = false;
    };

    Scope(std::string name, Scope *parent);
    detail::Registration &AddRegistration(std::type_index type, std::string name);
    void IndexIfNeeded();
    Lookup Find(std::type_index type, bool hasId, std::string_view id);
    std::vector<void *> FindAll(std::type_index type);
    void *InstanceFor(detail::Registration &registration, size_t contract);
    void *Make(detail::Registration &registration);
    void Start(detail::Registration &registration, detail::Instance &instance);
    bool RunStartup();
    std::string CycleText(const detail::Registration &registration) const;
    std::string ConsumerName() const;

    // Resolving on behalf of the registration being made.
    void *Require(std::type_index type, const std::string &typeName, bool hasId, std::string_view id);
    void *Optionally(std::type_index type);
    detail::BuildFrame *CurrentFrame() { return _frames.empty() ? nullptr : _frames.back(); }
    bool PushInjection(const std::string &consumer, detail::BuildFrame &frame);
    void PopInjection() { _frames.pop_back(); }

    static void LogHookException(const std::string &owner, const char *what);
    template <class Hook> void RunHooks(Hook *detail::Instance::*member, void (Hook::*call)(), const char *what);
    template <class Step> void ForTree(Step step);

    std::string _name;
    Scope *_parent = nullptr;
    std::vector<Scope *> _children;
    std::unique_ptr<Scheduler> _ownScheduler;
    Scheduler *_scheduler = nullptr;
    std::vector<std::unique_ptr<detail::Registration>> _registrations;
    // Contract type to (registration, contract) pairs, in registration order.
    std::unordered_map<std::type_index, std::vector<std::pair<size_t, size_t>>> _index;
    bool _isIndexDirty = true;
    std::vector<std::shared_ptr<void>> _owned; // in creation order
    std::vector<detail::BuildFrame *> _frames; // registrations being made, innermost last
    bool _isBuilt = false;
    bool _isRunning = false; // built without failure and not disposed: hooks and calls run
    bool _isStarting = false;
    bool _isDisposed = false;
    // Expires with the scope: a loop calling out checks it before going on.
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
    HookTrace _hookTrace;
};

// Configures one registration; see Scope's header comment.
template <class T> class Binding {
public:
    Binding(Scope &scope, detail::Registration &registration) : _scope(scope), _registration(registration) {}

    template <class... Interfaces> Binding &As() {
        (AddContract<Interfaces>(), ...);
        return *this;
    }
    Binding &AsSelf() {
        _registration.isSelfReachable = true;
        _scope._isIndexDirty = true;
        return *this;
    }
    template <class... Deps> Binding &WithDeps();
    // Text literals are kept as std::string, so they answer a std::string dependency.
    template <class... Args> Binding &WithArgs(Args... args) {
        (_registration.args.push_back(Keep(std::move(args))), ...);
        return *this;
    }
    Binding &WithId(std::string id) {
        _registration.hasId = true;
        _registration.id = std::move(id);
        _scope._isIndexDirty = true;
        return *this;
    }
    Binding &WithOrder(int order) {
        _registration.order = order;
        return *this;
    }
    Binding &Lazy() {
        _registration.isLazy = true;
        return *this;
    }
    Binding &Transient() {
        _registration.isTransient = true;
        _registration.isLazy = true;
        return *this;
    }
    // An object the scope uses but never frees; its hooks are those of U.
    template <class U> Binding &FromInstance(U *object) {
        static_assert(std::is_base_of_v<T, U>, "FromInstance needs an object of the bound class");
        _registration.isLazy = false;
        _registration.isTransient = false;
        _registration.hasStartupHook = std::is_base_of_v<IInitializable, U>;
        _registration.maker = [object](Scope &, detail::BuildFrame &) {
            return detail::MakeInstance<U>(object, static_cast<T *>(object), nullptr);
        };
        return *this;
    }
    template <class Method> Binding &FromMethod(Method method) {
        _registration.maker = [method = std::move(method)](Scope &scope, detail::BuildFrame &) {
            std::unique_ptr<T> made = method(scope);
            if (!made)
                return detail::Instance{};
            T *object = made.get();
            return detail::MakeInstance<T>(object, object, std::shared_ptr<T>(std::move(made)));
        };
        return *this;
    }

private:
    template <class A> static std::any Keep(A arg) {
        if constexpr (std::is_same_v<A, const char *> || std::is_same_v<A, char *>) {
            return std::string(arg);
        } else {
            return std::any(std::move(arg));
        }
    }
    template <class I> void AddContract() {
        static_assert(std::is_base_of_v<I, T>, "a registration is reachable only as a base of its class");
        _registration.contracts.push_back({typeid(I), ShortTypeName<I>(), &detail::Upcast<T, I>});
        _scope._isIndexDirty = true;
    }

    Scope &_scope;
    detail::Registration &_registration;
};

namespace detail {

// How a dependency marker is fetched and handed to a constructor. `Held` is
// what is kept between fetching and constructing; `IsMissing` says the
// constructor cannot be called.
template <class D> struct Dep {
    using Held = D *;
    static Held Get(Scope &scope) {
        if (BuildFrame *frame = scope.CurrentFrame()) {
            if (D *arg = TakeArg(*frame))
                return arg;
        }
        return static_cast<D *>(scope.Require(typeid(D), ShortTypeName<D>(), false, {}));
    }
    static bool IsMissing(const Held &held) { return held == nullptr; }
    static D &Pass(const Held &held) { return *held; }

    static D *TakeArg(BuildFrame &frame) {
        if (!frame.registration)
            return nullptr;
        auto &args = frame.registration->args;
        for (size_t i = 0; i < args.size(); ++i) {
            if (frame.usedArgs[i])
                continue;
            D *found = nullptr;
            if (auto *value = std::any_cast<D>(&args[i]))
                found = value;
            else if (auto *pointer = std::any_cast<D *>(&args[i]))
                found = *pointer;
            if (found) {
                frame.usedArgs[i] = true;
                return found;
            }
        }
        return nullptr;
    }
};

template <> struct Dep<Scope> {
    using Held = Scope *;
    static Held Get(Scope &scope) { return &scope; }
    static bool IsMissing(const Held &) { return false; }
    static Scope &Pass(const Held &held) { return *held; }
};

template <class D> struct Dep<Optional<D>> {
    using Held = D *;
    static Held Get(Scope &scope) {
        if (BuildFrame *frame = scope.CurrentFrame()) {
            if (D *arg = Dep<D>::TakeArg(*frame))
                return arg;
        }
        return static_cast<D *>(scope.Optionally(typeid(D)));
    }
    static bool IsMissing(const Held &) { return false; }
    static D *Pass(const Held &held) { return held; }
};

template <class D> struct Dep<All<D>> {
    using Held = std::vector<D *>;
    static Held Get(Scope &scope) { return scope.ResolveAll<D>(); }
    static bool IsMissing(const Held &) { return false; }
    static const std::vector<D *> &Pass(const Held &held) { return held; }
};

template <class D, FixedString Id> struct Dep<Named<D, Id>> {
    using Held = D *;
    static Held Get(Scope &scope) {
        return static_cast<D *>(scope.Require(typeid(D), ShortTypeName<D>(), true, Id.View()));
    }
    static bool IsMissing(const Held &held) { return held == nullptr; }
    static D &Pass(const Held &held) { return *held; }
};

// Maps a Construct parameter type to its dependency marker.
template <class P> struct ParamDep;
template <class A> struct ParamDep<A &> { using Type = std::remove_const_t<A>; };
template <class A> struct ParamDep<A *> { using Type = Optional<std::remove_const_t<A>>; };
template <class A> struct ParamDep<std::vector<A *>> { using Type = All<A>; };
template <class A> struct ParamDep<const std::vector<A *> &> { using Type = All<A>; };

template <class M> struct MemberArgs;
template <class C, class... P> struct MemberArgs<void (C::*)(P...)> {
    using Deps = std::tuple<typename ParamDep<P>::Type...>;
};

// Fetches every dependency (left to right), then calls `use` with them, or
// returns false when one is missing.
template <class... Deps, class Use> bool WithResolved(Scope &scope, Use &&use) {
    std::tuple<typename Dep<Deps>::Held...> held{Dep<Deps>::Get(scope)...};
    bool isMissing = std::apply([](const auto &...h) { return (Dep<Deps>::IsMissing(h) || ...); }, held);
    if (isMissing)
        return false;
    std::apply([&](const auto &...h) { use(Dep<Deps>::Pass(h)...); }, held);
    return true;
}

template <class... Deps> struct DepList {};

template <class Tuple> struct TupleToDeps;
template <class... D> struct TupleToDeps<std::tuple<D...>> { using Type = DepList<D...>; };

template <class... Deps, class Use> bool WithResolvedList(Scope &scope, DepList<Deps...>, Use &&use) {
    return WithResolved<Deps...>(scope, std::forward<Use>(use));
}

} // namespace detail

template <class T> template <class... Deps> Binding<T> &Binding<T>::WithDeps() {
    _registration.maker = [](Scope &scope, detail::BuildFrame &) {
        std::unique_ptr<T> made;
        detail::WithResolved<Deps...>(scope, [&](auto &&...deps) { made = std::make_unique<T>(deps...); });
        if (!made)
            return detail::Instance{};
        T *object = made.get();
        return detail::MakeInstance<T>(object, object, std::shared_ptr<T>(std::move(made)));
    };
    return *this;
}

template <class T> Binding<T> Scope::Bind() {
    detail::Registration &registration = AddRegistration(typeid(T), ShortTypeName<T>());
    registration.hasStartupHook = std::is_base_of_v<IInitializable, T>;
    if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>) {
        registration.maker = [](Scope &, detail::BuildFrame &) {
            auto made = std::make_shared<T>();
            T *object = made.get();
            return detail::MakeInstance<T>(object, object, std::move(made));
        };
    }
    return Binding<T>(*this, registration);
}

template <class T> T *Scope::TryResolve(std::string_view id) {
    detail::BuildFrame frame;
    if (!PushInjection(std::string(), frame))
        return nullptr;
    Lookup found = Find(typeid(T), !id.empty(), id);
    PopInjection();
    return static_cast<T *>(found.object);
}

template <class T> T &Scope::Resolve(std::string_view id) {
    detail::BuildFrame frame;
    void *object = nullptr;
    if (PushInjection(std::string(), frame)) {
        object = Require(typeid(T), ShortTypeName<T>(), !id.empty(), id);
        PopInjection();
    }
    if (!object)
        throw ResolveError("unable to resolve " + ShortTypeName<T>() + " in scope " + _name);
    return *static_cast<T *>(object);
}

template <class T> std::vector<T *> Scope::ResolveAll() {
    std::vector<T *> all;
    for (void *object : FindAll(typeid(T)))
        all.push_back(static_cast<T *>(object));
    return all;
}

template <class T> bool Scope::Inject(T &object) {
    detail::BuildFrame frame;
    std::string owner = ShortTypeName<T>();
    if (!PushInjection(owner, frame))
        return false;
    bool isDone = true;
    try {
        if constexpr (requires { &T::Construct; }) {
            using Deps = typename detail::TupleToDeps<typename detail::MemberArgs<decltype(&T::Construct)>::Deps>::Type;
            isDone = detail::WithResolvedList(*this, Deps{}, [&](auto &&...deps) { object.Construct(deps...); });
        }
        PopInjection();
        if (!isDone)
            return false;
        if constexpr (std::is_base_of_v<IInitAfterInject, T>) {
            static_cast<IInitAfterInject &>(object).InitAfterInject();
        }
    } catch (...) {
        if (!_frames.empty() && _frames.back() == &frame)
            PopInjection();
        LogHookException(owner, "Inject");
        return false;
    }
    return true;
}

template <class T, class... Deps, class... Extra> std::unique_ptr<T> Scope::Instantiate(Extra &&...extra) {
    detail::BuildFrame frame;
    std::string owner = ShortTypeName<T>();
    if (!PushInjection(owner, frame))
        return nullptr;
    std::unique_ptr<T> made;
    try {
        detail::WithResolved<Deps...>(
            *this, [&](auto &&...deps) { made = std::make_unique<T>(deps..., std::forward<Extra>(extra)...); });
    } catch (...) {
        LogHookException(owner, "constructor");
    }
    PopInjection();
    if (made && !Inject(*made))
        made.reset();
    return made;
}

} // namespace engine
