/*
 * Builds the services that scenes run on, hands them to the dependency scope and takes them down
 * again. CreateSceneRuntime fills PlatformServices from the type registry up to the scene manager,
 * physics and navigation, each built on objects made just before it. BindPlatform then publishes
 * those objects by pointer, so it has to run after CreateSceneRuntime, and the scope must not use
 * them once the services are gone. The destructor ends the scenes first, while everything they
 * lean on is still alive.
 */
#include "app/AppScope.h"

#include "app/ContentConfigResources.h"

#include "game/characters/CharacterGraphTypes.h"
#include "game/config/collectables/InteractiveObject.h"
#include "game/config/currencies/LootAnimation.h"
#include "game/config/currencies/LootData.h"
#include "game/config/tables/AdConfig.h"
#include "game/config/tables/GameConfig.h"
#include "game/config/tables/UiSettings.h"
#include "game/core/composition/AppScopeTypes.h"
#include "game/core/composition/LevelScopeTypes.h"
#include "game/core/scenes/SceneTypes.h"
#include "game/core/services/INetworkReachability.h"
#include "game/economy/bots/HarvesterTasks.h"
#include "game/monetisation/RwChestPlacement.h"
#include "game/screens/common/ScreensCommonTypes.h"
#include "game/ui_framework/UiFrameworkTypes.h"

#include "engine/anim/AnimTypes.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/IAudioService.h"
#include "engine/behaviour/GraphLibrary.h"
#include "engine/behaviour/GraphOwner.h"
#include "engine/behaviour/TaskRegistry.h"
#include "engine/camera/CameraTypes.h"
#include "engine/di/Scope.h"
#include "engine/files/IFileSystem.h"
#include "engine/input/IHaptics.h"
#include "engine/kernel/Kernel.h"
#include "engine/nav/NavSurface.h"
#include "engine/nav/NavSystem.h"
#include "engine/nav/NavUpdateRunner.h"
#include "engine/net/IRestClient.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/prefs/IPreferences.h"
#include "engine/render/RenderTypes.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/ui/UiTypes.h"
#include "platform/DirectoryContentFiles.h"

namespace app {

// Both start as null twins, so code that asks for haptics or the REST client gets an object even
// when the platform supplies none.
PlatformServices::PlatformServices()
    : haptics(std::make_unique<engine::NullHaptics>()), restClient(std::make_unique<engine::NullRestClient>()) {}

PlatformServices::~PlatformServices() {
    // Scenes go first: their components' OnDestroy may still load resources,
    // leave the physics and navigation worlds or dispose the settings assets.
    scenes.reset();
    // Left to the members' reverse order, navigation and physics would go before the scenes, hence
    // the explicit resets. The type registry, content files and task registry need none: they are
    // declared before the objects that refer to them and so die after this body.
    configResources.reset();
    navigation.reset();
    physics.reset();
    behaviours.reset();
    resources.reset();
}

// The order is fixed by the references passed along: resources take the content files and the
// registry, the graph library takes resources and tasks, and the scene manager takes resources.
// Physics, navigation and the config resources take the scene manager. Moving a line above what it
// dereferences would read an empty pointer.
void CreateSceneRuntime(PlatformServices &services, const std::string &contentDir) {
    services.types = std::make_unique<engine::TypeRegistry>();
    engine::Collider::RegisterTypes(*services.types);
    engine::NavSurface::RegisterTypes(*services.types);
    engine::RegisterAnimTypes(*services.types);
    engine::RegisterCameraTypes(*services.types);
    engine::GraphOwner::RegisterTypes(*services.types);
    engine::RegisterUiTypes(*services.types);
    engine::RegisterRenderTypes(*services.types);
    engine::AudioSource::RegisterType(*services.types);
    game::RegisterUiFrameworkTypes(*services.types);
    game::RegisterScreensCommonTypes(*services.types);
    game::RegisterAppScopeTypes(*services.types);
    game::RegisterLevelScopeTypes(*services.types);
    game::RegisterSceneTypes(*services.types);
    game::InteractiveObject::RegisterType(*services.types);
    game::RwChestPlacement::RegisterTypes(*services.types); // its chests are collectables
    game::LootData::RegisterTypes(*services.types);
    game::LootAnimation::RegisterType(*services.types);
    services.content = std::make_unique<engine::DirectoryContentFiles>(contentDir);
    services.resources = std::make_unique<engine::Resources>(*services.content, *services.types);
    // The loaders are added before the scene manager exists, so they are in place before any scene
    // can ask for a sound or a UI asset.
    engine::AddAudioLoaders(*services.resources);
    engine::AddUiLoaders(*services.resources);
    // Game code registers its leaf tasks here before any character template loads.
    services.behaviourTasks = std::make_unique<engine::TaskRegistry>();
    game::RegisterCharacterGraphTypes(*services.behaviourTasks);
    game::RegisterBotTasks(*services.behaviourTasks);
    services.behaviours = std::make_unique<engine::GraphLibrary>(*services.resources, *services.behaviourTasks);
    services.scenes = std::make_unique<engine::SceneManager>(*services.resources);
    services.configResources = std::make_unique<ContentConfigResources>(*services.resources, *services.scenes);
    services.physics = std::make_unique<engine::PhysicsSystem>(*services.scenes);
    auto navigationRunner = std::make_unique<engine::ThreadedNavUpdateRunner>();
    // The plain pointer is taken before the move below empties `navigationRunner`. It stays usable
    // only as long as `services.navigation`, which owns the runner.
    services.navigationRunner = navigationRunner.get();
    services.navigation = std::make_unique<engine::NavSystem>(*services.scenes, std::move(navigationRunner));
    services.scenes->LoadBuildList();
}

// Preferences, files and network are bound as they stand at this call, so the program fills them
// in beforehand. Replacing one of these objects later would leave the scope with the old pointer.
void BindPlatform(engine::Scope &scope, engine::Kernel &kernel, PlatformServices &services) {
    services.persistentData.path = services.dataDir;
    scope.Bind<engine::Kernel>().FromInstance(&kernel);
    scope.Bind<engine::Time>().FromInstance(&kernel.GetTime());
    // Scenes run on the same clock object that the scope hands out as engine::Time, so both see
    // one time.
    services.scenes->SetClock(&kernel.GetTime());
    scope.Bind<engine::IPreferences>().FromInstance(services.preferences.get());
    scope.Bind<engine::IInput>().FromInstance(&services.input);
    scope.Bind<engine::IRestClient>().FromInstance(services.restClient.get());
    scope.Bind<engine::IFileSystem>().FromInstance(services.files.get());
    scope.Bind<game::INetworkReachability>().FromInstance(services.network.get());
    // Audio has no null twin here: without a service the interface stays unbound, and whoever asks
    // the scope for it must cope with that.
    if (services.audio)
        scope.Bind<engine::IAudioService>().FromInstance(services.audio.get());
    if (services.haptics)
        scope.Bind<engine::IHaptics>().FromInstance(services.haptics.get());
    // Bound by address to the member whose path was set from `dataDir` at the top, so `dataDir`
    // must be final before this function is called.
    scope.Bind<game::PersistentDataPath>().FromInstance(&services.persistentData);
    scope.Bind<engine::TypeRegistry>().FromInstance(services.types.get());
    scope.Bind<engine::Resources>().FromInstance(services.resources.get());
    scope.Bind<engine::TaskRegistry>().FromInstance(services.behaviourTasks.get());
    scope.Bind<engine::GraphLibrary>().FromInstance(services.behaviours.get());
    scope.Bind<engine::SceneManager>().FromInstance(services.scenes.get());
    scope.Bind<engine::PhysicsSystem>().FromInstance(services.physics.get());
    scope.Bind<engine::NavSystem>().FromInstance(services.navigation.get());
}

} // namespace app
