#pragma once
// Reads one graph file into its BehaviourGraph, resolving tasks, parameters
// and sub-trees and reporting every problem at its JSON pointer. Used by the
// GraphLibrary only.

#include "engine/behaviour/BehaviourGraph.h"
#include "engine/scene/FieldContext.h"

#include <initializer_list>
#include <map>
#include <string>
#include <string_view>

namespace engine {

class GraphLibrary;

class GraphParser {
public:
    GraphParser(GraphLibrary &library, BehaviourGraph &graph, FieldContext &context);

    void Parse(const Json &json);

private:
    bool ExpectObject(const Json &json, std::string_view what);
    void CheckKeys(const Json &object, std::initializer_list<std::string_view> allowed);
    // The member as a string; false (reported when `required`) otherwise.
    bool ReadName(const Json &object, std::string_view key, std::string &out, bool required);

    void ParseBlackboard(const Json &list);
    // An {"include": path} entry: a "Declarations" file's variables become this file's own.
    void IncludeDeclarations(const Json &pathJson);
    // Loads the graph a path names (sub-tree or include); false (reported) when it is no path.
    bool LoadReferenced(const Json &pathJson, std::string &path, const BehaviourGraph *&graph, bool &isCycle);
    bool ParseConstant(const Json &json, const ValueKey &key, Value &out);
    BindingPlan ParseBinding(const Json &json, const ValueKey &key);
    const VariableDecl *FindOwnVariable(std::string_view name) const;

    // The member, or nullptr reported as missing.
    const Json *Required(const Json &object, std::string_view key);

    bool ParseNode(const Json &json, NodePlan &out);
    void ParsePolicy(const Json &node, NodePlan &out);
    void ParseRepeatCount(const Json &node, NodePlan &out);
    void ParseChildren(const Json &node, NodePlan &out);
    void ParseChild(const Json &node, NodePlan &out);
    void ParseSubTree(const Json &pathJson, NodePlan &out);
    bool ParseTask(const Json &json, TaskKind kind, TaskPlan &out, std::initializer_list<std::string_view> extraKeys);
    void ParseParams(const Json &params, TaskPlan &out);
    void ParseSetVariable(const Json &params, TaskPlan &out);
    void ParseCompareVariable(const Json &params, TaskPlan &out);
    void ParseCallOperation(const Json &params, TaskPlan &out);
    const VariableDecl *ParseTargetVariable(const Json &params, TaskPlan &out);

    void ParseStates(const Json &json);
    void ParseStateNames(const Json &states);
    void ParseState(const Json &state, StatePlan &plan);
    void ParseTransitions(const Json &list, std::vector<TransitionPlan> &out);
    void MergeVariables(const BehaviourGraph &subTree);

    GraphLibrary &_library;
    BehaviourGraph &_graph;
    FieldContext &_context;
    size_t _ownVariableCount = 0; // bindings only see the file's own declarations
    std::map<std::string, size_t, std::less<>> _stateIndex;
};

} // namespace engine
