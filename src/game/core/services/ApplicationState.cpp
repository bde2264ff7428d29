/*
 * Turns kernel events into flags that can be read at any time and streams that pass the changes
 * on. Nothing arrives before Initialize subscribes, and Dispose ends the subscriptions.
 */
#include "game/core/services/ApplicationState.h"

#include "game/core/services/INetworkReachability.h"

#include "engine/kernel/Kernel.h"

#include <memory>

namespace game {

ApplicationState::ApplicationState(engine::Kernel &kernel, INetworkReachability &network)
    : _kernel(kernel), _network(network) {}

bool ApplicationState::HasInternet() const {
    return _network.IsReachable();
}

void ApplicationState::Initialize() {
    auto keep = [this](engine::EventSubscription subscription) {
        _disposables.Add(std::make_shared<engine::EventSubscription>(subscription));
    };
    // Focus is inverted: gaining it reports false, not paused.
    keep(_kernel.OnFocus().Subscribe([this](bool hasFocus) { SetPaused(!hasFocus); }));
    keep(_kernel.OnPause().Subscribe([this](bool pause) { SetPaused(pause); }));
    keep(_kernel.OnQuit().Subscribe([this] {
        _isApplicationQuit = true;
        _onApplicationQuit.OnNext();
    }));
}

void ApplicationState::Dispose() {
    _disposables.Dispose();
}

void ApplicationState::SetPaused(bool isPaused) {
    // Stored before raising, so a subscriber reading IsPaused sees the new value. Repeated equal
    // values are still raised.
    _isPaused = isPaused;
    _onApplicationPause.OnNext(isPaused);
}

} // namespace game
