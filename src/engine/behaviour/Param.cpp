/*
 * Switches a parameter between a blackboard variable it points to but does not own and a constant
 * of its own; either counts as set.
 */
#include "engine/behaviour/Param.h"

namespace engine {

const std::string &ParamBase::VariableName() const {
    static const std::string kNone;
    return _variable != nullptr ? _variable->name : kNone;
}

void ParamBase::BindVariable(Variable &variable) {
    _variable = &variable;
    _isSet = true;
}

void ParamBase::SetConstant(Value value) {
    _variable = nullptr;
    _local = std::move(value);
    _isSet = true;
}

} // namespace engine
