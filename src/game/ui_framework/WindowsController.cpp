/*
 * Hides the visible presenters when a signal asks for it and remembers them, so a later signal can
 * show the same ones again. The two signal handlers work on one shared list, filled by hiding and
 * emptied by restoring.
 */
#include "game/ui_framework/WindowsController.h"

#include "game/core/signals/AppSignals.h"
#include "game/ui_framework/IUiPresenter.h"

#include "engine/signals/SignalBus.h"

#include <utility>

namespace game {

WindowsController::WindowsController(std::vector<IUiPresenter *> uiControllers, engine::SignalBus &signalBus)
    : _uiControllers(std::move(uiControllers)), _signalBus(signalBus) {
    // Room for one full hide without reallocation.
    _heap.reserve(_uiControllers.size());
}

void WindowsController::Initialize() {
    // The handlers capture this, so Dispose has to end them before the controller goes away.
    _disposable.Add(_signalBus.GetStream<SignalHideAllUi>().Subscribe(
        [this](const SignalHideAllUi &signal) { HideAll(signal.UiPresenter); }));
    _disposable.Add(_signalBus.GetStream<SignalRestoreHiddenUi>().Subscribe([this] { RestoreHidden(); }));
}

void WindowsController::Dispose() {
    _disposable.Dispose();
}

void WindowsController::HideAll(IUiPresenter *excludeUiPresenter) {
    for (IUiPresenter *presenter : _uiControllers) {
        // Presenters already hidden are not recorded, so a restore does not open them.
        if (presenter == nullptr || presenter == excludeUiPresenter || !presenter->IsShow())
            continue;
        _heap.push_back(presenter);
        presenter->Hide();
    }
}

void WindowsController::RestoreHidden() {
    // A copy: a screen shown here may itself ask to hide everything.
    const std::vector<IUiPresenter *> hidden = _heap;
    for (IUiPresenter *presenter : hidden)
        presenter->Show();
    _heap.clear();
}

} // namespace game
