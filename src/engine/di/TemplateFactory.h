#pragma once
// Makes a new copy of one configured template on every Create and injects
// every component of the copy from its scope (through the run-time
// injector table, so each class's Construct runs, then InitAfterInject):
//
//     scope.Bind<TargetIndicatorView::Factory>().FromMethod([prefab](Scope& owner) {
//         return std::make_unique<TargetIndicatorView::Factory>(prefab, owner.Resolve<SceneManager>(), owner);
//     });
//     TargetIndicatorView* marker = scope.Resolve<TargetIndicatorView::Factory>().Create(root);

#include "engine/di/Injectors.h"
#include "engine/di/Scope.h"
#include "engine/di/TypeName.h"
#include "engine/kernel/Log.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Template.h"

namespace engine {

template <class T> class TemplateFactory {
public:
    // The template may be none (an authoring fault): Create then logs and makes nothing.
    TemplateFactory(const Template *original, SceneManager &scenes, Scope &scope)
        : _original(original), _scenes(scenes), _scope(scope) {}

    // The copy's T, in the active scene (under `parent` when given); null,
    // logged, without a template or when the copy holds no T.
    T *Create(Transform *parent = nullptr) {
        if (_original == nullptr) {
            Log::Error(ShortTypeName<T>(), "Factory: no template is configured");
            return nullptr;
        }
        SceneObject *made = _scenes.Instantiate(*_original, parent);
        T *result = made != nullptr ? made->GetComponent<T>() : nullptr;
        if (result == nullptr) {
            Log::Error(ShortTypeName<T>(),
                       "Factory: template " + _original->Path() + " holds no " + ShortTypeName<T>());
            if (made != nullptr)
                _scenes.Destroy(*made);
            return nullptr;
        }
        for (Component *component : made->GetComponentsInChildren<Component>(true))
            Injectors::Shared().Inject(_scope, *component);
        return result;
    }

    const Template *Original() const { return _original; }

private:
    const Template *_original;
    SceneManager &_scenes;
    Scope &_scope;
};

} // namespace engine
