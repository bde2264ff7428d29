/*
 * Drives a GraphRuntime through its life: the graph is loaded once, its blackboard is filled,
 * Initialise builds the runtime, and Tick feeds it time and queued events. _isRunning is set only
 * after Initialise succeeds, so code behind that flag can rely on _runtime. Stop, Restart and
 * SendEvent may be called from inside a tick, which is why interrupts can be deferred and events
 * use two lists.
 */
#include "engine/behaviour/GraphOwner.h"

#include "engine/behaviour/BehaviourGraph.h"
#include "engine/behaviour/GraphLibrary.h"
#include "engine/behaviour/GraphRuntime.h"
#include "engine/kernel/Log.h"
#include "engine/kernel/Time.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/TextAsset.h"
#include "engine/scene/TypeRegistry.h"

namespace engine {

// Defined here, where GraphRuntime is a complete type, because the header only forward-declares it
// and the unique_ptr member has to destroy it.
GraphOwner::GraphOwner() = default;
GraphOwner::~GraphOwner() = default;

void GraphOwner::RegisterTypes(TypeRegistry &registry) {
    registry.Type<GraphOwner>("GraphOwner").Field("graph", &GraphOwner::_graphAsset);
}

void GraphOwner::SetGraph(const TextAsset *graph) {
    if (_blackboard != nullptr || _hasLoadedGraph) {
        Log::ErrorF("GraphOwner", "{0}: the graph is already in use; SetGraph refused", GameObject().Name());
        return;
    }
    _graphAsset = graph;
}

GraphLibrary *GraphOwner::Library() const {
    SceneManager *manager = GameObject().Manager();
    return manager != nullptr ? GraphLibrary::For(manager->GetResources()) : nullptr;
}

const BehaviourGraph *GraphOwner::Graph() {
    if (_hasLoadedGraph)
        return _graph;
    // Set before the attempt, so a missing asset or library is remembered and the error is logged
    // once. From here on SetGraph refuses, even when no asset was set.
    _hasLoadedGraph = true;
    if (_graphAsset == nullptr)
        return nullptr;
    GraphLibrary *library = Library();
    if (library == nullptr) {
        Log::ErrorF("GraphOwner", "{0}: no graph library serves this object's scene", GameObject().Name());
        return nullptr;
    }
    _graph = library->Load(_graphAsset->Path());
    return _graph;
}

Blackboard &GraphOwner::GetBlackboard() {
    if (_blackboard == nullptr) {
        const BehaviourGraph *graph = Graph();
        _blackboard = std::make_unique<Blackboard>(graph != nullptr ? graph->Name() : GameObject().Name());
        if (graph != nullptr) {
            for (const VariableDecl &variable : graph->Variables()) {
                _blackboard->Declare(variable.name, variable.typeName, variable.key, variable.initial);
            }
        }
    }
    return *_blackboard;
}

bool GraphOwner::Initialise() {
    if (_initState != InitState::New)
        return _initState == InitState::Ready;
    // Failed is the answer until the end is reached, so each early return below is final, and a
    // call made back during Build gets false.
    _initState = InitState::Failed;
    Blackboard &blackboard = GetBlackboard();
    const BehaviourGraph *graph = Graph();
    if (graph == nullptr) {
        Log::ErrorF("GraphOwner", "{0}: no behaviour graph to run", GameObject().Name());
        return false;
    }
    if (graph->IsBroken()) {
        Log::ErrorF("GraphOwner", "{0}: graph \"{1}\" is broken (see the content report); it does not start",
                    GameObject().Name(), graph->Path());
        return false;
    }
    if (graph->Kind() == GraphKind::Declarations) {
        Log::ErrorF("GraphOwner", "{0}: \"{1}\" holds declarations only; it does not run", GameObject().Name(),
                    graph->Path());
        return false;
    }
    _runtime = GraphRuntime::Build(*graph, Library()->Tasks(), *this, blackboard);
    if (_runtime == nullptr)
        return false;
    _initState = InitState::Ready;
    return true;
}

double GraphOwner::RealTimeSinceStartup() const {
    SceneManager *manager = GameObject().Manager();
    const Time *clock = manager != nullptr ? manager->Clock() : nullptr;
    return clock != nullptr ? clock->RealTimeSinceStartup() : 0.0;
}

bool GraphOwner::Start() {
    if (!Initialise())
        return false;
    _isRunning = true;
    return true;
}

void GraphOwner::Stop() {
    if (!_isRunning)
        return;
    // Cleared first, so events that stop steps send while being interrupted are dropped.
    _isRunning = false;
    InterruptRun();
}

void GraphOwner::Restart() {
    if (!Initialise())
        return;
    InterruptRun();
    _isRunning = true;
}

void GraphOwner::InterruptRun() {
    _events.clear();
    // If a tick began at generation 4, this makes it 5, and the runtime can tell from its
    // TickContext that the run it is executing has ended.
    ++_runGeneration;
    // During a tick the runtime's own calls are still on the stack, so Tick interrupts it
    // afterwards.
    if (_isTicking)
        _hasPendingInterrupt = true;
    else
        _runtime->Interrupt();
}

void GraphOwner::SendEvent(std::string_view name) {
    QueueEvent(GraphEvent{std::string(name), false, {}, {}});
}

void GraphOwner::QueueEvent(GraphEvent event) {
    if (!_isRunning)
        return;
    _events.push_back(std::move(event));
}

void GraphOwner::OnUpdate(float dt) {
    Tick(dt);
}

void GraphOwner::Tick(float dt) {
    if (!_isRunning || _isTicking)
        return;
    _isTicking = true;
    // Events sent during the tick land in the list that is now empty and wait for the next tick,
    // so the list being handled does not change under the runtime.
    std::swap(_events, _eventsInTick);
    TickContext context{dt, &_runGeneration, _runGeneration};
    _runtime->Tick(context, _eventsInTick);
    _eventsInTick.clear();
    _isTicking = false;
    // A stop or restart asked for during the tick takes effect once the tick has unwound.
    if (_hasPendingInterrupt) {
        _hasPendingInterrupt = false;
        _runtime->Interrupt();
    }
}

} // namespace engine
