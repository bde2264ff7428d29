/*
 * Turns the JSON of one graph file into the plans held by a BehaviourGraph, checking names, types
 * and bindings on the way. Parse reads the kind, then the blackboard, then the tree or the states.
 * Problems are added to the shared FieldContext and parsing goes on where it can, so one load can
 * report many; return values mostly tell a caller whether to continue. A partly filled plan is
 * therefore normal, and GraphLibrary marks such a graph broken. Included files and sub-trees come
 * in through GraphLibrary::LoadNested, which runs another parser for a file not yet loaded.
 */
#include "engine/behaviour/GraphParser.h"

#include "engine/behaviour/GraphLibrary.h"
#include "engine/behaviour/TaskRegistry.h"
#include "engine/scene/FieldCodec.h"

#include <nlohmann/json.hpp>

#include <limits>

namespace engine {
namespace {

std::string Got(const Json &json) {
    return ", got " + content::Describe(json);
}

// Add, Subtract and the ordering comparisons are admitted for these two kinds; the built-in tasks
// can do arithmetic and ordering on no others.
bool IsNumeric(const ValueKey &key) {
    return key.kind == ValueKind::Int || key.kind == ValueKind::Float;
}

const std::map<std::string_view, NodeKind> &NodeKinds() {
    static const std::map<std::string_view, NodeKind> kinds{
        {"Sequence", NodeKind::Sequence},  {"Selector", NodeKind::Selector}, {"Parallel", NodeKind::Parallel},
        {"Repeat", NodeKind::Repeat},      {"Inverter", NodeKind::Inverter}, {"Conditional", NodeKind::Conditional},
        {"Wait", NodeKind::Wait},          {"SubTree", NodeKind::SubTree},   {"Action", NodeKind::Action},
        {"Condition", NodeKind::Condition}};
    return kinds;
}

} // namespace

GraphParser::GraphParser(GraphLibrary &library, BehaviourGraph &graph, FieldContext &context)
    : _library(library), _graph(graph), _context(context) {}

void GraphParser::Parse(const Json &json) {
    if (!ExpectObject(json, "a graph object"))
        return;
    std::string kind;
    {
        auto step = _context.At("graph");
        if (!ReadName(json, "graph", kind, true))
            return;
        if (kind == "BehaviourTree") {
            _graph._kind = GraphKind::BehaviourTree;
        } else if (kind == "StateMachine") {
            _graph._kind = GraphKind::StateMachine;
        } else if (kind == "Declarations") {
            _graph._kind = GraphKind::Declarations;
        } else {
            _context.Error("expected \"BehaviourTree\", \"StateMachine\" or \"Declarations\", got \"" + kind + "\"");
            return;
        }
    }
    bool isTree = _graph._kind == GraphKind::BehaviourTree;
    bool isDeclarations = _graph._kind == GraphKind::Declarations;
    if (isTree)
        CheckKeys(json, {"graph", "blackboard", "tree"});
    else if (isDeclarations)
        CheckKeys(json, {"graph", "blackboard"});
    else
        CheckKeys(json, {"graph", "blackboard", "start", "states", "anyState"});

    // Declarations first: every binding below is checked against them.
    if (const Json *blackboard = content::Member(json, "blackboard")) {
        auto step = _context.At("blackboard");
        ParseBlackboard(*blackboard);
    }
    // Variables below this index belong to the file itself. Sub-trees append theirs behind it,
    // where FindOwnVariable does not look.
    _ownVariableCount = _graph._variables.size();
    if (isDeclarations)
        return;
    if (isTree) {
        const Json *tree = content::Member(json, "tree");
        if (tree == nullptr) {
            _context.Error("a behaviour tree needs a \"tree\" node");
            return;
        }
        auto step = _context.At("tree");
        ParseNode(*tree, _graph._root);
    } else {
        ParseStates(json);
    }
}

bool GraphParser::ExpectObject(const Json &json, std::string_view what) {
    if (json.is_object())
        return true;
    _context.Error("expected " + std::string(what) + Got(json));
    return false;
}

// Adds an error for each key outside the list, placed at that key, so a misspelt optional member
// is reported instead of being silently skipped.
void GraphParser::CheckKeys(const Json &object, std::initializer_list<std::string_view> allowed) {
    for (auto it = object.begin(); it != object.end(); ++it) {
        bool isKnown = false;
        for (std::string_view key : allowed)
            isKnown = isKnown || key == it.key();
        if (isKnown)
            continue;
        auto step = _context.At(it.key());
        _context.Error("unknown key \"" + it.key() + "\"");
    }
}

// Returns true just when out was set. A missing member is an error only if required; a member that
// is present but is not a string, or is empty, is an error either way. On failure out keeps its
// value, so a caller can preset a default, as ParseSetVariable does with "Set".
bool GraphParser::ReadName(const Json &object, std::string_view key, std::string &out, bool required) {
    const Json *member = content::Member(object, key);
    if (member == nullptr) {
        if (required)
            _context.Error("\"" + std::string(key) + "\" is required");
        return false;
    }
    if (!member->is_string() || member->get_ref<const std::string &>().empty()) {
        auto step = _context.At(key);
        _context.Error("expected a name" + Got(*member));
        return false;
    }
    out = member->get<std::string>();
    return true;
}

// ---- blackboard and values ----

void GraphParser::ParseBlackboard(const Json &list) {
    if (!list.is_array()) {
        _context.Error("expected a list of variables" + Got(list));
        return;
    }
    const TaskRegistry &tasks = _library.Tasks();
    for (size_t i = 0; i < list.size(); ++i) {
        auto step = _context.At(i);
        const Json &item = list[i];
        if (!ExpectObject(item, "a variable {\"name\", \"type\", \"value\"} or {\"include\"}"))
            continue;
        // An include entry takes no other key: if it also has a "name", that is reported as
        // unknown, and the include is still carried out.
        if (content::Member(item, "include") != nullptr) {
            CheckKeys(item, {"include"});
            auto includeStep = _context.At("include");
            IncludeDeclarations(item["include"]);
            continue;
        }
        CheckKeys(item, {"name", "type", "value"});
        std::string name;
        std::string typeName;
        // Both members are read before either result is tested, so an entry lacking both gets two
        // errors.
        bool hasName = ReadName(item, "name", name, true);
        bool hasType = ReadName(item, "type", typeName, true);
        if (!hasName || !hasType)
            continue;
        if (FindOwnVariable(name) != nullptr) {
            auto nameStep = _context.At("name");
            _context.Error("variable \"" + name + "\" is declared twice");
            continue;
        }
        const ValueTypeInfo *type = tasks.FindType(typeName);
        if (type == nullptr) {
            auto typeStep = _context.At("type");
            _context.Error("unknown variable type \"" + typeName + "\"");
            continue;
        }
        // The default stands when no "value" is given. When a value is given but does not parse,
        // the variable is left out, and bindings to it are then reported as undeclared too.
        Value initial = DefaultValue(type->key.kind);
        if (const Json *value = content::Member(item, "value")) {
            auto valueStep = _context.At("value");
            if (!ParseConstant(*value, type->key, initial))
                continue;
        }
        _graph._variables.push_back({name, typeName, type->key, std::move(initial)});
        // Kept up to date per entry, so the duplicate check above sees the variables added so far.
        _ownVariableCount = _graph._variables.size();
    }
}

// Reads a literal for the given type and stores the matching alternative of Value. out is written
// on success only, so a default placed there beforehand survives a failure. Cases that break share
// the message at the end, while the others report in their own way.
bool GraphParser::ParseConstant(const Json &json, const ValueKey &key, Value &out) {
    switch (key.kind) {
    case ValueKind::Bool:
        if (!json.is_boolean())
            break;
        out = json.get<bool>();
        return true;
    case ValueKind::Int:
        // An unsigned number above the int64_t range wraps when read as int64_t:
        // 18446744073709551615 becomes -1 and would pass both range tests. The separate uint64_t
        // test rejects it. A literal such as 3.0 is refused as well, because the JSON library
        // holds it as a floating-point number.
        if (json.is_number_integer() && json.get<int64_t>() >= std::numeric_limits<int>::min() &&
            json.get<int64_t>() <= std::numeric_limits<int>::max() &&
            !(json.is_number_unsigned() &&
              json.get<uint64_t>() > static_cast<uint64_t>(std::numeric_limits<int>::max()))) {
            out = static_cast<int>(json.get<int64_t>());
            return true;
        }
        _context.Error("expected an integer in range" + Got(json));
        return false;
    case ValueKind::Float:
        // Whole numbers are accepted too, so 3 becomes 3.0f.
        if (!json.is_number())
            break;
        out = json.get<float>();
        return true;
    case ValueKind::Vector:
        if (json.is_array() && json.size() == 3 && json[0].is_number() && json[1].is_number() && json[2].is_number()) {
            out = glm::vec3(json[0].get<float>(), json[1].get<float>(), json[2].get<float>());
            return true;
        }
        _context.Error("expected [x, y, z]" + Got(json));
        return false;
    case ValueKind::Text:
        if (!json.is_string())
            break;
        out = json.get<std::string>();
        return true;
    case ValueKind::Enum: {
        int64_t raw = 0;
        // ReadEnum gets the context to report through, so a failure adds no second error here.
        if (!detail::ReadEnum(key.type, json, _context, raw))
            return false;
        out = raw;
        return true;
    }
    case ValueKind::Ref:
        // null is the sole literal for a reference; an object or service has to come from a
        // variable.
        if (json.is_null()) {
            out = RefValue{};
            return true;
        }
        _context.Error("a reference takes a variable {\"var\": name} or null" + Got(json));
        return false;
    }
    _context.Error("expected a " + _library.Tasks().TypeName(key) + " value" + Got(json));
    return false;
}

// Decides between a variable and a literal. An object with the single key "var" is a variable
// binding; other JSON goes to ParseConstant. The types must match exactly, so an int variable is
// refused for a float parameter although the literal 3 would be accepted. On an error the plan
// comes back with its source as first constructed.
BindingPlan GraphParser::ParseBinding(const Json &json, const ValueKey &key) {
    BindingPlan binding;
    if (json.is_object() && json.size() == 1 && json.contains("var")) {
        auto step = _context.At("var");
        const Json &nameJson = json["var"];
        if (!nameJson.is_string()) {
            _context.Error("expected a variable name" + Got(nameJson));
            return binding;
        }
        std::string name = nameJson.get<std::string>();
        const VariableDecl *variable = FindOwnVariable(name);
        if (variable == nullptr) {
            _context.Error("variable \"" + name + "\" is not declared in the blackboard");
            return binding;
        }
        if (!(variable->key == key)) {
            _context.Error("variable \"" + name + "\" is " + variable->typeName + ", the parameter takes " +
                           _library.Tasks().TypeName(key));
            return binding;
        }
        binding.source = BindingPlan::Source::Variable;
        binding.variable = std::move(name);
        return binding;
    }
    if (ParseConstant(json, key, binding.constant))
        binding.source = BindingPlan::Source::Constant;
    return binding;
}

// True means that the path could be read and a load was tried, not that a graph was found. Callers
// look at isCycle before graph, because a cycle also gives nullptr and would otherwise be reported
// as a missing file.
bool GraphParser::LoadReferenced(const Json &pathJson, std::string &path, const BehaviourGraph *&graph, bool &isCycle) {
    if (!pathJson.is_string() || pathJson.get_ref<const std::string &>().empty()) {
        _context.Error("expected a resource path" + Got(pathJson));
        return false;
    }
    path = pathJson.get<std::string>();
    graph = _library.LoadNested(path, isCycle);
    return true;
}

void GraphParser::IncludeDeclarations(const Json &pathJson) {
    std::string path;
    const BehaviourGraph *shared = nullptr;
    bool isCycle = false;
    if (!LoadReferenced(pathJson, path, shared, isCycle))
        return;
    if (isCycle) {
        _context.Error("declarations \"" + path + "\" include this file");
        return;
    }
    if (shared == nullptr) {
        _context.Error("no declarations at \"" + path + "\"");
        return;
    }
    if (shared->Kind() != GraphKind::Declarations) {
        _context.Error("\"" + path + "\" is a graph, not a \"Declarations\" file");
        return;
    }
    // A broken file may have lost some declarations, so none of them is taken. The error also
    // makes the including graph broken when the shared file was cached earlier and adds no new
    // problems to the report.
    if (shared->IsBroken()) {
        _context.Error("declarations \"" + path + "\" are broken");
        return;
    }
    // The shared file's list already contains what it includes itself, so includes nest. If two
    // included files both include a third that declares "hp", the second one reports "hp" as
    // declared twice.
    for (const VariableDecl &variable : shared->Variables()) {
        if (FindOwnVariable(variable.name) != nullptr) {
            _context.Error("variable \"" + variable.name + "\" is declared twice (again in \"" + path + "\")");
            continue;
        }
        _graph._variables.push_back(variable);
        _ownVariableCount = _graph._variables.size();
    }
}

// Searches the file's own declarations, not those merged from sub-trees: with two own variables
// and a third merged, index 2 is not examined, so this file cannot bind to it. The pointer refers
// into _variables and may become invalid once another variable is pushed.
const VariableDecl *GraphParser::FindOwnVariable(std::string_view name) const {
    for (size_t i = 0; i < _ownVariableCount && i < _graph._variables.size(); ++i) {
        if (_graph._variables[i].name == name)
            return &_graph._variables[i];
    }
    return nullptr;
}

// Brings the sub-tree's variables into this graph, so the one blackboard GraphOwner builds from it
// holds both sets. A variable already known here keeps its own initial value, provided the types
// agree. The search covers earlier sub-trees as well, so two of them that use one name with
// different types conflict.
void GraphParser::MergeVariables(const BehaviourGraph &subTree) {
    for (const VariableDecl &variable : subTree.Variables()) {
        const VariableDecl *existing = nullptr;
        for (const VariableDecl &declared : _graph._variables) {
            if (declared.name == variable.name)
                existing = &declared;
        }
        if (existing == nullptr) {
            _graph._variables.push_back(variable);
        } else if (!(existing->key == variable.key)) {
            _context.Error("variable \"" + variable.name + "\" is " + existing->typeName + " here and " +
                           variable.typeName + " in sub-tree \"" + subTree.Path() + "\"");
        }
    }
}

// ---- tree nodes ----

bool GraphParser::ParseNode(const Json &json, NodePlan &out) {
    // The pointer is stored first, so even a plan that fails below records its place in the file.
    out.pointer = _context.Pointer();
    if (!ExpectObject(json, "a node object"))
        return false;
    std::string kindName;
    if (!ReadName(json, "node", kindName, true))
        return false;
    auto kind = NodeKinds().find(kindName);
    if (kind == NodeKinds().end()) {
        auto step = _context.At("node");
        _context.Error("unknown node kind \"" + kindName + "\"");
        return false;
    }
    out.kind = kind->second;
    switch (out.kind) {
    case NodeKind::Sequence:
    case NodeKind::Selector:
        CheckKeys(json, {"node", "children"});
        ParseChildren(json, out);
        break;
    case NodeKind::Parallel:
        CheckKeys(json, {"node", "children", "policy"});
        ParsePolicy(json, out);
        ParseChildren(json, out);
        break;
    case NodeKind::Repeat:
        CheckKeys(json, {"node", "child", "count", "forever"});
        ParseRepeatCount(json, out);
        ParseChild(json, out);
        break;
    case NodeKind::Inverter:
        CheckKeys(json, {"node", "child"});
        ParseChild(json, out);
        break;
    case NodeKind::Conditional:
        CheckKeys(json, {"node", "condition", "child"});
        // The condition is a task object of its own, while the child is a node. A missing
        // condition does not stop the child from being checked.
        if (const Json *condition = Required(json, "condition")) {
            auto step = _context.At("condition");
            ParseTask(*condition, TaskKind::Condition, out.task, {});
        }
        ParseChild(json, out);
        break;
    case NodeKind::Wait:
        CheckKeys(json, {"node", "seconds"});
        if (const Json *seconds = Required(json, "seconds")) {
            auto step = _context.At("seconds");
            out.seconds = ParseBinding(*seconds, KeyOf<float>());
        }
        break;
    case NodeKind::SubTree:
        CheckKeys(json, {"node", "tree"});
        if (const Json *tree = Required(json, "tree")) {
            auto step = _context.At("tree");
            ParseSubTree(*tree, out);
        }
        break;
    case NodeKind::Action:
        // Here the node object is the task object too, so "node" is passed as an extra permitted
        // key.
        ParseTask(json, TaskKind::Action, out.task, {"node"});
        break;
    case NodeKind::Condition:
        ParseTask(json, TaskKind::Condition, out.task, {"node"});
        break;
    }
    // True means that the node kind was recognised; errors inside its members are in the report
    // and do not change the result.
    return true;
}

const Json *GraphParser::Required(const Json &object, std::string_view key) {
    const Json *member = content::Member(object, key);
    if (member == nullptr)
        _context.Error("\"" + std::string(key) + "\" is required");
    return member;
}

void GraphParser::ParsePolicy(const Json &node, NodePlan &out) {
    std::string policy;
    // Without a usable "policy" the plan keeps the one it was constructed with.
    if (content::Member(node, "policy") == nullptr || !ReadName(node, "policy", policy, false))
        return;
    if (policy == "FirstFailure")
        out.policy = ParallelPolicy::FirstFailure;
    else if (policy == "FirstSuccess")
        out.policy = ParallelPolicy::FirstSuccess;
    else if (policy == "Never")
        out.policy = ParallelPolicy::Never;
    else {
        auto step = _context.At("policy");
        _context.Error("expected \"FirstFailure\", \"FirstSuccess\" or \"Never\", got \"" + policy + "\"");
    }
}

void GraphParser::ParseRepeatCount(const Json &node, NodePlan &out) {
    const Json *count = content::Member(node, "count");
    const Json *forever = content::Member(node, "forever");
    // True when both are present or both are missing, so exactly one of them has to be given.
    if ((count == nullptr) == (forever == nullptr)) {
        _context.Error("Repeat takes either a \"count\" or \"forever\": true");
    } else if (count != nullptr) {
        auto step = _context.At("count");
        // Counts from 1 to 1000000 are accepted, which also keeps the cast to int in range.
        if (count->is_number_integer() && count->get<int64_t>() >= 1 && count->get<int64_t>() <= 1000000)
            out.repeatCount = static_cast<int>(count->get<int64_t>());
        else
            _context.Error("expected a count of at least 1" + Got(*count));
    } else {
        auto step = _context.At("forever");
        // -1 stands for repeating without end, a value that no accepted count can take. "forever":
        // false is refused, since it would leave the node without a count.
        if (forever->is_boolean() && forever->get<bool>())
            out.repeatCount = -1;
        else
            _context.Error("expected true" + Got(*forever));
    }
}

void GraphParser::ParseChildren(const Json &node, NodePlan &out) {
    const Json *children = content::Member(node, "children");
    if (children == nullptr || !children->is_array() || children->empty()) {
        auto step = _context.At("children");
        _context.Error("expected a list of at least one child node" + (children ? Got(*children) : std::string()));
        return;
    }
    auto step = _context.At("children");
    // Sized before the loop because ParseNode fills the elements through references, which growth
    // during the loop could invalidate. A child that fails keeps its slot, so positions match the
    // JSON list.
    out.children.resize(children->size());
    for (size_t i = 0; i < children->size(); ++i) {
        auto childStep = _context.At(i);
        ParseNode((*children)[i], out.children[i]);
    }
}

void GraphParser::ParseChild(const Json &node, NodePlan &out) {
    const Json *child = content::Member(node, "child");
    if (child == nullptr) {
        _context.Error("\"child\" is required");
        return;
    }
    auto step = _context.At("child");
    // A single child uses the same list as several do, at index 0. When "child" is missing the
    // list stays as it was.
    out.children.resize(1);
    ParseNode(*child, out.children[0]);
}

void GraphParser::ParseSubTree(const Json &pathJson, NodePlan &out) {
    // Kind and pointer are set here as well as in ParseNode, because ParseState calls this
    // directly when a state's "tree" is a path string.
    out.kind = NodeKind::SubTree;
    out.pointer = _context.Pointer();
    std::string path;
    const BehaviourGraph *subTree = nullptr;
    bool isCycle = false;
    if (!LoadReferenced(pathJson, path, subTree, isCycle))
        return;
    if (isCycle) {
        _context.Error("sub-tree \"" + path + "\" contains this graph");
    } else if (subTree == nullptr) {
        _context.Error("no behaviour graph at \"" + path + "\"");
    } else if (subTree->Kind() != GraphKind::BehaviourTree) {
        _context.Error("sub-tree \"" + path + "\" is a state machine, not a behaviour tree");
    } else if (subTree->IsBroken()) {
        _context.Error("sub-tree \"" + path + "\" is broken");
    } else {
        // The plan borrows the graph, which GraphLibrary owns, so the library has to outlive its
        // use.
        out.subTree = subTree;
        MergeVariables(*subTree);
    }
}

// ---- tasks ----

bool GraphParser::ParseTask(const Json &json, TaskKind kind, TaskPlan &out,
                            std::initializer_list<std::string_view> extraKeys) {
    out.pointer = _context.Pointer();
    if (!ExpectObject(json, "a task {\"task\", \"params\"}"))
        return false;
    // The permitted keys depend on the task kind and on the caller, so the list is built at run
    // time and checked in a loop here; CheckKeys takes a fixed initializer list.
    std::vector<std::string_view> allowed{"task", "params"};
    if (kind == TaskKind::Condition)
        allowed.push_back("invert");
    allowed.insert(allowed.end(), extraKeys.begin(), extraKeys.end());
    for (auto it = json.begin(); it != json.end(); ++it) {
        bool isKnown = false;
        for (std::string_view key : allowed)
            isKnown = isKnown || key == it.key();
        if (isKnown)
            continue;
        auto step = _context.At(it.key());
        _context.Error("unknown key \"" + it.key() + "\"");
    }
    std::string name;
    if (!ReadName(json, "task", name, true))
        return false;
    const TaskTypeInfo *type = _library.Tasks().FindTask(name);
    {
        auto step = _context.At("task");
        if (type == nullptr) {
            _context.Error("unknown task \"" + name + "\"");
            return false;
        }
        if (type->kind != kind) {
            _context.Error("\"" + name + "\" is " + (type->kind == TaskKind::Action ? "an action" : "a condition") +
                           "; " + (kind == TaskKind::Action ? "an action" : "a condition") + " goes here");
            return false;
        }
    }
    out.type = type;
    // One slot per registered parameter, in the order of the type's list, so that ParseParams can
    // fill them by index. Parameters the file leaves out keep a default BindingPlan.
    out.params.assign(type->params.size(), BindingPlan{});
    if (const Json *invert = content::Member(json, "invert")) {
        auto step = _context.At("invert");
        if (invert->is_boolean())
            out.invert = invert->get<bool>();
        else
            _context.Error("expected true or false" + Got(*invert));
    }
    // An absent "params" is treated as an empty object, so the built-in parsers still run and
    // report the members they require.
    static const Json kNoParams = Json::object();
    const Json *params = content::Member(json, "params");
    auto step = _context.At("params");
    if (params != nullptr && !params->is_object()) {
        _context.Error("expected an object of parameters" + Got(*params));
        return false;
    }
    const Json &given = params != nullptr ? *params : kNoParams;
    // The built-in tasks have parsers of their own, because the type of their values follows from
    // the variable or operation named in the same object, not from the registered parameter list.
    switch (type->builtin) {
    case BuiltinTask::None:
        ParseParams(given, out);
        break;
    case BuiltinTask::SetVariable:
        ParseSetVariable(given, out);
        break;
    case BuiltinTask::CompareVariable:
        ParseCompareVariable(given, out);
        break;
    case BuiltinTask::CallOperation:
        ParseCallOperation(given, out);
        break;
    }
    return true;
}

void GraphParser::ParseParams(const Json &params, TaskPlan &out) {
    for (auto it = params.begin(); it != params.end(); ++it) {
        auto step = _context.At(it.key());
        const TaskParamInfo *param = out.type->FindParam(it.key());
        if (param == nullptr) {
            _context.Error("task \"" + out.type->name + "\" has no parameter \"" + it.key() + "\"");
            continue;
        }
        // FindParam returns a pointer into the type's params, so the distance from the first
        // element is the index: the third parameter gives 2 and fills out.params[2].
        size_t index = static_cast<size_t>(param - out.type->params.data());
        out.params[index] = ParseBinding(*it, param->key);
    }
}

// Stores the target's name in the plan and, once the variable is found, its key. nullptr means
// that an error has been reported; the callers still check their other members but cannot parse a
// value without knowing its type.
const VariableDecl *GraphParser::ParseTargetVariable(const Json &params, TaskPlan &out) {
    if (!ReadName(params, "variable", out.variable, true))
        return nullptr;
    const VariableDecl *variable = FindOwnVariable(out.variable);
    if (variable == nullptr) {
        auto step = _context.At("variable");
        _context.Error("variable \"" + out.variable + "\" is not declared in the blackboard");
        return nullptr;
    }
    out.variableKey = variable->key;
    return variable;
}

void GraphParser::ParseSetVariable(const Json &params, TaskPlan &out) {
    CheckKeys(params, {"variable", "value", "operation"});
    const VariableDecl *variable = ParseTargetVariable(params, out);
    std::string operation = "Set";
    if (content::Member(params, "operation") != nullptr && ReadName(params, "operation", operation, false)) {
        auto step = _context.At("operation");
        if (operation == "Set")
            out.setOperation = SetOperation::Set;
        else if (operation == "Add")
            out.setOperation = SetOperation::Add;
        else if (operation == "Subtract")
            out.setOperation = SetOperation::Subtract;
        else
            _context.Error("expected \"Set\", \"Add\" or \"Subtract\", got \"" + operation + "\"");
        // For a Text variable "Add" is refused here while "Set" passes. The test needs the
        // variable's type, so it is skipped when the target was not found, which has its own
        // error.
        if (variable != nullptr && out.setOperation != SetOperation::Set && !IsNumeric(variable->key)) {
            _context.Error(operation + " needs an int or float variable; \"" + variable->name + "\" is " +
                           variable->typeName);
        }
    }
    const Json *value = content::Member(params, "value");
    if (value == nullptr) {
        _context.Error("\"value\" is required");
    } else if (variable != nullptr) {
        // The value must have the variable's own type, so it is parsed with the variable's key;
        // without a variable there is nothing to check it against.
        auto step = _context.At("value");
        out.value = ParseBinding(*value, variable->key);
    }
}

void GraphParser::ParseCompareVariable(const Json &params, TaskPlan &out) {
    static const std::map<std::string_view, Comparison> kComparisons{
        {"==", Comparison::Equal},       {"!=", Comparison::NotEqual}, {"<", Comparison::Less},
        {"<=", Comparison::LessOrEqual}, {">", Comparison::Greater},   {">=", Comparison::GreaterOrEqual}};
    CheckKeys(params, {"variable", "value", "compare"});
    const VariableDecl *variable = ParseTargetVariable(params, out);
    std::string compare = "==";
    if (content::Member(params, "compare") != nullptr && ReadName(params, "compare", compare, false)) {
        auto step = _context.At("compare");
        auto it = kComparisons.find(compare);
        if (it == kComparisons.end()) {
            _context.Error("expected one of ==, !=, <, <=, >, >=, got \"" + compare + "\"");
        } else {
            out.comparison = it->second;
            // Equality is allowed for variables of any type, while the other comparisons need
            // numbers: "<" on a Vector variable is refused, "!=" is accepted.
            bool isOrdering = out.comparison != Comparison::Equal && out.comparison != Comparison::NotEqual;
            if (variable != nullptr && isOrdering && !IsNumeric(variable->key)) {
                _context.Error(compare + " needs an int or float variable; \"" + variable->name + "\" is " +
                               variable->typeName);
            }
        }
    }
    const Json *value = content::Member(params, "value");
    if (value == nullptr) {
        _context.Error("\"value\" is required");
    } else if (variable != nullptr) {
        auto step = _context.At("value");
        out.value = ParseBinding(*value, variable->key);
    }
}

void GraphParser::ParseCallOperation(const Json &params, TaskPlan &out) {
    CheckKeys(params, {"operation", "args"});
    std::string name;
    if (!ReadName(params, "operation", name, true))
        return;
    // The operation is looked up first, because its argument list gives both the number and the
    // types of "args".
    out.operation = _library.Tasks().FindOperation(name);
    if (out.operation == nullptr) {
        auto step = _context.At("operation");
        _context.Error("unknown operation \"" + name + "\"");
        return;
    }
    static const Json kNoArgs = Json::array();
    const Json *args = content::Member(params, "args");
    // A missing "args" counts as an empty list: that suits an operation without arguments, while
    // one that takes two reports the mismatch.
    const Json &given = args != nullptr ? *args : kNoArgs;
    auto step = _context.At("args");
    if (!given.is_array() || given.size() != out.operation->args.size()) {
        _context.Error("operation \"" + name + "\" takes " + std::to_string(out.operation->args.size()) +
                       " argument(s)" + Got(given));
        return;
    }
    out.args.resize(given.size());
    for (size_t i = 0; i < given.size(); ++i) {
        auto argStep = _context.At(i);
        // Position decides the type: the second entry is checked against the operation's second
        // argument.
        out.args[i] = ParseBinding(given[i], out.operation->args[i]);
    }
}

// ---- state machines ----

void GraphParser::ParseStates(const Json &json) {
    const Json *states = content::Member(json, "states");
    if (states == nullptr || !states->is_array() || states->empty()) {
        auto step = _context.At("states");
        _context.Error("a state machine needs a list of at least one state" + (states ? Got(*states) : std::string()));
        return;
    }
    {
        // Names first, so transitions may point at later states.
        auto step = _context.At("states");
        ParseStateNames(*states);
    }
    if (const Json *start = content::Member(json, "start")) {
        auto step = _context.At("start");
        // A "start" that is not a string is treated like an unknown name, so a number gets the
        // same error. Without "start" the graph keeps the start state it was constructed with.
        auto it = start->is_string() ? _stateIndex.find(start->get<std::string>()) : _stateIndex.end();
        if (it == _stateIndex.end())
            _context.Error("no state named " + content::Describe(*start));
        else
            _graph._startState = it->second;
    }
    {
        auto step = _context.At("states");
        for (size_t i = 0; i < states->size(); ++i) {
            auto stateStep = _context.At(i);
            // Entries that are not objects were reported in ParseStateNames, so they are passed
            // over here without another error.
            if ((*states)[i].is_object())
                ParseState((*states)[i], _graph._states[i]);
        }
    }
    if (const Json *anyState = content::Member(json, "anyState")) {
        auto step = _context.At("anyState");
        ParseTransitions(*anyState, _graph._anyState);
    }
}

void GraphParser::ParseStateNames(const Json &states) {
    // The plans line up with the JSON list, faulty entries included, so an index means the same
    // state in _stateIndex, in _states and in the file. If the second of three states is
    // malformed, the third still has index 2.
    _graph._states.resize(states.size());
    for (size_t i = 0; i < states.size(); ++i) {
        auto step = _context.At(i);
        const Json &state = states[i];
        if (!ExpectObject(state, "a state object"))
            continue;
        CheckKeys(state, {"name", "actions", "tree", "transitions"});
        std::string &name = _graph._states[i].name;
        if (!ReadName(state, "name", name, true))
            continue;
        // emplace keeps the first entry, so a repeated name goes on referring to the earlier
        // state.
        if (!_stateIndex.emplace(name, i).second) {
            auto nameStep = _context.At("name");
            _context.Error("state \"" + name + "\" is declared twice");
        }
    }
}

void GraphParser::ParseState(const Json &state, StatePlan &plan) {
    const Json *actions = content::Member(state, "actions");
    const Json *tree = content::Member(state, "tree");
    // With both present neither is parsed; having neither is accepted. The transitions below are
    // checked in all cases.
    if (actions != nullptr && tree != nullptr) {
        _context.Error("a state runs an action list or a tree, not both");
    } else if (tree != nullptr) {
        auto step = _context.At("tree");
        plan.tree.emplace();
        // A string is the path of a behaviour tree file, which becomes a sub-tree node at the
        // root; anything else is parsed as a node written in place.
        if (tree->is_string())
            ParseSubTree(*tree, *plan.tree);
        else
            ParseNode(*tree, *plan.tree);
    } else if (actions != nullptr) {
        auto step = _context.At("actions");
        if (!actions->is_array()) {
            _context.Error("expected a list of actions" + Got(*actions));
        } else {
            plan.actions.resize(actions->size());
            for (size_t i = 0; i < actions->size(); ++i) {
                auto actionStep = _context.At(i);
                ParseTask((*actions)[i], TaskKind::Action, plan.actions[i], {});
            }
        }
    }
    if (const Json *transitions = content::Member(state, "transitions")) {
        auto step = _context.At("transitions");
        ParseTransitions(*transitions, plan.transitions);
    }
}

// Targets are resolved to state indexes here, so _stateIndex must be complete beforehand; a state
// can then point to itself or to a later one. A faulty entry keeps its slot in the list.
void GraphParser::ParseTransitions(const Json &list, std::vector<TransitionPlan> &out) {
    if (!list.is_array()) {
        _context.Error("expected a list of transitions" + Got(list));
        return;
    }
    out.resize(list.size());
    for (size_t i = 0; i < list.size(); ++i) {
        auto step = _context.At(i);
        const Json &item = list[i];
        TransitionPlan &transition = out[i];
        if (!ExpectObject(item, "a transition object"))
            continue;
        CheckKeys(item, {"to", "event", "storeEventValue", "conditions"});
        std::string target;
        if (ReadName(item, "to", target, true)) {
            auto it = _stateIndex.find(target);
            if (it == _stateIndex.end()) {
                auto toStep = _context.At("to");
                _context.Error("no state named \"" + target + "\"");
            } else {
                transition.target = it->second;
            }
        }
        // "event" is read before "storeEventValue" because the check below asks whether the
        // transition has an event.
        if (content::Member(item, "event") != nullptr)
            ReadName(item, "event", transition.event, false);
        if (content::Member(item, "storeEventValue") != nullptr &&
            ReadName(item, "storeEventValue", transition.storeEventValue, false)) {
            // The variable has to exist, but its type is not compared here, because an event
            // carries its value type from the moment it is sent.
            auto storeStep = _context.At("storeEventValue");
            if (transition.event.empty())
                _context.Error("only a transition on an event has an event value");
            else if (FindOwnVariable(transition.storeEventValue) == nullptr)
                _context.Error("variable \"" + transition.storeEventValue + "\" is not declared in the blackboard");
        }
        if (const Json *conditions = content::Member(item, "conditions")) {
            auto conditionsStep = _context.At("conditions");
            if (!conditions->is_array()) {
                _context.Error("expected a list of conditions" + Got(*conditions));
                continue;
            }
            transition.conditions.resize(conditions->size());
            for (size_t c = 0; c < conditions->size(); ++c) {
                auto conditionStep = _context.At(c);
                ParseTask((*conditions)[c], TaskKind::Condition, transition.conditions[c], {});
            }
        }
    }
}

} // namespace engine
