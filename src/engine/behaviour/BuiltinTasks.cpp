/*
 * Runs the built-in tasks on variables and parameters that have already been bound to them.
 * Setting and calling finish inside OnStart, so neither action spans ticks, while comparing
 * answers directly from Check. GraphParser admits arithmetic and ordering just for int and float
 * variables, which is why the number paths here handle those two types.
 */
#include "engine/behaviour/BuiltinTasks.h"

#include "engine/behaviour/TaskRegistry.h"

namespace engine {
namespace {

// References compare by what they hold now: two empty ones are equal.
bool ValuesEqual(const Value &a, const Value &b) {
    if (std::holds_alternative<RefValue>(a) && std::holds_alternative<RefValue>(b)) {
        bool isEmptyA = IsEmptyRef(a);
        bool isEmptyB = IsEmptyRef(b);
        // Emptiness is settled before the stored values are compared, so a reference to a
        // destroyed object equals one that was never set, although their handles differ.
        if (isEmptyA || isEmptyB)
            return isEmptyA && isEmptyB;
    }
    return a == b;
}

// Double holds an int exactly, so comparing two ints loses nothing.
double AsNumber(const Value &value) {
    if (const auto *i = std::get_if<int>(&value))
        return *i;
    if (const auto *f = std::get_if<float>(&value))
        return *f;
    return 0.0;
}

template <class N> void Apply(N &target, N delta, SetOperation operation) {
    target = operation == SetOperation::Add ? target + delta : target - delta;
}

} // namespace

void SetVariableTask::OnStart() {
    const Value &given = value.Get();
    if (operation == SetOperation::Set) {
        target->value = given;
    } else if (auto *i = std::get_if<int>(&target->value)) {
        Apply(*i, FromValue<int>(given), operation);
    } else if (auto *f = std::get_if<float>(&target->value)) {
        Apply(*f, FromValue<float>(given), operation);
    }
    EndAction(true);
}

bool CompareVariableTask::Check() {
    const Value &left = target->value;
    const Value &right = value.Get();
    switch (comparison) {
    case Comparison::Equal:
        return ValuesEqual(left, right);
    case Comparison::NotEqual:
        return !ValuesEqual(left, right);
    case Comparison::Less:
        return AsNumber(left) < AsNumber(right);
    case Comparison::LessOrEqual:
        return AsNumber(left) <= AsNumber(right);
    case Comparison::Greater:
        return AsNumber(left) > AsNumber(right);
    case Comparison::GreaterOrEqual:
        return AsNumber(left) >= AsNumber(right);
    }
    return false;
}

void CallOperationTask::OnStart() {
    // values must already have at least as many elements as args, because it is filled by index
    // and not grown here.
    for (size_t i = 0; i < args.size(); ++i)
        values[i] = args[i].Get();
    EndAction(operation->invoke(*AgentObject(), values));
}

} // namespace engine
