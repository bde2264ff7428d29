/*
 * Registers two recipes and builds nothing itself: one instantiates the modal window controller on
 * the modal canvas, the other makes the factory for OK windows. Each recipe takes its services
 * from the scope it is called with, not from the one that was being filled.
 */
#include "game/core/composition/ProjectModalUiInstaller.h"

#include "game/core/services/UiNotificationOk.h"
#include "game/ui_framework/ModalWindowController.h"

#include "engine/scene/SceneManager.h"
#include "engine/scene/Template.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/signals/SignalBus.h"
#include "engine/ui/Canvas.h"

namespace game {

void ProjectModalUiInstaller::RegisterType(engine::TypeRegistry &registry) {
    registry.Type<ProjectModalUiInstaller>("ProjectModalUiInstaller")
        .Field("canvasModalUi", &ProjectModalUiInstaller::canvasModalUi)
        .Field("uiNotificationOk", &ProjectModalUiInstaller::uiNotificationOk);
}

void ProjectModalUiInstaller::InstallBindings(engine::Scope &scope) {
    BindCanvas(scope);
}

void ProjectModalUiInstaller::BindCanvas(engine::Scope &scope) {
    // The canvas reference and the template pointer go through locals, so the lambdas capture
    // copies and not this component, and can run without reading the installer again.
    engine::ObjectRef<engine::Canvas> canvas = canvasModalUi;
    scope.Bind<ModalWindowController>().As<IModalWindowController>().AsSelf().FromMethod(
        [canvas](engine::Scope &owner) { return owner.Instantiate<ModalWindowController, engine::SignalBus>(canvas); });
    const engine::Template *prefab = uiNotificationOk;
    scope.Bind<UiNotificationOk::Factory>().FromMethod([prefab](engine::Scope &owner) {
        return std::make_unique<UiNotificationOk::Factory>(owner.Resolve<engine::SceneManager>(), prefab);
    });
}

} // namespace game
