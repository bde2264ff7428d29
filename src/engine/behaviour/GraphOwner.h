#pragma once
// The component that runs one behaviour graph for its object: it builds the
// blackboard from the graph's declarations, finds the tasks' agents on the
// object, starts, stops and restarts the graph, ticks it in the update phase
// while the object is active, and takes events into it. A graph that was
// reported broken, or whose tasks lack their agents, never starts.
//
// Events are queued and handled at the start of the next tick, in the order
// sent, each by at most one state-machine transition; events sent while the
// graph is not running are dropped, and behaviour trees take none.

#include "engine/behaviour/Blackboard.h"
#include "engine/behaviour/Value.h"
#include "engine/scene/Component.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class BehaviourGraph;
class GraphLibrary;
class GraphRuntime;
class TextAsset;
class TypeRegistry;

struct GraphEvent {
    std::string name;
    bool hasValue = false;
    ValueKey key;
    Value value;
};

class GraphOwner final : public Component {
public:
    GraphOwner();
    ~GraphOwner() override;

    // The graph file it runs ("graph" in content). Set it before the
    // blackboard is first used; later changes are refused (logged).
    const TextAsset *GraphAsset() const { return _graphAsset; }
    void SetGraph(const TextAsset *graph);
    // The graph, loaded through the library serving the object's scene;
    // nullptr when none is set or it could not be read.
    const BehaviourGraph *Graph();

    // The variables the graph declares, with their initial values, built on
    // first use (game code seeds them before the graph starts).
    Blackboard &GetBlackboard();

    // Builds the graph's nodes and tasks and finds their agents; false
    // (logged) when the graph is missing or broken or an agent is missing.
    // Later calls return the first answer.
    bool Initialise();
    // Runs from the start node on the next ticks (nothing changes while it
    // runs already); initialises first if needed. False when it cannot run.
    bool Start();
    // Stops running actions (their stop step) and ticks no more.
    void Stop();
    // Stops, then runs again from the start node; blackboard values and task fields persist.
    void Restart();
    bool IsRunning() const { return _isRunning; }

    // Real seconds since start-up from the scene manager's clock (0 without one);
    // tasks that must ignore pauses and time scale read it.
    double RealTimeSinceStartup() const;

    void SendEvent(std::string_view name);
    template <class T> void SendEvent(std::string_view name, const T &value) {
        QueueEvent(GraphEvent{std::string(name), true, KeyOf<T>(), ToValue(value)});
    }
    void SendEvent(std::string_view name, const char *text) { SendEvent(name, std::string(text)); }

    static void RegisterTypes(TypeRegistry &registry);

protected:
    void OnUpdate(float dt) override;

private:
    void Tick(float dt);
    void QueueEvent(GraphEvent event);
    // Ends the current run: at once, or after the tick in progress.
    void InterruptRun();
    GraphLibrary *Library() const;

    enum class InitState { New, Ready, Failed };

    const TextAsset *_graphAsset = nullptr;
    const BehaviourGraph *_graph = nullptr;
    bool _hasLoadedGraph = false;
    std::unique_ptr<Blackboard> _blackboard;
    std::unique_ptr<GraphRuntime> _runtime;
    InitState _initState = InitState::New;
    bool _isRunning = false;
    bool _isTicking = false;
    bool _hasPendingInterrupt = false;
    // Bumped by every stop and restart, so a tick in progress unwinds.
    uint64_t _runGeneration = 0;
    std::vector<GraphEvent> _events;
    std::vector<GraphEvent> _eventsInTick; // swapped with _events; keeps its capacity
};

} // namespace engine
