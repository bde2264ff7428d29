#pragma once
// The composition root's platform bindings: what the application scope gets
// from the program around it before any game installer runs.

#include <memory>
#include <string>

namespace engine {
class Kernel;
class Scope;
class IPreferences;
class IContentFiles;
class TypeRegistry;
class Resources;
class SceneManager;
class PhysicsSystem;
class NavSystem;
} // namespace engine

namespace app {

// Owned by the program for the whole run, declared in the order they are
// made: resources outlive the scene manager that loads from them.
struct PlatformServices {
    PlatformServices();
    ~PlatformServices();
    std::string dataDir;
    std::unique_ptr<engine::IPreferences> preferences;
    std::unique_ptr<engine::TypeRegistry> types;
    std::unique_ptr<engine::IContentFiles> content;
    std::unique_ptr<engine::Resources> resources;
    std::unique_ptr<engine::SceneManager> scenes;
    std::unique_ptr<engine::PhysicsSystem> physics;
    std::unique_ptr<engine::NavSystem> navigation;
};

// Makes the content, resources and scene runtime over the content folder,
// with physics and navigation for its scenes; every engine type that content
// may name is registered first.
void CreateSceneRuntime(PlatformServices& services, const std::string& contentDir);

// Binds the kernel, its clocks, the application signal bus with its declared
// signals and the platform services into `scope`.
void BindPlatform(engine::Scope& scope, engine::Kernel& kernel, PlatformServices& services);

} // namespace app
