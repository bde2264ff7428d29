#pragma once
// The container of one scene: when its scene loads, it builds a child scope
// of the parent scope (the application scope), running the settings-asset
// installers first, then the scene-object installers (the IInstaller
// components on its own object, in component order, each injected from the
// parent scope first). When the scene unloads it disposes that scope, with
// every dispose hook and every subscription made through the scope's bus.
//
// Put it on the first root of its scene, so its scope exists before the
// other objects of the scene are created.

#include "engine/di/Scope.h"
#include "engine/scene/Asset.h"
#include "engine/scene/Component.h"

#include <memory>
#include <vector>

namespace engine {

class TypeRegistry;

class SceneContext final : public Component {
public:
    // The scope that scene scopes go under; process-wide, set by the
    // composition root once the application scope is built.
    static void SetParentScope(Scope *parent);
    static Scope *ParentScope();

    static void RegisterType(TypeRegistry &registry);

    // Configured settings-asset installers, run first in their order; an
    // asset that is no installer is logged and skipped.
    std::vector<Asset *> settingsInstallers;

    // Runs after the configured ones and before the scene-object installers, in the order added; the
    // caller keeps them alive while the scope is built.
    void AddSettingsInstaller(IInstaller &installer) { _settingsInstallers.push_back(&installer); }

    // The scene's scope while it runs; null before its scene loaded, after a
    // failed build and after the scene unloaded.
    Scope *Container() const { return _isRunning ? _scope.get() : nullptr; }

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    std::unique_ptr<Scope> Build();

    std::vector<IInstaller *> _settingsInstallers;
    std::unique_ptr<Scope> _scope;
    bool _isRunning = false;
};

} // namespace engine
