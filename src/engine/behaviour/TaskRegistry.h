#pragma once
// What behaviour graph assets may name, registered by game code: value types
// for blackboard declarations, leaf tasks with their agent type and
// parameters, and named operations on an agent that graphs call. Built-in
// tasks ("SetVariable", "CompareVariable", "CallOperation") and the value
// types bool, int, float, vector, text, SceneObject and Transform are always
// there.
//
//     tasks.Type<CharacterView>("CharacterView");
//     tasks.Condition<CheckTimer>("CheckTimer").Param("Timer", &CheckTimer::Timer);
//     tasks.Action<HealthRecovery>("HealthRecovery")
//         .Param("Character", &HealthRecovery::Character)
//         .Param("HealAmount", &HealthRecovery::HealAmount);
//     tasks.Operation("SetHealth", &CharacterView::SetHealth);

#include "engine/behaviour/Param.h"
#include "engine/behaviour/Task.h"
#include "engine/behaviour/Value.h"
#include "engine/kernel/Log.h"
#include "engine/scene/SceneObject.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

namespace engine {

struct ValueTypeInfo {
    std::string name;
    ValueKey key;
};

enum class TaskKind { Action, Condition };
enum class BuiltinTask { None, SetVariable, CompareVariable, CallOperation };

// The agent of a task on the owner's object; nullptr when the object lacks it.
using AgentFinder = Object *(*)(SceneObject &object);

struct TaskParamInfo {
    std::string name;
    ValueKey key;
    std::function<ParamBase &(Task &)> access;
};

struct TaskTypeInfo {
    std::string name;
    TaskKind kind = TaskKind::Action;
    BuiltinTask builtin = BuiltinTask::None;
    std::type_index agentType = typeid(void);
    AgentFinder findAgent = nullptr; // none: the task has no agent
    std::function<std::unique_ptr<Task>()> create;
    std::vector<TaskParamInfo> params;

    const TaskParamInfo *FindParam(std::string_view paramName) const;
};

struct OperationInfo {
    std::string name;
    std::type_index agentType = typeid(void);
    AgentFinder findAgent = nullptr;
    std::vector<ValueKey> args;
    // False reports failure (operations returning bool); others succeed.
    std::function<bool(Object &agent, const std::vector<Value> &args)> invoke;
};

namespace detail {

template <class T> Object *FindAgentOn(SceneObject &object) {
    if constexpr (std::is_same_v<T, SceneObject>)
        return &object;
    else
        return object.GetComponent<T>();
}

template <class R, class Fn, class... A, size_t... I>
bool InvokeOperation(Fn &fn, const std::vector<Value> &args, std::tuple<A...> *, std::index_sequence<I...>) {
    if constexpr (std::is_same_v<R, bool>) {
        return fn(FromValue<std::remove_cvref_t<A>>(args[I])...);
    } else {
        fn(FromValue<std::remove_cvref_t<A>>(args[I])...);
        return true;
    }
}

template <class F> struct CallableOf : CallableOf<decltype(&F::operator())> {};
template <class C, class R, class TAgent, class... A> struct CallableOf<R (C::*)(TAgent, A...) const> {
    using Result = R;
    using Args = std::tuple<A...>;
};
template <class C, class R, class TAgent, class... A> struct CallableOf<R (C::*)(TAgent, A...)> {
    using Result = R;
    using Args = std::tuple<A...>;
};

template <class... A> std::vector<ValueKey> KeysOf(std::tuple<A...> *) {
    return {KeyOf<std::remove_cvref_t<A>>()...};
}

} // namespace detail

template <class T> class TaskBuilder {
public:
    explicit TaskBuilder(TaskTypeInfo &info) : _info(info) {}

    // Registers a `Param<V>` field under the name graph assets use.
    template <class V, class C> TaskBuilder &Param(std::string name, engine::Param<V> C::*member) {
        static_assert(std::is_base_of_v<C, T>, "the parameter must belong to the task or a base of it");
        _info.params.push_back({std::move(name), KeyOf<V>(),
                                [member](Task &task) -> ParamBase & { return static_cast<T &>(task).*member; }});
        return *this;
    }

private:
    TaskTypeInfo &_info;
};

class TaskRegistry {
public:
    TaskRegistry();
    ~TaskRegistry();
    TaskRegistry(const TaskRegistry &) = delete;
    TaskRegistry &operator=(const TaskRegistry &) = delete;

    // A value type graphs may declare by name: an enum (constants by the
    // value names registered with TypeRegistry::Enum), or a class whose
    // pointers the variable holds (a component, a service interface).
    template <class T> void Type(std::string name) {
        static_assert(std::is_enum_v<T> || std::is_class_v<T>, "register enums and classes; scalars are built in");
        if constexpr (std::is_enum_v<T>)
            AddType(std::move(name), KeyOf<T>());
        else
            AddType(std::move(name), KeyOf<T *>());
    }

    template <class T> TaskBuilder<T> Action(std::string name) {
        static_assert(std::is_base_of_v<ActionTask, T>, "an action derives from ActionTask or ActionTaskOf<A>");
        return TaskBuilder<T>(AddTask<T>(std::move(name), TaskKind::Action));
    }
    template <class T> TaskBuilder<T> Condition(std::string name) {
        static_assert(std::is_base_of_v<ConditionTask, T>,
                      "a condition derives from ConditionTask or ConditionTaskOf<A>");
        return TaskBuilder<T>(AddTask<T>(std::move(name), TaskKind::Condition));
    }

    // An operation on an agent, from a member function: the class is the agent.
    template <class C, class R, class... A> void Operation(std::string name, R (C::*method)(A...)) {
        AddMethod<C, R, A...>(std::move(name), [method](C &agent, A... args) { return (agent.*method)(args...); });
    }
    template <class C, class R, class... A> void Operation(std::string name, R (C::*method)(A...) const) {
        AddMethod<C, R, A...>(std::move(name), [method](C &agent, A... args) { return (agent.*method)(args...); });
    }
    // An operation from a callable taking (TAgent&, args...).
    template <class TAgent, class F> void Operation(std::string name, F function) {
        using Traits = detail::CallableOf<F>;
        AddOperation<TAgent, typename Traits::Result>(std::move(name), std::move(function),
                                                      static_cast<typename Traits::Args *>(nullptr));
    }

    // Lookups; nullptr when unknown.
    const ValueTypeInfo *FindType(std::string_view name) const;
    const ValueTypeInfo *FindType(const ValueKey &key) const;
    const TaskTypeInfo *FindTask(std::string_view name) const;
    const OperationInfo *FindOperation(std::string_view name) const;
    // The registered name of a type, or a plain description when unregistered.
    std::string TypeName(const ValueKey &key) const;

private:
    void AddType(std::string name, ValueKey key);
    TaskTypeInfo &AddTaskInfo(std::string name);
    OperationInfo &AddOperationInfo(std::string name);

    template <class T> TaskTypeInfo &AddTask(std::string name, TaskKind kind) {
        TaskTypeInfo &info = AddTaskInfo(std::move(name));
        info.kind = kind;
        using Agent = typename T::AgentType;
        if constexpr (!std::is_void_v<Agent>) {
            info.agentType = typeid(Agent);
            info.findAgent = &detail::FindAgentOn<Agent>;
        }
        info.create = [] { return std::unique_ptr<Task>(new T()); };
        return info;
    }

    template <class C, class R, class... A, class F> void AddMethod(std::string name, F function) {
        AddOperation<C, R>(std::move(name), std::move(function), static_cast<std::tuple<A...> *>(nullptr));
    }

    template <class TAgent, class R, class F, class... A>
    void AddOperation(std::string name, F function, std::tuple<A...> *args) {
        static_assert(std::is_base_of_v<Object, TAgent>, "an operation's agent is a component, transform or object");
        OperationInfo &info = AddOperationInfo(std::move(name));
        info.agentType = typeid(TAgent);
        info.findAgent = &detail::FindAgentOn<TAgent>;
        info.args = detail::KeysOf(args);
        info.invoke = [function = std::move(function)](Object &agent, const std::vector<Value> &values) mutable {
            auto call = [&](auto... forwarded) { return function(static_cast<TAgent &>(agent), forwarded...); };
            return detail::InvokeOperation<R>(call, values, static_cast<std::tuple<A...> *>(nullptr),
                                              std::index_sequence_for<A...>{});
        };
    }

    std::vector<std::unique_ptr<ValueTypeInfo>> _types;
    std::map<std::string, ValueTypeInfo *, std::less<>> _typesByName;
    std::map<std::string, std::unique_ptr<TaskTypeInfo>, std::less<>> _tasks;
    std::map<std::string, std::unique_ptr<OperationInfo>, std::less<>> _operations;
    TaskTypeInfo _discardTask; // where a refused registration writes
    OperationInfo _discardOperation;
};

} // namespace engine
