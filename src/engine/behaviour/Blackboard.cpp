/*
 * Stores a graph's variables and looks them up by name, with helpers that give the zero value of a
 * kind and decide when a reference counts as empty. Declare owns the boxed variables and indexes
 * them by name. The templated Get and Set find the variable, pass it to Check and touch its value
 * only if name and type are accepted.
 */
#include "engine/behaviour/Blackboard.h"

namespace engine {

Value DefaultValue(ValueKind kind) {
    switch (kind) {
    case ValueKind::Bool:
        return false;
    case ValueKind::Int:
        return 0;
    case ValueKind::Float:
        return 0.0f;
    case ValueKind::Vector:
        return glm::vec3(0.0f);
    case ValueKind::Text:
        return std::string();
    case ValueKind::Enum:
        return int64_t{0};
    case ValueKind::Ref:
        return RefValue{};
    }
    return false;
}

// A value that is not a reference counts as not empty. A non-zero handle generation marks an
// engine object, which is resolved anew on each call, so the answer turns true once the object is
// gone. With generation 0 the service pointer decides.
bool IsEmptyRef(const Value &value) {
    const auto *ref = std::get_if<RefValue>(&value);
    if (ref == nullptr)
        return false;
    if (ref->handle.generation != 0)
        return Object::Resolve(ref->handle) == nullptr;
    return ref->service == nullptr;
}

Blackboard::Blackboard(std::string graphName) : _graphName(std::move(graphName)) {}

const Variable *Blackboard::Find(std::string_view name) const {
    auto it = _byName.find(name);
    return it == _byName.end() ? nullptr : it->second;
}

Variable *Blackboard::Find(std::string_view name) {
    auto it = _byName.find(name);
    return it == _byName.end() ? nullptr : it->second;
}

bool Blackboard::IsEmpty(std::string_view name) const {
    const Variable *variable = Find(name);
    if (variable == nullptr) {
        Log::ErrorF("Blackboard", "{0}: no variable \"{1}\" is declared", _graphName, name);
        return true;
    }
    return IsEmptyRef(variable->value);
}

Variable &Blackboard::Declare(std::string name, std::string typeName, ValueKey key, Value initial) {
    if (Variable *existing = Find(name))
        return *existing;
    auto variable = std::make_unique<Variable>(Variable{std::move(name), std::move(typeName), key, std::move(initial)});
    Variable *raw = variable.get();
    _variables.push_back(std::move(variable));
    // The name has been moved into the variable by now, so the map key is copied from there.
    _byName.emplace(raw->name, raw);
    return *raw;
}

bool Blackboard::Check(const Variable *variable, std::string_view name, const ValueKey &key, const char *verb) const {
    if (variable == nullptr) {
        Log::ErrorF("Blackboard", "{0}: {1} of undeclared variable \"{2}\"", _graphName, verb, name);
        return false;
    }
    if (!(variable->key == key)) {
        Log::ErrorF("Blackboard", "{0}: variable \"{1}\" is {2}; {3} with another type refused", _graphName, name,
                    variable->typeName, verb);
        return false;
    }
    return true;
}

} // namespace engine
