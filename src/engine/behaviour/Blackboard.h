#pragma once
// The named, typed variables of one running graph. The graph asset declares
// them; the set is fixed once built, so getting or setting a name the graph
// does not declare is an error that is logged (with the graph's name) and
// creates nothing. Reads and writes go through the declared type.

#include "engine/behaviour/Value.h"
#include "engine/kernel/Log.h"

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine {

struct Variable {
    std::string name;
    std::string typeName; // as the asset wrote it, for messages
    ValueKey key;
    Value value;
};

class Blackboard {
public:
    explicit Blackboard(std::string graphName = {});
    Blackboard(const Blackboard &) = delete;
    Blackboard &operator=(const Blackboard &) = delete;

    const std::string &GraphName() const { return _graphName; }

    // Whether the graph declares a variable of that name.
    bool Declares(std::string_view name) const { return Find(name) != nullptr; }

    // The variable's value; T's default (logged) when undeclared or of another type.
    template <class T> T Get(std::string_view name) const {
        const Variable *variable = Find(name);
        if (!Check(variable, name, KeyOf<T>(), "read"))
            return T{};
        return FromValue<T>(variable->value);
    }
    // False (logged, nothing changes) when undeclared or of another type.
    template <class T> bool Set(std::string_view name, const T &value) {
        Variable *variable = Find(name);
        if (!Check(variable, name, KeyOf<T>(), "set"))
            return false;
        variable->value = ToValue(value);
        return true;
    }
    bool Set(std::string_view name, const char *text) { return Set(name, std::string(text)); }
    // True when the variable is a reference holding nothing or a destroyed object.
    bool IsEmpty(std::string_view name) const;

    // Variables in declaration order.
    size_t Count() const { return _variables.size(); }
    const Variable &At(size_t index) const { return *_variables[index]; }
    const Variable *Find(std::string_view name) const;
    Variable *Find(std::string_view name);

    // Adds a variable while the graph is being built; an existing name keeps its first declaration.
    Variable &Declare(std::string name, std::string typeName, ValueKey key, Value initial);

private:
    bool Check(const Variable *variable, std::string_view name, const ValueKey &key, const char *verb) const;

    struct NameHash {
        using is_transparent = void;
        size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
    };

    std::string _graphName;
    // Boxed so bound task parameters keep their address.
    std::vector<std::unique_ptr<Variable>> _variables;
    std::unordered_map<std::string, Variable *, NameHash, std::equal_to<>> _byName;
};

} // namespace engine
