#pragma once
// Adds the modal windows to the application scope: the modal window service
// on the modal canvas and the factory of OK notification windows.

#include "engine/di/Scope.h"
#include "engine/scene/Component.h"
#include "engine/scene/ObjectRef.h"

namespace engine {
class Canvas;
class Template;
class TypeRegistry;
} // namespace engine

namespace game {

class ProjectModalUiInstaller final : public engine::Component, public engine::IInstaller {
public:
    static void RegisterType(engine::TypeRegistry &registry);

    void InstallBindings(engine::Scope &scope) override;

    engine::ObjectRef<engine::Canvas> canvasModalUi;
    const engine::Template *uiNotificationOk = nullptr;

private:
    void BindCanvas(engine::Scope &scope);
};

} // namespace game
