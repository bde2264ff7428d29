#pragma once
// A task parameter: the graph asset binds it to a blackboard variable, gives
// it a constant, or leaves it out. "Missing" means the asset did not set it
// (it keeps the value the task's constructor gave); "empty" means a
// reference parameter that is set but holds nothing or a destroyed object.

#include "engine/behaviour/Blackboard.h"
#include "engine/behaviour/Value.h"

#include <string>

namespace engine {

class ParamBase {
public:
    // The asset neither bound nor set it.
    bool IsMissing() const { return !_isSet; }
    // A reference that holds no live object or service (missing ones included);
    // for other kinds, the same as IsMissing.
    bool IsEmpty() const { return _key.kind == ValueKind::Ref ? IsEmptyRef(Current()) : !_isSet; }
    bool IsBound() const { return _variable != nullptr; }
    // The bound variable's name; "" for a constant or a missing parameter.
    const std::string &VariableName() const;
    const ValueKey &Key() const { return _key; }

    // Graph building: points the parameter at a variable, or fixes a constant.
    void BindVariable(Variable &variable);
    void SetConstant(Value value);

protected:
    ParamBase(ValueKey key, Value initial) : _key(key), _local(std::move(initial)) {}

    const Value &Current() const { return _variable != nullptr ? _variable->value : _local; }
    Value &MutableCurrent() { return _variable != nullptr ? _variable->value : _local; }

private:
    ValueKey _key;
    Value _local;
    Variable *_variable = nullptr;
    bool _isSet = false;
};

template <class T> class Param final : public ParamBase {
public:
    Param() : ParamBase(KeyOf<T>(), DefaultValue(KeyOf<T>().kind)) {}
    Param(const T &initial) : ParamBase(KeyOf<T>(), ToValue(initial)) {}

    // The bound variable's value, or the constant (the task's own value when missing).
    T Get() const { return FromValue<T>(Current()); }
    // Writes the bound variable, or the task's own value.
    void Set(const T &value) { MutableCurrent() = ToValue(value); }
};

// A parameter whose type is known only from the asset (built-in tasks).
class AnyParam final : public ParamBase {
public:
    explicit AnyParam(ValueKey key = {}) : ParamBase(key, DefaultValue(key.kind)) {}
    const Value &Get() const { return Current(); }
    void Set(Value value) { MutableCurrent() = std::move(value); }
};

} // namespace engine
