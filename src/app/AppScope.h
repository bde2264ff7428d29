#pragma once
// The composition root's platform bindings: what the application scope gets
// from the program around it before any game installer runs.

#include "app/InputRelay.h"
#include "game/core/composition/PersistentDataPath.h"

#include <memory>
#include <string>

namespace engine {
class Kernel;
class Scope;
class IAudioService;
class IHaptics;
class IFileSystem;
class IPreferences;
class IRestClient;
class IContentFiles;
class TypeRegistry;
class Resources;
class SceneManager;
class PhysicsSystem;
class NavSystem;
class ThreadedNavUpdateRunner;
class TaskRegistry;
class GraphLibrary;
} // namespace engine

namespace game {
class AdConfig;
class GameConfig;
class INetworkReachability;
class UiSettings;
} // namespace game

namespace app {

class ContentConfigResources;

// Owned by the program for the whole run, declared in the order they are
// made: resources outlive the scene manager that loads from them, and the
// settings assets outlive the scenes whose installer disposes them.
struct PlatformServices {
    PlatformServices();
    ~PlatformServices();
    std::string dataDir;
    game::PersistentDataPath persistentData;
    std::unique_ptr<engine::IPreferences> preferences;
    std::unique_ptr<engine::IFileSystem> files;
    std::unique_ptr<game::INetworkReachability> network;
    std::unique_ptr<engine::IAudioService> audio;
    std::unique_ptr<engine::IHaptics> haptics; // the null twin unless a platform brings one
    bool isDebugVersion = false;               // --debug: the build type is Debug
    InputRelay input;
    std::unique_ptr<engine::IRestClient> restClient; // the null twin unless set
    std::unique_ptr<game::GameConfig> gameConfig;
    std::unique_ptr<game::AdConfig> adConfig;
    std::unique_ptr<game::UiSettings> uiSettings;
    std::unique_ptr<engine::TypeRegistry> types;
    std::unique_ptr<engine::IContentFiles> content;
    std::unique_ptr<engine::Resources> resources;
    std::unique_ptr<engine::TaskRegistry> behaviourTasks;
    std::unique_ptr<engine::GraphLibrary> behaviours;
    std::unique_ptr<engine::SceneManager> scenes;
    std::unique_ptr<ContentConfigResources> configResources;
    std::unique_ptr<engine::PhysicsSystem> physics;
    std::unique_ptr<engine::NavSystem> navigation;
    // The navigation's worker, owned by it; a fixed-step run waits on it each
    // frame so that bakes land on the same frame whatever the machine's load.
    engine::ThreadedNavUpdateRunner *navigationRunner = nullptr;
};

// Makes the content, resources and scene runtime over the content folder,
// with physics and navigation for its scenes; every engine type that content
// may name is registered first, with the application scope's own types.
void CreateSceneRuntime(PlatformServices &services, const std::string &contentDir);

// Binds the kernel, its clocks and the platform services into `scope`. The
// signal bus comes with the application scope's installer.
void BindPlatform(engine::Scope &scope, engine::Kernel &kernel, PlatformServices &services);

} // namespace app
