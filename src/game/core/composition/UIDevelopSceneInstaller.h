#pragma once
// The scope of the UI development scene: localisation and the controller
// that localises every screen view below its canvas.

#include "engine/di/Scope.h"
#include "engine/scene/Component.h"
#include "engine/scene/ObjectRef.h"

namespace engine {
class Canvas;
class TypeRegistry;
} // namespace engine

namespace game {

class UIDevelopSceneInstaller final : public engine::Component, public engine::IInstaller {
public:
    static constexpr const char *SceneName = "ui_develop";

    static void RegisterType(engine::TypeRegistry &registry);

    void InstallBindings(engine::Scope &scope) override;

    engine::ObjectRef<engine::Canvas> canvas;

private:
    void BindControllers(engine::Scope &scope);
};

} // namespace game
