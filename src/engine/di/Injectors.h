#pragma once
// Injection of objects whose class is known only at run time, such as scene
// components made from content: each injectable class registers its inject
// function here (beside the class), and the loader injects through the table.
//
//     Injectors::Shared().Register<BuildingView>();
//     Injectors::Shared().Inject(levelScope, *component); // Construct, then InitAfterInject

#include "engine/di/Scope.h"

#include <functional>
#include <typeindex>
#include <unordered_map>

namespace engine {

enum class InjectResult {
    Injected, // Construct (if any) and InitAfterInject (if any) were called
    Unknown,  // no inject function is registered for the object's class
    Failed,   // an argument was missing; logged, nothing was called
};

class Injectors {
public:
    // The process-wide table.
    static Injectors &Shared();

    // Registers T's inject function; registering twice is harmless.
    template <class T> void Register() {
        _functions[typeid(T)] = [](Scope &scope, void *object) { return scope.Inject(*static_cast<T *>(object)); };
    }

    template <class T> bool IsRegistered() const { return _functions.contains(typeid(T)); }

    // Injects `object` as its dynamic class. Base must be polymorphic.
    template <class Base> InjectResult Inject(Scope &scope, Base &object) const {
        static_assert(std::is_polymorphic_v<Base>, "run-time injection needs a polymorphic base");
        auto found = _functions.find(typeid(object));
        if (found == _functions.end())
            return InjectResult::Unknown;
        return found->second(scope, dynamic_cast<void *>(&object)) ? InjectResult::Injected : InjectResult::Failed;
    }

private:
    std::unordered_map<std::type_index, std::function<bool(Scope &, void *)>> _functions;
};

} // namespace engine
