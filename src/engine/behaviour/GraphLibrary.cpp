/*
 * Loads graph files on demand and caches the outcome by path, a missing file included. Load is the
 * outer entry and LoadNested does the work; GraphParser calls LoadNested again for includes and
 * sub-trees, so one load can recurse through several files, with _loading holding the paths in
 * progress to detect cycles. A process-wide map from Resources to library lets For find the
 * library.
 */
#include "engine/behaviour/GraphLibrary.h"

#include "engine/behaviour/GraphParser.h"
#include "engine/behaviour/TaskRegistry.h"
#include "engine/kernel/Log.h"
#include "engine/scene/FieldContext.h"
#include "engine/scene/Resources.h"
#include "engine/scene/TextAsset.h"

#include <nlohmann/json.hpp>

namespace engine {
namespace {

std::map<const Resources *, GraphLibrary *> &Libraries() {
    static std::map<const Resources *, GraphLibrary *> libraries;
    return libraries;
}

// With "Behaviours/Soldier" the slash is at index 10 and the name is "Soldier"; a path without a
// slash is its own name.
std::string NameOf(std::string_view path) {
    size_t slash = path.rfind('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

} // namespace

GraphLibrary::GraphLibrary(Resources &resources, const TaskRegistry &tasks) : _resources(resources), _tasks(tasks) {
    GraphLibrary *&slot = Libraries()[&resources];
    if (slot != nullptr)
        Log::Error("GraphLibrary", "these resources already have a graph library; the newer one serves them");
    slot = this;
}

// A library that was replaced by a newer one must leave the newer one's entry alone, so the slot
// is erased just when it still points here.
GraphLibrary::~GraphLibrary() {
    auto it = Libraries().find(&_resources);
    if (it != Libraries().end() && it->second == this)
        Libraries().erase(it);
}

GraphLibrary *GraphLibrary::For(const Resources &resources) {
    auto it = Libraries().find(&resources);
    return it == Libraries().end() ? nullptr : it->second;
}

const BehaviourGraph *GraphLibrary::Load(std::string_view path) {
    bool isCycle = false;
    const BehaviourGraph *graph = LoadNested(path, isCycle);
    if (isCycle)
        Log::ErrorF("GraphLibrary", "\"{0}\" is asked for while it loads", path);
    return graph;
}

std::vector<const BehaviourGraph *> GraphLibrary::LoadAll(std::string_view folder) {
    std::vector<const BehaviourGraph *> graphs;
    for (TextAsset *text : _resources.LoadAll<TextAsset>(folder)) {
        if (const BehaviourGraph *graph = Load(text->Path()))
            graphs.push_back(graph);
    }
    return graphs;
}

const BehaviourGraph *GraphLibrary::LoadNested(std::string_view path, bool &isCycle) {
    isCycle = false;
    if (auto it = _graphs.find(path); it != _graphs.end())
        return it->second.get();
    if (_loading.count(path) != 0) {
        isCycle = true;
        return nullptr;
    }
    std::string key(path);
    TextAsset *text = _resources.LoadText(path); // refuses paths outside content, logs a missing file
    if (text == nullptr) {
        _graphs.emplace(key, nullptr);
        return nullptr;
    }

    auto graph = std::make_unique<BehaviourGraph>();
    graph->SetIdentity(key, NameOf(path));
    graph->_file = key + ".json";
    ContentReport &report = _resources.Report();
    size_t problemsBefore = report.Count();
    _loading.insert(key);
    try {
        Json json = Json::parse(text->Text());
        FieldContext context(_resources.Registry(), report, graph->_file, false);
        GraphParser(*this, *graph, context).Parse(json);
    } catch (const Json::exception &error) {
        // Text that does not parse still leaves a graph in the cache, marked broken; it does not
        // become nullptr.
        report.Add(graph->_file, "", std::string("not valid JSON: ") + error.what());
    }
    _loading.erase(key);
    // The count also rises for problems in files loaded during the parse. A nested graph that was
    // cached as broken earlier adds none, so GraphParser reports an error of its own for it.
    graph->_isBroken = report.Count() > problemsBefore;
    const BehaviourGraph *raw = graph.get();
    _graphs.emplace(std::move(key), std::move(graph));
    return raw;
}

} // namespace engine
