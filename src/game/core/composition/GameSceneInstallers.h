#pragma once
// The scene installer of the services scene "game". In the boot it
// registers only the two services that load the saved game and start the
// first level; on a level it fills the level scope with the entity world,
// the query providers, the factories, the level services, the level
// signals and the mission kinds, then runs the once-per-run remote-config
// overlay of the configuration tables.

#include "engine/di/Scope.h"
#include "engine/scene/Component.h"
#include "engine/scene/ObjectRef.h"

#include <string>

namespace engine {
class Joystick;
class TypeRegistry;
} // namespace engine

namespace game {

class FrameRateMonitor;
class GameConfig;
class GameSceneConfig;
class ISceneController;
class IndicatorRenderer;

class GameSceneInstallers final : public engine::Component, public engine::IInstaller {
public:
    // Registers the type with the content registry and its Construct with the injectors.
    static void RegisterType(engine::TypeRegistry &registry);

    // From the application scope, before the installer runs.
    void Construct(GameConfig &gameConfig, ISceneController &sceneController);

    void InstallBindings(engine::Scope &scope) override;

    // `json` when it is a non-empty text, else the local table text at `path`.
    std::string GetActualData(const std::string &json, const std::string &path) const;

    // Scene references, set by the author of "game".
    engine::ObjectRef<engine::Joystick> joystick;
    engine::ObjectRef<GameSceneConfig> gameSceneConfig;
    engine::ObjectRef<IndicatorRenderer> indicatorRenderer;
    engine::ObjectRef<FrameRateMonitor> frameRateMonitor;

private:
    bool IsBootScene() const;
    void BindBoot(engine::Scope &scope);
    void BindEcsCore(engine::Scope &scope);
    void BindSystems(engine::Scope &scope);
    void BindProviders(engine::Scope &scope);
    void BindFactory(engine::Scope &scope);
    void BindControllers(engine::Scope &scope);
    void BindSignals(engine::Scope &scope);
    void BindMissions(engine::Scope &scope);
    void BindModels(engine::Scope &scope);
    void BindEntityFactories(engine::Scope &scope);
    void UseRemoteConfig();

    GameConfig *_gameConfig = nullptr;
    ISceneController *_sceneController = nullptr;
};

} // namespace game
