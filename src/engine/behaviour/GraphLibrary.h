#pragma once
// Loads behaviour graph assets from content by resource path
// ("Behaviours/Soldier" is content/Behaviours/Soldier.json), checks them
// against the registered tasks, and keeps one instance per path. Every
// problem goes into the resources' ContentReport with the file and JSON
// pointer; a graph with problems is kept but marked broken, and no owner
// runs it. Graph owners find the library serving their scene's resources.
//
// A file holds {"graph": "BehaviourTree", "blackboard": [...], "tree": {...}}
// or {"graph": "StateMachine", "blackboard": [...], "start": "Idle",
// "states": [...], "anyState": [...]}. A blackboard entry {"include":
// "Behaviours/Shared/Unit"} takes the variables of a {"graph":
// "Declarations", "blackboard": [...]} file as the file's own.

#include "engine/behaviour/BehaviourGraph.h"

#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Resources;
class TaskRegistry;

class GraphLibrary {
public:
    // Serves `resources` until destroyed.
    GraphLibrary(Resources &resources, const TaskRegistry &tasks);
    ~GraphLibrary();
    GraphLibrary(const GraphLibrary &) = delete;
    GraphLibrary &operator=(const GraphLibrary &) = delete;

    // The library serving these resources; nullptr when none does.
    static GraphLibrary *For(const Resources &resources);

    // The graph at a resource path, loaded and checked on first use;
    // nullptr when there is no readable JSON there (logged or reported).
    const BehaviourGraph *Load(std::string_view path);
    // Every graph under a folder, in resource path order (content checks).
    std::vector<const BehaviourGraph *> LoadAll(std::string_view folder);

    Resources &GetResources() const { return _resources; }
    const TaskRegistry &Tasks() const { return _tasks; }

private:
    friend class GraphParser;
    // Sub-trees load through here; a path still loading is a cycle.
    const BehaviourGraph *LoadNested(std::string_view path, bool &isCycle);

    Resources &_resources;
    const TaskRegistry &_tasks;
    std::map<std::string, std::unique_ptr<BehaviourGraph>, std::less<>> _graphs; // nullptr: nothing readable
    std::set<std::string, std::less<>> _loading;
};

} // namespace engine
