#pragma once
// Makes a new T on every Create, from its scope's objects, and injects it
// (Construct, then InitAfterInject). Registered with Scope::BindFactory:
//
//     scope.BindFactory<Mission, int>().WithDeps<IPlayer>(); // Mission(IPlayer&, int)
//     auto mission = scope.Resolve<Factory<Mission, int>>().Create(3);
//
// The caller owns what Create returns; null, logged, when something is missing.

#include "engine/di/Scope.h"
#include "engine/kernel/Log.h"

#include <functional>
#include <memory>

namespace engine {

template <class T, class... Params> class Factory {
public:
    using Maker = std::function<std::unique_ptr<T>(Scope &, Params...)>;

    Factory(Scope &scope, std::shared_ptr<const Maker> maker) : _scope(scope), _maker(std::move(maker)) {}

    std::unique_ptr<T> Create(Params... params) {
        detail::BuildFrame frame;
        std::string owner = ShortTypeName<T>();
        if (!*_maker) {
            Log::Error("Scope",
                       Log::Format("No way to make '{0}' in scope '{1}': give the factory WithDeps or FromMethod",
                                   owner, _scope.Name()));
            return nullptr;
        }
        if (!_scope.PushInjection(owner, frame))
            return nullptr;
        std::unique_ptr<T> made;
        try {
            made = (*_maker)(_scope, std::forward<Params>(params)...);
        } catch (...) {
            Scope::LogHookException(owner, "constructor");
        }
        _scope.PopInjection();
        if (made && !_scope.Inject(*made))
            made.reset();
        return made;
    }

private:
    Scope &_scope;
    std::shared_ptr<const Maker> _maker;
};

// Configures what a factory makes.
template <class T, class... Params> class FactoryBinding {
public:
    using Maker = typename Factory<T, Params...>::Maker;

    FactoryBinding(Binding<Factory<T, Params...>> binding, std::shared_ptr<Maker> maker)
        : _binding(binding), _maker(std::move(maker)) {}

    // T's constructor takes these dependencies, then the Create parameters.
    template <class... Deps> FactoryBinding &WithDeps() {
        *_maker = [](Scope &scope, Params... params) {
            std::unique_ptr<T> made;
            detail::WithResolved<Deps...>(
                scope, [&](auto &&...deps) { made = std::make_unique<T>(deps..., std::forward<Params>(params)...); });
            return made;
        };
        return *this;
    }
    // `method(scope, params...)` returns the new object (a template copy, say).
    FactoryBinding &FromMethod(Maker method) {
        *_maker = std::move(method);
        return *this;
    }
    FactoryBinding &WithId(std::string id) {
        _binding.WithId(std::move(id));
        return *this;
    }

private:
    Binding<Factory<T, Params...>> _binding;
    std::shared_ptr<Maker> _maker;
};

template <class T, class... Params> FactoryBinding<T, Params...> Scope::BindFactory() {
    using Made = Factory<T, Params...>;
    auto maker = std::make_shared<typename Made::Maker>();
    if constexpr (std::is_constructible_v<T, Params...>) {
        *maker = [](Scope &, Params... params) { return std::make_unique<T>(std::forward<Params>(params)...); };
    }
    Binding<Made> binding = Bind<Made>();
    binding.FromMethod([maker](Scope &scope) { return std::make_unique<Made>(scope, maker); });
    return FactoryBinding<T, Params...>(binding, maker);
}

} // namespace engine
