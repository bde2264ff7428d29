#pragma once
// A named set of bare views taken from the scope, with a membership test.
// Each concrete group adds its views in its Initialize override.

#include "game/ui_framework/UiView.h"

#include "engine/di/Hooks.h"
#include "engine/di/Scope.h"
#include "engine/di/TypeName.h"
#include "engine/kernel/Log.h"
#include "engine/scene/ObjectRef.h"

#include <type_traits>
#include <vector>

namespace game {

class UiSchemeViewBuilder : public engine::IInitializable {
public:
    explicit UiSchemeViewBuilder(engine::Scope &container) : _container(container) {}
    ~UiSchemeViewBuilder() override = default;

    // Start-up hook: a concrete group adds its views here.
    void Initialize() override {}

    // Whether the view was added (a destroyed view no longer matches).
    bool Contains(const UiView *view) const;
    const std::vector<engine::ObjectRef<UiView>> &GetViews() const { return _views; }

protected:
    // The scope's one T, appended; a type the scope lacks is logged and skipped.
    template <class T> void AddView() {
        static_assert(std::is_base_of_v<UiView, T>, "a view group holds views");
        T *view = _container.TryResolve<T>();
        if (view == nullptr) {
            engine::Log::Error("UiSchemeViewBuilder",
                               "AddView: no " + engine::ShortTypeName<T>() + " in scope " + _container.Name());
            return;
        }
        _views.emplace_back(static_cast<UiView *>(view));
    }

private:
    std::vector<engine::ObjectRef<UiView>> _views;
    engine::Scope &_container;
};

} // namespace game
