#pragma once
// The tasks every graph may use without game code: setting a variable,
// comparing one, and calling an operation game code registered.

#include "engine/behaviour/BehaviourGraph.h"
#include "engine/behaviour/Blackboard.h"
#include "engine/behaviour/Param.h"
#include "engine/behaviour/Task.h"

#include <vector>

namespace engine {

struct OperationInfo;

class SetVariableTask final : public ActionTask {
public:
    Variable *target = nullptr;
    AnyParam value;
    SetOperation operation = SetOperation::Set;

protected:
    void OnStart() override;
};

class CompareVariableTask final : public ConditionTask {
public:
    const Variable *target = nullptr;
    AnyParam value;
    Comparison comparison = Comparison::Equal;

protected:
    bool Check() override;
};

// Its agent is the operation's agent.
class CallOperationTask final : public ActionTask {
public:
    const OperationInfo *operation = nullptr;
    std::vector<AnyParam> args;
    std::vector<Value> values; // reused for every call

protected:
    void OnStart() override;
};

} // namespace engine
