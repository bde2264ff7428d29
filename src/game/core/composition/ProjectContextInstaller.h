#pragma once
// Fills the application scope, the one container scope that lives for the
// whole run: the project settings, the signal bus, the application services
// and providers, the save store, the settings assets and font, the
// application signals and the three loading views (hidden). It sits on the
// application scope's template, whose author sets its references.

#include "engine/di/Scope.h"
#include "engine/reactive/CompositeDisposable.h"
#include "engine/scene/Component.h"
#include "engine/scene/ObjectRef.h"

#include <memory>

namespace engine {
class AudioSource;
class FontAsset;
class SignalBus;
class TypeRegistry;
} // namespace engine

namespace game {

class AdConfig;
class GameConfig;
class JsonSerializerSettings;
class UiLoadingClouds;
class UiLoadingFast;
class UiLoadingView;
class UiSettings;

class ProjectContextInstaller final : public engine::Component, public engine::IInstaller {
public:
    static constexpr const char *GameDataSaveFile = "/gamedata";

    static void RegisterType(engine::TypeRegistry &registry);

    // The settings assets come from the settings hub, not from the scene
    // runtime, so the composition root hands them over before installing.
    void SetSettingsAssets(UiSettings *uiSettings, GameConfig *gameConfig, AdConfig *adConfig);

    void InstallBindings(engine::Scope &scope) override;
    // Sets the build type and the log filter; the installer always passes false.
    void SetDebugVersion(bool isDebug);
    // What the project settings pass to SetDebugVersion: false unless the program asks.
    void SetDebugRun(bool isDebug) { _isDebugRun = isDebug; }

    // Template references.
    engine::ObjectRef<engine::AudioSource> musicAudioSource;
    engine::ObjectRef<engine::AudioSource> soundAudioSource;
    engine::ObjectRef<UiLoadingView> uiLoadingView;
    engine::ObjectRef<UiLoadingClouds> uiLoadingClouds;
    engine::ObjectRef<game::UiLoadingFast> UiLoadingFast;
    engine::FontAsset *fontAsset = nullptr;

protected:
    void OnDestroy() override;

private:
    void SetProjectSettings(engine::Scope &scope);
    void InstallSignalBus(engine::Scope &scope);
    void BindControllers(engine::Scope &scope);
    void BindProviders(engine::Scope &scope);
    void BindSettings(engine::Scope &scope);
    void BindModels(engine::Scope &scope);
    void DeclareProjectSignals();
    void BindLoadingViews(engine::Scope &scope);
    void SubscribeSupportButton();

    UiSettings *uiSettings = nullptr;
    GameConfig *gameConfig = nullptr;
    AdConfig *adConfig = nullptr;
    // Owned here so that the declarations can be made after the services are registered.
    std::shared_ptr<engine::SignalBus> _signalBus;
    std::shared_ptr<JsonSerializerSettings> _jsonSerializerSettings;
    bool _isDebugRun = false;
};

} // namespace game
