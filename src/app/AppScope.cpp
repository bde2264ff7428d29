#include "app/AppScope.h"

#include "engine/di/Scope.h"
#include "engine/anim/AnimTypes.h"
#include "engine/camera/CameraTypes.h"
#include "engine/files/DirectoryContentFiles.h"
#include "engine/nav/NavSurface.h"
#include "engine/nav/NavSystem.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/kernel/Kernel.h"
#include "engine/prefs/IPreferences.h"
#include "engine/signals/SignalBus.h"
#include "game/core/signals/AppSignals.h"

namespace app {

PlatformServices::PlatformServices() = default;

PlatformServices::~PlatformServices() {
    // Scenes go first: their components' OnDestroy may still load resources
    // or leave the physics and navigation worlds.
    scenes.reset();
    navigation.reset();
    physics.reset();
    resources.reset();
}

void CreateSceneRuntime(PlatformServices& services, const std::string& contentDir) {
    services.types = std::make_unique<engine::TypeRegistry>();
    engine::Collider::RegisterTypes(*services.types);
    engine::NavSurface::RegisterTypes(*services.types);
    engine::RegisterAnimTypes(*services.types);
    engine::RegisterCameraTypes(*services.types);
    services.content = std::make_unique<engine::DirectoryContentFiles>(contentDir);
    services.resources = std::make_unique<engine::Resources>(*services.content, *services.types);
    services.scenes = std::make_unique<engine::SceneManager>(*services.resources);
    services.physics = std::make_unique<engine::PhysicsSystem>(*services.scenes);
    services.navigation = std::make_unique<engine::NavSystem>(*services.scenes);
    services.scenes->LoadBuildList();
}

void BindPlatform(engine::Scope& scope, engine::Kernel& kernel, PlatformServices& services) {
    scope.Bind<engine::Kernel>().FromInstance(&kernel);
    scope.Bind<engine::Time>().FromInstance(&kernel.GetTime());
    scope.Bind<engine::IPreferences>().FromInstance(services.preferences.get());
    scope.Bind<engine::TypeRegistry>().FromInstance(services.types.get());
    scope.Bind<engine::Resources>().FromInstance(services.resources.get());
    scope.Bind<engine::SceneManager>().FromInstance(services.scenes.get());
    scope.Bind<engine::PhysicsSystem>().FromInstance(services.physics.get());
    scope.Bind<engine::NavSystem>().FromInstance(services.navigation.get());
    scope.Bind<engine::SignalBus>().AsSelf().FromMethod([](engine::Scope&) {
        auto bus = std::make_unique<engine::SignalBus>();
        game::DeclareAppSignals(*bus);
        return bus;
    });
}

} // namespace app
