/*
 * Registers a localisation setter, the provider it depends on and the controller that uses the
 * setter, so the chain runs from provider to setter to controller. The font and the system
 * language are optional dependencies; the others are required.
 */
#include "game/core/composition/UIDevelopSceneInstaller.h"

#include "game/core/composition/UiDevelopSceneController.h"
#include "game/ui_framework/LocalizationProviderVexolt.h"
#include "game/ui_framework/LocalizationSetter.h"
#include "game/ui_framework/SystemLanguage.h"

#include "game/config/tables/GameConfig.h"
#include "game/core/services/IRemoteConfigController.h"

#include "engine/prefs/IPreferences.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/FontAsset.h"

namespace game {

void UIDevelopSceneInstaller::RegisterType(engine::TypeRegistry &registry) {
    registry.Type<UIDevelopSceneInstaller>("UIDevelopSceneInstaller").Field("canvas", &UIDevelopSceneInstaller::canvas);
}

void UIDevelopSceneInstaller::InstallBindings(engine::Scope &scope) {
    BindControllers(scope);
}

void UIDevelopSceneInstaller::BindControllers(engine::Scope &scope) {
    // Both localisation bindings carry order -100, while the controller that consumes them keeps
    // the default.
    scope.Bind<LocalizationSetter>()
        .As<ILocalizationSetter>()
        .AsSelf()
        .Lazy()
        .WithOrder(-100)
        .WithDeps<GameConfig, engine::Optional<engine::FontAsset>, ILocalizationProvider, engine::SceneManager>();
    scope.Bind<LocalizationProviderVexolt>()
        .As<ILocalizationProvider>()
        .AsSelf()
        .WithOrder(-100)
        .WithDeps<GameConfig, IRemoteConfigController, engine::IPreferences, engine::Optional<ISystemLanguage>>();
    // The dependency list follows the constructor's parameters: the canvas first, then the setter.
    // The canvas is this component's own field, so it is passed as an argument.
    scope.Bind<UiDevelopSceneController>()
        .AsSelf()
        .WithDeps<engine::ObjectRef<engine::Canvas>, ILocalizationSetter>()
        .WithArgs(canvas);
}

} // namespace game
