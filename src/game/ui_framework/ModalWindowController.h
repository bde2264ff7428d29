#pragma once
// The modal window service. The modal canvas stays inactive while it holds
// only its fixed content and is active while a notification window exists;
// several windows may be open at once, each closed by its own buttons.
//
// Made by the application scope: the constructor takes the signal bus and
// the canvas; `Construct` injects the window factory and the scope whose
// per-frame scheduler runs the check after a window is destroyed.
//
//     scope.Bind<ModalWindowController>().As<IModalWindowController>().AsSelf()
//         .FromMethod([canvas](engine::Scope& owner) {
//             return owner.Instantiate<ModalWindowController, engine::SignalBus>(canvas);
//         });

#include "game/ui_framework/IModalWindowController.h"

#include "game/core/services/UiNotificationOk.h"

#include "engine/kernel/Scheduler.h"
#include "engine/scene/ObjectRef.h"
#include "engine/ui/Canvas.h"

#include <memory>
#include <vector>

namespace engine {
class Scope;
class SignalBus;
} // namespace engine

namespace game {

class ModalWindowController final : public IModalWindowController {
public:
    ModalWindowController(engine::SignalBus &signalBus, engine::ObjectRef<engine::Canvas> canvas);
    ~ModalWindowController() override;
    void Construct(game::UiNotificationOk::Factory &factoryUiNotificationOk, engine::Scope &scope);

    UiView *UiNotificationOk(const std::string &description, std::function<void()> handlerClose) override;
    void DestroyWindow(engine::SceneObject *window) override;

    // Activates the canvas, places the window on it, wires its clicks to
    // SignalButtonClick and fades it in.
    void CreateWindow(game::UiNotificationOk &window);

    engine::Canvas *Canvas() const { return _canvas.Get(); }

private:
    void ScheduleCheck();
    // Once no child is waiting to be destroyed: inactive when only the fixed content is left.
    void DeactivateIfEmpty();

    engine::ObjectRef<engine::Canvas> _canvas;
    engine::SignalBus &_signalBus;
    int _childCanvasDefaultCount = 0;
    game::UiNotificationOk::Factory *_factoryUiNotificationOk = nullptr;
    engine::Scheduler *_scheduler = nullptr;
    std::vector<engine::CallHandle> _pendingChecks;
    // Clicks of windows that outlive the service find it gone.
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

} // namespace game
