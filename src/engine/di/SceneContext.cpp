/*
 * Gives a scene its own dependency scope, built as a child of a parent scope that must be set
 * before the component is created. Creation runs the installers on the new scope and then builds
 * it; destruction disposes it. When building fails, the reason is logged and the context stays
 * without a scope and not running.
 */
#include "engine/di/SceneContext.h"

#include "engine/di/Injectors.h"
#include "engine/kernel/Log.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/TypeRegistry.h"

namespace engine {
namespace {

constexpr const char *kLogOwner = "SceneContext";
// Borrowed, not owned: nothing here disposes it.
Scope *gParentScope = nullptr;

} // namespace

void SceneContext::SetParentScope(Scope *parent) {
    gParentScope = parent;
}

Scope *SceneContext::ParentScope() {
    return gParentScope;
}

void SceneContext::RegisterType(TypeRegistry &registry) {
    registry.Type<SceneContext>("SceneContext").Field("settingsInstallers", &SceneContext::settingsInstallers);
}

void SceneContext::OnCreate() {
    _scope = Build();
    _isRunning = _scope != nullptr;
}

std::unique_ptr<Scope> SceneContext::Build() {
    Scope *parent = gParentScope;
    Scene *scene = GameObject().GetScene();
    const std::string sceneName = scene != nullptr ? scene->Name() : Name();
    if (parent == nullptr || parent->IsDisposed()) {
        Log::Error(kLogOwner, "no parent scope for the scene " + sceneName + "; its scope is not built");
        return nullptr;
    }
    std::unique_ptr<Scope> scope = parent->CreateChild(sceneName);
    // Installers run in a fixed order: the settings assets, then the list held in
    // _settingsInstallers, then the components of this object. An asset that is no installer is
    // logged and skipped, and the build goes on.
    for (Asset *asset : settingsInstallers) {
        auto *installer = dynamic_cast<IInstaller *>(asset);
        if (installer == nullptr) {
            Log::Error(kLogOwner, "a settings installer of " + Name() +
                                      " is no installer: " + (asset != nullptr ? asset->Path() : std::string("none")));
            continue;
        }
        scope->Install(*installer);
    }
    for (IInstaller *installer : _settingsInstallers)
        scope->Install(*installer);
    for (size_t i = 0; i < GameObject().ComponentCount(); ++i) {
        Component &component = GameObject().ComponentAt(i);
        auto *installer = dynamic_cast<IInstaller *>(&component);
        if (installer == nullptr)
            continue;
        // Installers are injected from the parent, because the child scope is not built yet.
        // Unknown is accepted, so an installer without a registered inject function is installed
        // as it is; only Failed gives up the scope.
        if (Injectors::Shared().Inject(*parent, component) == InjectResult::Failed) {
            Log::Error(kLogOwner, "the installer on " + Name() + " could not be injected; the scope is not built");
            scope->Dispose();
            return nullptr;
        }
        scope->Install(*installer);
    }
    if (!scope->Build()) {
        Log::Error(kLogOwner, "the scope of the scene " + sceneName + " failed to build");
        scope->Dispose();
        return nullptr;
    }
    return scope;
}

void SceneContext::OnDestroy() {
    // Cleared first, so code that runs during the disposal already finds it false.
    _isRunning = false;
    if (_scope) {
        _scope->Dispose();
        _scope.reset();
    }
}

} // namespace engine
