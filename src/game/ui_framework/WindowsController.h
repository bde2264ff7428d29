#pragma once
// The level's window service: answers SignalHideAllUi and
// SignalRestoreHiddenUi over every presenter of the level scope.

#include "game/ui_framework/IWindowsController.h"

#include "engine/di/Hooks.h"
#include "engine/reactive/CompositeDisposable.h"

#include <vector>

namespace engine {
class SignalBus;
}

namespace game {

class WindowsController final : public IWindowsController, public engine::IInitializable, public engine::IDisposable {
public:
    // `uiControllers`: every presenter of the scope, in registration order.
    WindowsController(std::vector<IUiPresenter *> uiControllers, engine::SignalBus &signalBus);

    void Initialize() override;
    void Dispose() override;

    // Plain Hide/Show, not the animated ones. A presenter hidden by two
    // requests without a restore between them is listed (and shown) twice.
    void HideAll(IUiPresenter *excludeUiPresenter) override;
    void RestoreHidden() override;

    const std::vector<IUiPresenter *> &Hidden() const { return _heap; }

private:
    std::vector<IUiPresenter *> _uiControllers;
    engine::SignalBus &_signalBus;
    std::vector<IUiPresenter *> _heap;
    engine::CompositeDisposable _disposable;
};

} // namespace game
