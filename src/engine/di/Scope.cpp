/*
 * Resolves objects by type for a tree of scopes, making them on demand and driving their hooks
 * until disposal. A request goes through the index to a registration, whose kept instance is
 * returned or whose maker is run; an unanswered type goes on to the parent. Makers call back into
 * the scope for their dependencies, so a stack of frames tracks what is under construction. Build
 * must come before the frame calls, since hooks and owned schedulers run only while the scope is
 * running. Calls out may change or destroy the scope, hence the walks by index, the snapshots and
 * the alive checks.
 */
#include "engine/di/Scope.h"

#include "engine/kernel/Log.h"
#include "engine/kernel/Time.h"

#include <exception>

namespace engine {

namespace {
constexpr const char *kLogOwner = "Scope";
} // namespace

Scope::Scope(std::string name, Scheduler &scheduler) : _name(std::move(name)), _scheduler(&scheduler) {
    // The scheduler becomes registration 0, so a child scope answers a Scheduler request with its
    // own before its parent is asked.
    Bind<Scheduler>().FromInstance(_scheduler);
}

Scope::Scope(std::string name, const Time &time)
    : _name(std::move(name)), _ownScheduler(std::make_unique<Scheduler>(time, _name)), _scheduler(_ownScheduler.get()) {
    Bind<Scheduler>().FromInstance(_scheduler);
}

// The parent must not be null: its scheduler supplies the time source for the child's own.
Scope::Scope(std::string name, Scope *parent)
    : _name(std::move(name)), _parent(parent),
      _ownScheduler(std::make_unique<Scheduler>(parent->_scheduler->GetTime(), _name)),
      _scheduler(_ownScheduler.get()) {
    Bind<Scheduler>().FromInstance(_scheduler);
}

Scope::~Scope() {
    Dispose();
    // Callers own child scopes, so one may outlive this scope; clearing its parent pointer keeps
    // its later lookups and destructor from touching freed memory.
    for (Scope *child : _children)
        child->_parent = nullptr;
    if (_parent)
        std::erase(_parent->_children, this);
}

std::unique_ptr<Scope> Scope::CreateChild(std::string name) {
    // The child constructor is private, so std::make_unique could not call it.
    std::unique_ptr<Scope> child(new Scope(std::move(name), this));
    child->_hookTrace = _hookTrace;
    // A plain pointer without ownership; the child's destructor erases it from this list.
    _children.push_back(child.get());
    return child;
}

std::vector<std::string> Scope::RegistrationNames() const {
    std::vector<std::string> names;
    for (const auto &registration : _registrations)
        names.push_back(registration->name);
    return names;
}

// The returned reference stays valid as more registrations are added, because the vector holds
// pointers and only those move. Bindings and running makers rely on this.
detail::Registration &Scope::AddRegistration(std::type_index type, std::string name) {
    auto registration = std::make_unique<detail::Registration>();
    registration->type = type;
    registration->name = std::move(name);
    _registrations.push_back(std::move(registration));
    _isIndexDirty = true;
    return *_registrations.back();
}

void Scope::IndexIfNeeded() {
    if (!_isIndexDirty)
        return;
    _index.clear();
    for (size_t r = 0; r < _registrations.size(); ++r) {
        detail::Registration &registration = *_registrations[r];
        // Contract slot `contracts.size()` stands for the class itself.
        if (registration.isSelfReachable || registration.contracts.empty()) {
            // For registration 3 with contracts A and B plus AsSelf, the class maps to (3, 2), A
            // to (3, 0) and B to (3, 1). Slot 2 is past the last contract, which tells InstanceFor
            // to skip the cast.
            _index[registration.type].emplace_back(r, registration.contracts.size());
        }
        for (size_t c = 0; c < registration.contracts.size(); ++c) {
            _index[registration.contracts[c].type].emplace_back(r, c);
        }
    }
    _isIndexDirty = false;
}

// The earliest matching registration wins, and any match here hides the parent's. If making its
// object fails, the result is a null object marked as registered, so the search does not move on
// to the parent. A disposed scope answers nothing, not even from its parent.
Scope::Lookup Scope::Find(std::type_index type, bool hasId, std::string_view id) {
    if (_isDisposed)
        return {};
    IndexIfNeeded();
    auto entry = _index.find(type);
    if (entry != _index.end()) {
        for (auto [r, c] : entry->second) {
            detail::Registration &registration = *_registrations[r];
            if (registration.hasId != hasId || (hasId && registration.id != id))
                continue;
            return {InstanceFor(registration, c), true};
        }
    }
    return _parent ? _parent->Find(type, hasId, id) : Lookup{};
}

std::vector<void *> Scope::FindAll(std::type_index type) {
    std::vector<void *> all;
    if (_isDisposed)
        return all;
    IndexIfNeeded();
    auto entry = _index.find(type);
    if (entry != _index.end()) {
        // A copy: making an object may add registrations.
        auto matches = entry->second;
        for (auto [r, c] : matches) {
            detail::Registration &registration = *_registrations[r];
            // Registrations with an identifier are left out; they answer only a request that names
            // it.
            if (registration.hasId)
                continue;
            if (void *object = InstanceFor(registration, c))
                all.push_back(object);
        }
    }
    if (_parent) {
        for (void *object : _parent->FindAll(type))
            all.push_back(object);
    }
    return all;
}

void *Scope::InstanceFor(detail::Registration &registration, size_t contract) {
    void *self = nullptr;
    // A transient goes to Make on each request, though its earlier instances stay stored for the
    // frame and dispose hooks.
    if (!registration.isTransient && !registration.instances.empty()) {
        self = registration.instances.front().self;
    } else {
        self = Make(registration);
    }
    if (!self || contract >= registration.contracts.size())
        return self;
    // With multiple inheritance an interface can sit at another address than the object, so the
    // untyped pointer must pass through the contract's own cast.
    return registration.contracts[contract].cast(self);
}

// Frames run from outermost to innermost, and text starts at the first frame of the repeated
// registration. With A, B and C being made and C asking for B, the result is "B -> C -> B". Frames
// from direct requests have no registration and are skipped.
std::string Scope::CycleText(const detail::Registration &registration) const {
    std::string text;
    bool isInCycle = false;
    for (const detail::BuildFrame *frame : _frames) {
        if (frame->registration == &registration)
            isInCycle = true;
        if (!isInCycle || !frame->registration)
            continue;
        text += frame->registration->name;
        text += " -> ";
    }
    return text + registration.name;
}

std::string Scope::ConsumerName() const {
    // Resolve and TryResolve push frames with an empty consumer, so the search goes outward to the
    // nearest named one. A constructor of A that calls Resolve is still reported as A.
    for (auto frame = _frames.rbegin(); frame != _frames.rend(); ++frame) {
        if (!(*frame)->consumer.empty())
            return (*frame)->consumer;
    }
    return {};
}

void *Scope::Make(detail::Registration &registration) {
    if (registration.isBuilding) {
        Log::Error(kLogOwner, Log::Format("Circular dependency in scope '{0}': {1}", _name, CycleText(registration)));
        return nullptr;
    }
    if (!registration.maker) {
        Log::Error(kLogOwner,
                   Log::Format("No way to make '{0}' in scope '{1}': give WithDeps, FromInstance or FromMethod",
                               registration.name, _name));
        return nullptr;
    }
    detail::BuildFrame frame;
    frame.consumer = registration.name;
    frame.registration = &registration;
    // The marks are fresh for each object, so every transient can take the same arguments again.
    // Within one construction, two values of one type go to two dependencies in order: index 0,
    // then index 1.
    frame.usedArgs.assign(registration.args.size(), false);
    _frames.push_back(&frame);
    registration.isBuilding = true;
    detail::Instance instance;
    try {
        // Dependencies are resolved inside this call and may re-enter Make, pushing their own
        // frames above this one.
        instance = registration.maker(*this, frame);
    } catch (...) {
        // The exception stops here and leaves the instance empty, so the cleanup below still runs
        // and the caller sees null.
        LogHookException(registration.name, "constructor");
    }
    registration.isBuilding = false;
    _frames.pop_back();
    if (!instance.self)
        return nullptr;
    // Added after the maker returns, so dependencies made along the way come earlier in the list
    // and are freed later than the object using them. A FromInstance object has no owner and is
    // not added.
    if (instance.owned)
        _owned.push_back(instance.owned);
    registration.instances.push_back(std::move(instance));
    detail::Instance &stored = registration.instances.back();
    // Copied out before the start-up hook runs, because that hook may make another instance of
    // this registration and reallocate the vector holding this one.
    void *self = stored.self;
    // Once start-up is under way, a newly made object with a start-up hook starts at once.
    if (_isStarting)
        Start(registration, stored);
    return self;
}

void Scope::Start(detail::Registration &registration, detail::Instance &instance) {
    if (instance.isStarted || !instance.initializable)
        return;
    // Marked before the call, so a request for the same object from within its Initialize does not
    // start it again.
    instance.isStarted = true;
    if (_hookTrace)
        _hookTrace("Initialize", registration.name);
    try {
        instance.initializable->Initialize();
    } catch (...) {
        LogHookException(registration.name, "Initialize");
    }
}

void *Scope::Require(std::type_index type, const std::string &typeName, bool hasId, std::string_view id) {
    Lookup found = Find(type, hasId, id);
    // Registered but null means that making it failed, which Make has already logged; only an
    // unknown type is reported below.
    if (found.isRegistered || found.object)
        return found.object;
    std::string what = hasId ? Log::Format("'{0}' with id '{1}'", typeName, id) : Log::Format("'{0}'", typeName);
    std::string consumer = ConsumerName();
    if (consumer.empty()) {
        Log::Error(kLogOwner, Log::Format("Unable to resolve {0} in scope '{1}'", what, _name));
    } else {
        Log::Error(kLogOwner,
                   Log::Format("Unable to resolve {0} needed by '{1}' in scope '{2}'", what, consumer, _name));
    }
    return nullptr;
}

void *Scope::Optionally(std::type_index type) {
    // A registered object that could not be made gives null here too, the same as an absent one.
    return Find(type, false, {}).object;
}

// The frame belongs to the caller, must outlive its stay on the stack, and is popped by the caller
// only after a true result. It carries no registration, so a nested request cannot use up the
// arguments of the object being made outside it.
bool Scope::PushInjection(const std::string &consumer, detail::BuildFrame &frame) {
    if (_isDisposed) {
        Log::Error(kLogOwner, Log::Format("Scope '{0}' is disposed; nothing is resolved from it", _name));
        return false;
    }
    frame.consumer = consumer;
    _frames.push_back(&frame);
    return true;
}

void Scope::LogHookException(const std::string &owner, const char *what) {
    try {
        // Rethrows the exception being handled to learn its type, so this must be called from
        // within a catch block; elsewhere it would end the program.
        throw;
    } catch (const std::exception &e) {
        Log::Exception(owner, Log::Format("{0} threw: {1}", what, e.what()));
    } catch (...) {
        Log::Exception(owner, Log::Format("{0} threw an unknown exception", what));
    }
}

bool Scope::Build() {
    if (_isBuilt || _isDisposed) {
        Log::Error(kLogOwner, Log::Format("Scope '{0}' cannot be built twice or after disposal", _name));
        return false;
    }
    // Set before anything is made, so a failed build cannot be tried again on the same scope.
    _isBuilt = true;
    // Indices: a constructor may add registrations while we walk.
    for (size_t r = 0; r < _registrations.size(); ++r) {
        detail::Registration &registration = *_registrations[r];
        // An instance may already exist because an earlier registration needed it as a dependency.
        if (registration.isLazy || !registration.instances.empty())
            continue;
        if (!Make(registration)) {
            Log::Error(kLogOwner, Log::Format("Build of scope '{0}' failed at '{1}'", _name, registration.name));
            return false;
        }
    }
    std::weak_ptr<bool> alive = _alive;
    bool isStarted = RunStartup();
    // A start-up hook may have destroyed this scope, in which case no member may be touched, not
    // even to store the result.
    if (alive.expired())
        return false;
    _isRunning = isStarted && !_isDisposed;
    return _isRunning;
}

bool Scope::RunStartup() {
    std::vector<size_t> startup;
    for (size_t r = 0; r < _registrations.size(); ++r) {
        if (_registrations[r]->hasStartupHook)
            startup.push_back(r);
    }
    // Stability keeps registration order among equals: orders 0, -100, 0 run as the second, then
    // the first, then the third.
    std::stable_sort(startup.begin(), startup.end(),
                     [&](size_t a, size_t b) { return _registrations[a]->order < _registrations[b]->order; });
    std::weak_ptr<bool> alive = _alive;
    _isStarting = true;
    for (size_t r : startup) {
        detail::Registration &registration = *_registrations[r];
        // Since start-up is under way, Make also starts the object, and the loop below then finds
        // it started and passes over it. A transient without instances is left alone.
        if (!registration.isTransient && registration.instances.empty() && !Make(registration)) {
            Log::Error(kLogOwner, Log::Format("Build of scope '{0}' failed at '{1}'", _name, registration.name));
            return false;
        }
        for (size_t i = 0; i < registration.instances.size(); ++i) {
            Start(registration, registration.instances[i]);
            if (alive.expired() || _isDisposed)
                return false;
        }
    }
    return true;
}

// The member pointer selects which hook slot to read. Slots are reread by index after each call,
// as a hook can grow both vectors; an object added further along is reached in the same pass, one
// added behind waits for the next.
template <class Hook> void Scope::RunHooks(Hook *detail::Instance::*member, void (Hook::*call)(), const char *what) {
    if (!_isRunning)
        return;
    std::weak_ptr<bool> alive = _alive;
    for (size_t r = 0; r < _registrations.size(); ++r) {
        for (size_t i = 0; i < _registrations[r]->instances.size(); ++i) {
            Hook *hook = _registrations[r]->instances[i].*member;
            if (!hook)
                continue;
            if (_hookTrace)
                _hookTrace(what, _registrations[r]->name);
            try {
                (hook->*call)();
            } catch (...) {
                LogHookException(_registrations[r]->name, what);
            }
            // A hook may dispose or even destroy this scope.
            if (alive.expired() || !_isRunning)
                return;
        }
    }
}

void Scope::Tick() {
    RunHooks(&detail::Instance::tickable, &ITickable::Tick, "Tick");
}
void Scope::LateTick() {
    RunHooks(&detail::Instance::lateTickable, &ILateTickable::LateTick, "LateTick");
}
void Scope::FixedTick() {
    RunHooks(&detail::Instance::fixedTickable, &IFixedTickable::FixedTick, "FixedTick");
}

// Visits this scope, then its children depth first. The snapshot is taken after the step, so
// children created by it are included, while those created during a sibling's turn wait for the
// next pass.
template <class Step> void Scope::ForTree(Step step) {
    std::weak_ptr<bool> alive = _alive;
    step(*this);
    if (alive.expired())
        return;
    // Children may come and go during the step: walk a snapshot, checking each is still alive.
    std::vector<std::pair<Scope *, std::weak_ptr<bool>>> children;
    for (Scope *child : _children)
        children.emplace_back(child, child->_alive);
    for (auto &[child, childAlive] : children) {
        if (alive.expired() || _isDisposed)
            return;
        if (!childAlive.expired())
            child->ForTree(step);
    }
}

void Scope::TickTree() {
    ForTree([](Scope &scope) { scope.Tick(); });
}
void Scope::LateTickTree() {
    ForTree([](Scope &scope) { scope.LateTick(); });
}
void Scope::FixedTickTree() {
    ForTree([](Scope &scope) { scope.FixedTick(); });
}

void Scope::RunSchedulerTree(bool isLateUpdate) {
    ForTree([isLateUpdate](Scope &scope) {
        // A root scope on a borrowed scheduler owns none and is skipped here, but the walk still
        // goes on to its children.
        if (!scope._ownScheduler || !scope._isRunning)
            return;
        if (isLateUpdate) {
            scope._ownScheduler->RunLateUpdate();
        } else {
            scope._ownScheduler->RunUpdate();
        }
    });
}

void Scope::Dispose() {
    if (_isDisposed)
        return;
    // Set first, so a hook that calls Dispose again returns at once and lookups during the
    // teardown find nothing.
    _isDisposed = true;
    _isRunning = false;
    // Newest child first; a child's disposal may destroy a sibling, so each is checked.
    std::vector<std::pair<Scope *, std::weak_ptr<bool>>> children;
    for (Scope *child : _children)
        children.emplace_back(child, child->_alive);
    for (auto child = children.rbegin(); child != children.rend(); ++child) {
        if (!child->second.expired())
            child->first->Dispose();
    }
    // Indices throughout: a dispose hook may still register things.
    for (size_t r = 0; r < _registrations.size(); ++r) {
        // Hooks run before any owned object is freed, so one hook can still use another object of
        // the scope. Objects made by a build that later failed get their hook as well.
        for (size_t i = 0; i < _registrations[r]->instances.size(); ++i) {
            IDisposable *disposable = _registrations[r]->instances[i].disposable;
            if (!disposable)
                continue;
            if (_hookTrace)
                _hookTrace("Dispose", _registrations[r]->name);
            try {
                disposable->Dispose();
            } catch (...) {
                LogHookException(_registrations[r]->name, "Dispose");
            }
        }
    }
    // Instances share ownership with the owned list; dropping their share first lets the loop
    // below decide the order of destruction.
    for (auto &registration : _registrations)
        registration->instances.clear();
    while (!_owned.empty()) {
        std::shared_ptr<void> last = std::move(_owned.back());
        // The entry leaves the list before its object is destroyed, so a destructor that reaches
        // back into the scope finds the list consistent.
        _owned.pop_back();
        last.reset();
    }
    _scheduler->CancelAll();
}

} // namespace engine
