/*
 * Holds the tables that turn names used in graph assets into value types, tasks and operations.
 * The Add functions create a named entry and the templates in the header fill in the rest through
 * the returned reference. Entries are allocated one by one, so pointers from the Find functions
 * stay valid while more are registered. The first registration of a name wins; later ones are
 * logged and have no effect on lookups.
 */
#include "engine/behaviour/TaskRegistry.h"

#include "engine/scene/Transform.h"

namespace engine {

const TaskParamInfo *TaskTypeInfo::FindParam(std::string_view paramName) const {
    for (const TaskParamInfo &param : params) {
        if (param.name == paramName)
            return &param;
    }
    return nullptr;
}

TaskRegistry::TaskRegistry() {
    AddType("bool", KeyOf<bool>());
    AddType("int", KeyOf<int>());
    AddType("float", KeyOf<float>());
    AddType("vector", KeyOf<glm::vec3>());
    AddType("text", KeyOf<std::string>());
    AddType("SceneObject", KeyOf<SceneObject *>());
    AddType("Transform", KeyOf<Transform *>());

    // Built-in tasks get no create function or agent finder, only this marker. New entries default
    // to actions, so only the comparison sets its kind.
    AddTaskInfo("SetVariable").builtin = BuiltinTask::SetVariable;
    TaskTypeInfo &compare = AddTaskInfo("CompareVariable");
    compare.kind = TaskKind::Condition;
    compare.builtin = BuiltinTask::CompareVariable;
    AddTaskInfo("CallOperation").builtin = BuiltinTask::CallOperation;
}

TaskRegistry::~TaskRegistry() = default;

void TaskRegistry::AddType(std::string name, ValueKey key) {
    // Both directions must stay unique: a second name for the same key is refused too, so TypeName
    // has one answer per key.
    if (_typesByName.count(name) != 0 || FindType(key) != nullptr) {
        Log::ErrorF("TaskRegistry", "value type \"{0}\" is registered twice; the second registration is ignored", name);
        return;
    }
    auto info = std::make_unique<ValueTypeInfo>(ValueTypeInfo{std::move(name), key});
    // The name was moved into the entry above, so the map key is copied from there, and the raw
    // pointer is taken before ownership passes to _types.
    _typesByName.emplace(info->name, info.get());
    _types.push_back(std::move(info));
}

TaskTypeInfo &TaskRegistry::AddTaskInfo(std::string name) {
    if (_tasks.count(name) != 0) {
        Log::ErrorF("TaskRegistry", "task \"{0}\" is registered twice; the second registration is ignored", name);
        // The caller still writes kind, agent and parameters through the reference, so it gets a
        // scratch entry that no lookup reaches. Resetting it drops what an earlier refused
        // registration left behind.
        _discardTask = TaskTypeInfo{};
        return _discardTask;
    }
    auto info = std::make_unique<TaskTypeInfo>();
    info->name = name;
    // Taken before the pointer moves into the map; the object itself stays where it is.
    TaskTypeInfo &added = *info;
    _tasks.emplace(std::move(name), std::move(info));
    return added;
}

OperationInfo &TaskRegistry::AddOperationInfo(std::string name) {
    if (_operations.count(name) != 0) {
        Log::ErrorF("TaskRegistry", "operation \"{0}\" is registered twice; the second registration is ignored", name);
        _discardOperation = OperationInfo{};
        return _discardOperation;
    }
    auto info = std::make_unique<OperationInfo>();
    info->name = name;
    OperationInfo &added = *info;
    _operations.emplace(std::move(name), std::move(info));
    return added;
}

const ValueTypeInfo *TaskRegistry::FindType(std::string_view name) const {
    auto it = _typesByName.find(name);
    return it == _typesByName.end() ? nullptr : it->second;
}

const ValueTypeInfo *TaskRegistry::FindType(const ValueKey &key) const {
    for (const auto &type : _types) {
        if (type->key == key)
            return type.get();
    }
    return nullptr;
}

const TaskTypeInfo *TaskRegistry::FindTask(std::string_view name) const {
    auto it = _tasks.find(name);
    return it == _tasks.end() ? nullptr : it->second.get();
}

const OperationInfo *TaskRegistry::FindOperation(std::string_view name) const {
    auto it = _operations.find(name);
    return it == _operations.end() ? nullptr : it->second.get();
}

std::string TaskRegistry::TypeName(const ValueKey &key) const {
    if (const ValueTypeInfo *type = FindType(key))
        return type->name;
    // The text in parentheses comes from std::type_index and differs between compilers, so it
    // suits messages, not lookups.
    return std::string(key.kind == ValueKind::Enum ? "an unregistered enum" : "an unregistered reference type") + " (" +
           key.type.name() + ")";
}

} // namespace engine
