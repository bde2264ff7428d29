#pragma once
// How an installer registers screens in a scope.
//
//     DiContainerUiExtensions::BindViewPresenter<UiShopView, UiShopPresenter>(scope, *shopTemplate, *canvas)
//         .As<IUiShopPresenter>()
//         .WithDeps<ICurrencyController, GameConfig>();
//
// A view is a new copy of its template placed under the parent, reachable
// as its class (and as its presenter's view type). The copy is made while
// the installer runs, so the scope can hand out an object the scene owns.
// A presenter is made when the scope is built, reachable as its class, as
// IUiPresenter and as any interface added with `As`; its constructor takes
// the `WithDeps` list (none by default), and right after construction its
// four base fields (view, localisation provider and setter, signal bus) are
// resolved and set through `Construct`, before `Initialize`.

#include "game/ui_framework/IUiPresenter.h"
#include "game/ui_framework/UiView.h"

#include "engine/di/Scope.h"
#include "engine/kernel/Log.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"

#include <memory>
#include <type_traits>
#include <utility>

namespace game {

template <class TPresenter> class PresenterBinding {
public:
    explicit PresenterBinding(engine::Binding<TPresenter> binding) : _binding(binding) {}

    // The presenter's own constructor arguments, in order (as Binding::WithDeps;
    // a value given to BindPresenterWithArgument answers its type).
    template <class... Deps> PresenterBinding &WithDeps() {
        _binding.FromMethod([](engine::Scope &scope) -> std::unique_ptr<TPresenter> {
            std::unique_ptr<TPresenter> made;
            engine::detail::WithResolved<Deps...>(
                scope, [&](auto &&...deps) { made = std::make_unique<TPresenter>(deps...); });
            if (!made || !scope.Inject(*made))
                return nullptr;
            return made;
        });
        return *this;
    }
    template <class... Interfaces> PresenterBinding &As() {
        _binding.template As<Interfaces...>();
        return *this;
    }
    PresenterBinding &WithOrder(int order) {
        _binding.WithOrder(order);
        return *this;
    }

private:
    engine::Binding<TPresenter> _binding;
};

class DiContainerUiExtensions {
public:
    static constexpr const char *kLogOwner = "DiContainerUiExtensions";

    // A view copied from `viewTemplate` under the parent; none, logged, when
    // the parent is in no scene or the copy holds no TView.
    template <class TView>
    static TView *BindView(engine::Scope &scope, const UiView &viewTemplate, engine::Canvas &parent) {
        return BindViewUnder<TView>(scope, viewTemplate.GameObject(), parent.GetTransform());
    }

    template <class TPresenter> static PresenterBinding<TPresenter> BindPresenter(engine::Scope &scope) {
        PresenterBinding<TPresenter> binding(scope.Bind<TPresenter>().template As<IUiPresenter>().AsSelf());
        if constexpr (std::is_default_constructible_v<TPresenter>)
            binding.template WithDeps<>();
        return binding;
    }

    // As BindPresenter; the constructor gets `argument` for its parameter of type TArg.
    template <class TPresenter, class TArg>
    static PresenterBinding<TPresenter> BindPresenterWithArgument(engine::Scope &scope, TArg argument) {
        PresenterBinding<TPresenter> binding(
            scope.Bind<TPresenter>().template As<IUiPresenter>().AsSelf().WithArgs(std::move(argument)));
        binding.template WithDeps<TArg>();
        return binding;
    }

    template <class TView, class TPresenter>
    static PresenterBinding<TPresenter> BindViewPresenter(engine::Scope &scope, const UiView &viewTemplate,
                                                          engine::Canvas &parent) {
        BindViewFor<TView, TPresenter>(scope, viewTemplate.GameObject(), parent.GetTransform());
        return BindPresenter<TPresenter>(scope);
    }

    template <class TView, class TPresenter>
    static PresenterBinding<TPresenter> BindViewPresenter(engine::Scope &scope, const UiView &viewTemplate,
                                                          engine::SceneObject &parent) {
        BindViewFor<TView, TPresenter>(scope, viewTemplate.GameObject(), parent.GetTransform());
        return BindPresenter<TPresenter>(scope);
    }

    template <class TView, class TPresenter, class TArg>
    static PresenterBinding<TPresenter> BindViewPresenterWithArgument(engine::Scope &scope,
                                                                      const engine::SceneObject &viewTemplate,
                                                                      engine::Transform &parent, TArg argument) {
        BindViewFor<TView, TPresenter>(scope, viewTemplate, parent);
        return BindPresenterWithArgument<TPresenter, TArg>(scope, std::move(argument));
    }

private:
    template <class TView> static TView *MakeView(const engine::SceneObject &viewTemplate, engine::Transform &parent) {
        static_assert(std::is_base_of_v<UiView, TView>, "a view derives from UiView");
        engine::SceneManager *scenes = parent.GameObject().Manager();
        if (scenes == nullptr) {
            engine::Log::Error(kLogOwner, "BindView: parent " + parent.GameObject().Name() + " is in no scene");
            return nullptr;
        }
        engine::SceneObject *copy = scenes->Instantiate(viewTemplate, &parent);
        TView *view = copy != nullptr ? copy->GetComponent<TView>() : nullptr;
        if (view == nullptr) {
            engine::Log::Error(kLogOwner, "BindView: template " + viewTemplate.Name() + " holds no " +
                                              engine::ShortTypeName<TView>());
            if (copy != nullptr)
                scenes->Destroy(*copy);
        }
        return view;
    }

    template <class TView, class... Also>
    static TView *BindViewUnder(engine::Scope &scope, const engine::SceneObject &viewTemplate,
                                engine::Transform &parent) {
        TView *view = MakeView<TView>(viewTemplate, parent);
        if (view != nullptr)
            scope.Bind<TView>().template As<Also...>().AsSelf().FromInstance(view);
        return view;
    }

    // Also reachable as the presenter's view type when that is a base of TView.
    template <class TView, class TPresenter>
    static void BindViewFor(engine::Scope &scope, const engine::SceneObject &viewTemplate, engine::Transform &parent) {
        using Wanted = typename TPresenter::ViewType;
        static_assert(std::is_base_of_v<Wanted, TView>, "the view must be of the presenter's view type");
        if constexpr (std::is_same_v<Wanted, TView>)
            BindViewUnder<TView>(scope, viewTemplate, parent);
        else
            BindViewUnder<TView, Wanted>(scope, viewTemplate, parent);
    }
};

} // namespace game
